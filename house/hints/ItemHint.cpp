/*
 * Ties a picture over a box to the hint's shown state and lets it hop while the box is both active
 * and visible. Init subscribes to the box's two events, whose handlers set hintActive_. Update
 * reads that flag to move the picture, and OnDestroy gives the subscriptions back.
 */
#include "house/hints/ItemHint.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "house/hints/HintManager.h"
#include "items/boxes/HatchableBox.h"
#include "story/StoryTimeManager.h"

void ItemHint::Init(Interaction interaction, HatchableBox* box) {
    hatchableBox = box;
    onInteraction = std::move(interaction);
    const bool storyPlays = StoryTimeManager::Instance && StoryTimeManager::Instance->isStoryTimePlaying();
    if (!storyPlays && HintManager::Instance && HintManager::Instance->CanShowHints()) Show();
    // The base Init calls the virtual Show or Hide, so the overrides below run from here and the
    // picture follows.
    PressableHint::Init("", 0);
    currentPosition = transform()->position();
    if (box) {
        stateToken_ = box->OnBoxStateChange.Add(this, [this](bool active) { OnBoxStateChange(active); });
        visibleToken_ = box->OnBoxVisible.Add(this, [this](bool visible) { OnBoxVisible(visible); });
    }
}

engine::Vec3 ItemHint::GetPosition() const { return transform()->position(); }

void ItemHint::Show() {
    PressableHint::Show();
    // The base Show ends in Hide when hints are held back, so the picture takes the resulting
    // flag, not a plain true.
    ShowPicture(IsShown());
}

void ItemHint::Hide() {
    PressableHint::Hide();
    ShowPicture(false);
}

void ItemHint::ShowPicture(bool shown) {
    if (engine::Transform* p = picture.get()) p->gameObject()->SetActive(shown);
}

void ItemHint::Update() {
    engine::Transform* p = picture.get();
    if (!p) return;
    // The rest position is taken before the first hop is added; later frames offset this fixed
    // value, so hops do not add up.
    if (!restKnown_) {
        pictureRest_ = p->localPosition();
        restKnown_ = true;
    }
    // A soft hop over the box while it can be opened; still otherwise.
    bobTime_ = hintActive_ ? bobTime_ + engine::Time::deltaTime() : 0;
    // One hop lasts 1 / 1.1, about 0.91 s, and peaks at 0.18 halfway through.
    const float hop = 0.18f * std::abs(std::sin(bobTime_ * engine::Mathf::PI * 1.1f));
    p->SetLocalPosition(pictureRest_ + engine::Vec3{0, hop, 0});
}

void ItemHint::SetHintActive(bool active) {
    hintActive_ = active;
    if (hintAnimator) hintAnimator->SetBool("hintActive", active);
}

void ItemHint::OnBoxStateChange(bool active) {
    // A box activated off screen keeps the hint still until OnBoxVisible(true) finds it active.
    SetHintActive(active && hatchableBox && hatchableBox->IsVisible());
    Show();
}

void ItemHint::OnBoxVisible(bool visible) {
    if (!visible)
        SetHintActive(false);
    else if (hatchableBox && hatchableBox->isActive())
        SetHintActive(true);
}

void ItemHint::OnDestroy() {
    if (HatchableBox* box = hatchableBox.get()) {
        box->OnBoxStateChange.Remove(stateToken_);
        box->OnBoxVisible.Remove(visibleToken_);
    }
}

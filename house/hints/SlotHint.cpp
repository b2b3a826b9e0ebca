/*
 * Places a reusable marker on an item and pulses its picture while the hint is on. ShowHint
 * attaches and positions it, then raises the "hintActive" animator bool; HideHint lowers it.
 * Update does the drawing side, following that bool by switching the renderer and scaling it
 * around the size Awake stored.
 */
#include "house/hints/SlotHint.h"

#include <cmath>
#include <numbers>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "items/framework/Slot.h"

namespace {
// In front of the furniture it marks, behind the edge shadows of the reachable area.
constexpr int HINT_SORTING_ORDER = 55;
}  // namespace

void SlotHint::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!picture) picture = GetComponentInChildren<engine::SpriteRenderer>(true);
    if (picture) {
        // Pulses are multiples of this stored scale, so the picture does not drift in size over
        // time.
        pictureScale_ = picture->transform()->localScale();
        picture->SetEnabled(Pulsing());
    }
}

SlotHint* SlotHint::Create(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create("SlotHint", parent);
    object->AddComponent<engine::Animator>();
    // The animator and picture exist before the SlotHint is added, so Awake's search can find both
    // although `picture` is assigned later.
    engine::GameObject* marker = engine::GameObject::Create("Marker", object->transform());
    auto* sprite = marker->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Sprite::Create(ART, nullptr, {0, 0, 120, 150}, {0.5f, 0.0f}));
    sprite->SetSortingOrder(HINT_SORTING_ORDER);
    sprite->SetEnabled(false);
    auto* hint = object->AddComponent<SlotHint>();
    hint->picture = sprite;
    return hint;
}

void SlotHint::ShowHint(engine::Transform* targetTransform, const Slot* slot,
                        const engine::SkeletonComponent* skeleton) {
    item = targetTransform;
    engine::Transform* t = transform();
    t->SetParent(targetTransform, true);
    if (!slot) {
        t->SetLocalPosition(engine::Vec3::zero());
    } else if (!slot->bone.empty() && skeleton && targetTransform) {
        // A bone name the skeleton does not know falls back to the item's own position, still with
        // the slot's offset.
        const std::optional<engine::Vec3> bone = skeleton->BoneWorldPosition(slot->bone);
        t->SetPosition((bone ? *bone : targetTransform->position()) + slot->positionOffset);
        // The item's scale is taken out once more, as the hint's own art is drawn for it.
        engine::Vec3 local = t->localPosition();
        // With an item scale of 2, a local x of 0.5 becomes 0.25. An axis scaled to 0 is left
        // alone to avoid dividing by zero.
        const engine::Vec3 scale = targetTransform->localScale();
        if (scale.x != 0) local.x /= scale.x;
        if (scale.y != 0) local.y /= scale.y;
        t->SetLocalPosition(local);
    } else {
        t->SetLocalPosition(slot->positionOffset);
    }
    if (animator) animator->SetBool(HINT_ACTIVE, true);
    active = true;
    // A hint handed out again starts at its smallest size instead of mid-pulse.
    pulseTime_ = 0;
}

void SlotHint::HideHint() {
    if (animator) animator->SetBool(HINT_ACTIVE, false);
    active = false;
}

// The animator's bool wins over `active` whenever there is an animator.
bool SlotHint::Pulsing() const { return animator ? animator->GetBool(HINT_ACTIVE) : active; }

void SlotHint::Update() {
    engine::SpriteRenderer* sprite = picture.get();
    if (!sprite) return;
    const bool on = Pulsing();
    if (sprite->enabled() != on) sprite->SetEnabled(on);
    if (!on) return;
    pulseTime_ += engine::Time::deltaTime();
    // Eased both ways: a slow breath, never a flash.
    const float wave = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * pulseTime_ / PULSE_PERIOD);
    // The scale runs from 0.94 at time 0 to 1.06 at 0.6 s and back at 1.2 s: PULSE_AMOUNT is the
    // whole swing, half of it to each side.
    sprite->transform()->SetLocalScale(pictureScale_ * (1 + PULSE_AMOUNT * (wave - 0.5f)));
}

/*
 * Keeps an on/off state in the saved data and lets one adult at a time flip it by a poke. The flip
 * happens inside the poke's animation: a progress callback changes the state past a mark set by
 * the subclass, and the end callback reports success. A tap goes straight to `ChangeState`, so
 * both ways save, show and time the change alike. A running number, raised at each start and end,
 * makes the callbacks of a finished poke do nothing.
 */
#include "items/switches/Lamp.h"

#include "creatures/GrownAnimal.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/save/SavedData.h"
#include "foundation/sound/SoundManager.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
const bool kRegistered = Entry::Register<SwitchItem>(SwitchItem::FLIP_LAMP_SWITCH, &SwitchItem::FlipLampSwitch);
}  // namespace

// Standing exactly at the item's x counts as being right of it: with the item at 3, an x of 2
// gives `POKE_RIGHT` and 3 gives `POKE_LEFT`.
std::string SwitchItem::PokeFor(float x) const { return x < transform()->position().x ? POKE_RIGHT : POKE_LEFT; }

void SwitchItem::Start() {
    (void)kRegistered;
    // A saved value wins over the default, and only 1 means on. The suffix must be set before this
    // runs, as it is part of the key.
    turnedOn = SavedData::GetInt(SavedKey(), DefaultOn() ? 1 : 0) == 1;
    if (lampOnSprite) {
        if (SwitchesWholeObject())
            lampOnSprite->gameObject()->SetActive(turnedOn);
        else
            lampOnSprite->SetEnabled(turnedOn);
    }
    timeSinceLastChanged = MIN_CHANGE_TIME;
}

void SwitchItem::Update() { timeSinceLastChanged += engine::Time::deltaTime(); }

void SwitchItem::ShowState() {
    if (skeletonAnimation) {
        skeletonAnimation->state()->AddAnimation(0, turnedOn ? "open" : "close", false, 0);
    } else if (lampOnSprite) {
        if (SwitchesWholeObject())
            lampOnSprite->gameObject()->SetActive(turnedOn);
        else
            lampOnSprite->SetEnabled(turnedOn);
    }
}

void SwitchItem::ChangeState() {
    turnedOn = !turnedOn;
    SavedData::SetInt(SavedKey(), turnedOn ? 1 : 0);
    ShowState();
    if (skeletonAnimation || SoundWithoutSkeleton())
        SoundManager::Play(transform(), turnedOn ? &openSound : &closeSound, false, nullptr, SoundManager::NO_BPM, true);
    // Only creatures wait for this timer; a tap is not held back, but it restarts their wait.
    timeSinceLastChanged = 0;
}

bool SwitchItem::CheckAvailability(GrownAnimal* animal, const std::string&, bool checkIntent) {
    if (!animal || !animal->IsAdult()) return false;
    if (timeSinceLastChanged <= MIN_CHANGE_TIME) return false;
    // One flip at a time: a second poker's end would take the place of the first one's.
    if (flipper_) return false;
    if (!checkIntent || slots.empty()) return true;
    return !slots.front().intendedAnimal || slots.front().intendedAnimal.get() == animal;
}

void SwitchItem::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    if (!slots.empty() && CheckAvailability(animal, target, true)) slots.front().intendedAnimal = animal;
}

void SwitchItem::RemoveIntent(GrownAnimal* animal) {
    if (!slots.empty() && animal && slots.front().intendedAnimal.get() == animal) slots.front().intendedAnimal = nullptr;
}

void SwitchItem::FlipLampSwitch(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    if (flipper_ && flipper_.get() != animal) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    animal->interactingItem = this;
    onCompleteCallback = std::move(onComplete);
    flipper_ = animal;
    const int flip = ++flip_;
    auto changed = std::make_shared<bool>(false);
    engine::Ref<GrownAnimal> who = animal;
    animal->PlayAnimation(
        PokeFor(animal->transform()->position().x), false, AnimationTrack::TrackBody,
        [this, flip, who] {
            if (flip == flip_ && who) End(who.get(), true);
        },
        [this, flip, changed](float progress) {
            // Progress can be reported many times, so `changed` lets one poke flip only once. The
            // mark must be passed: for the lamp 0.35 does nothing yet and 0.36 flips.
            if (flip != flip_ || *changed || progress <= ChangeMark()) return;
            *changed = true;
            ChangeState();
        });
}

void SwitchItem::End(GrownAnimal* animal, bool success) {
    ++flip_;
    flipper_ = nullptr;
    if (animal) animal->interactingItem = nullptr;
    // The completion is taken out before it is called, so it may start a new flip without that
    // flip's own completion being wiped.
    Completion callback = std::move(onCompleteCallback);
    onCompleteCallback = nullptr;
    if (callback) callback(animal, success);
}

void SwitchItem::Interrupt(GrownAnimal* animal, bool, Callback callback) {
    // A state already changed by the poke stays changed; only the poke is reported as failed.
    if (animal && flipper_.get() == animal) End(animal, false);
    // The interrupter waits for this answer.
    if (callback) callback();
}

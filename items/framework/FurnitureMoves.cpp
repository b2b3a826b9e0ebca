/*
 * Gives furniture the shared steps for seating, moving and releasing creatures. The free functions
 * work out points, start jumps and drive the item's animation tracks without keeping anything
 * themselves; who holds or has reserved a place is read from the slot passed in. Riders and
 * DropHints do keep state: Attach has to record a parent before Detach can give it back, and Hide
 * resets the flag that lets Update show hints again.
 */
#include "items/framework/FurnitureMoves.h"

#include <cmath>

#include "creatures/GrownAnimal.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/ISlotHints.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "items/framework/ItemBase.h"

namespace furniture {

engine::Vec3 SlotPoint(const ItemBase& item, const Slot& slot) {
    engine::Vec3 point = item.transform()->position();
    if (!slot.bone.empty() && item.skeletonAnimation)
        if (auto bone = item.skeletonAnimation->BoneWorldPosition(slot.bone)) point = *bone;
    // The offset is added in world space, so a turned or scaled bone does not change it.
    return point + slot.positionOffset;
}

engine::Vec3 InFront(const ItemBase& item, float depth) {
    const engine::Vec3 at = item.transform()->position();
    // Smaller z is nearer the front; the floor height is taken at this new z, not at the item's.
    const float z = at.z - depth;
    return {at.x, housefloor::LiveFloorYFromZ(z), z};
}

void Jump(GrownAnimal* animal, engine::Vec3 to, std::function<void(bool)> done, const char* jumpSound,
          const char* landingSound, std::function<void()> landing) {
    animal->Jump(to, -1, -1, false, JumpLandingType::Instant, std::move(done), std::move(landing), jumpSound, landingSound);
}

std::function<void(bool)> WhileHeld(Slot& slot, std::function<void(bool)> phase) {
    // The copied run number tells a later use of the slot from this one. The slot is held by
    // reference, so it must outlive the callback and stay at its address.
    const int run = slot.run;
    return [&slot, run, phase = std::move(phase)](bool success) {
        if (slot.run == run && slot.activeAnimal) phase(success);
    };
}

bool FreeFor(const Slot& slot, const GrownAnimal* animal, bool honourIntents) {
    if (slot.activeAnimal) return false;
    return !honourIntents || !slot.intendedAnimal || slot.intendedAnimal.get() == animal;
}

void Squash(engine::Transform* part, float depth, float seconds) {
    if (!part) return;
    engine::TweenManager& tweens = engine::TweenManager::Current();
    tweens.Cancel(part);
    engine::TweenDef def;
    def.duration = seconds;
    def.target = part;
    tweens.Custom(nullptr, [part, depth](float t) {
        // Zero at both ends. Halfway, with depth 0.12, it is 0.12 * 1 * 0.75 = 0.09: the part is
        // 1.09 wide and 0.91 high.
        const float squash = depth * std::sin(t * 3.14159265f) * (1 - 0.5f * t);
        part->SetLocalScale({1 + squash, 1 - squash, 1});
    }, def);
}

void ShowTrack(engine::SkeletonAnimation* skeleton, int track, const std::string& animation) {
    if (!skeleton || track < 0 || animation.empty()) return;
    engine::AnimationState* state = skeleton->state();
    state->AddEmptyAnimation(track, 0, 0);
    state->AddAnimation(track, animation, true, 0);
}

void FadeTrack(engine::SkeletonAnimation* skeleton, int track) {
    if (!skeleton || track < 0) return;
    engine::AnimationState* state = skeleton->state();
    // The delay counts from the current entry's start: at track time 2.0 it is 2.5, half a second
    // from now.
    if (auto current = state->GetCurrent(track))
        state->AddEmptyAnimation(track, 0.5f, static_cast<float>(current->trackTime()) + 0.5f);
}

void ClearTrack(engine::SkeletonAnimation* skeleton, int track) {
    if (skeleton && track >= 0) skeleton->state()->SetEmptyAnimation(track, 0);
}

void Riders::Attach(std::size_t place, engine::Transform* rider, engine::Transform* part) {
    if (!rider) return;
    if (parents_.size() <= place) parents_.resize(place + 1);
    parents_[place] = rider->parent();
    if (part) rider->SetParent(part, true);
}

void Riders::Detach(std::size_t place, engine::Transform* rider, engine::Transform* part) {
    // A rider that has since moved to another parent is left there.
    if (!rider || !part || rider->parent() != part) return;
    rider->SetParent(place < parents_.size() ? parents_[place].get() : nullptr, true);
}

void DropHints::Update(ItemBase& item, engine::Transform* at, bool wanted, bool visible,
                       const std::vector<const Slot*>& places) {
    // While the item is not visible shown_ stays false, so a later call can still put the hints
    // up.
    if (wanted && !shown_ && visible) {
        if (ISlotHints* hints = engine::Service<ISlotHints>::Get())
            for (const Slot* slot : places) hints->ShowHint(at, slot, item.skeletonAnimation.get());
        shown_ = true;
    } else if (!wanted && shown_) {
        Hide(at);
    }
}

void DropHints::Hide(engine::Transform* at) {
    if (ISlotHints* hints = engine::Service<ISlotHints>::Get()) hints->HideHints(at);
    shown_ = false;
}

}  // namespace furniture

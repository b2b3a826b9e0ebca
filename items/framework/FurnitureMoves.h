#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "items/framework/Slot.h"

namespace engine {
class SkeletonAnimation;
class Transform;
}  // namespace engine
class GrownAnimal;
class ItemBase;

/// The moves that the house's furniture shares: the jumps on and off with their sounds, the flight
/// of a dropped creature, the item's slot tracks and the drop-hint requests.
namespace furniture {

inline constexpr const char* JUMP_FROM_FLOOR = "F2-pet-jump-from floor";
inline constexpr const char* JUMP_FROM_SOFA = "F2-pet-jump-from-sofa";
inline constexpr const char* LAND_ON_SOFA = "F2-pet-land-on-sofa";
inline constexpr const char* LAND_ON_FLOOR = "F2-pet-land-on-floor";

/// The slot's world point: its bone on the item's skeleton (else the item), plus its offset.
engine::Vec3 SlotPoint(const ItemBase& item, const Slot& slot);
/// The floor point `depth` in front of the item, where a creature dropped onto it gets off.
engine::Vec3 InFront(const ItemBase& item, float depth);

/// A jump with the default time and height, no instant start and an instant landing.
void Jump(GrownAnimal* animal, engine::Vec3 to, std::function<void(bool)> done, const char* jumpSound,
          const char* landingSound, std::function<void()> landing = nullptr);

/// A callback that runs `phase` only while the slot still holds the interaction it was made for.
std::function<void(bool)> WhileHeld(Slot& slot, std::function<void(bool)> phase);

/// The slot holds no creature and, with `honourIntents`, is reserved by nobody else.
bool FreeFor(const Slot& slot, const GrownAnimal* animal, bool honourIntents);
template <class SlotType>
SlotType* FirstFree(std::vector<SlotType>& slots, const GrownAnimal* animal, bool honourIntents) {
    for (SlotType& slot : slots)
        if (FreeFor(slot, animal, honourIntents)) return &slot;
    return nullptr;
}
template <class SlotType>
SlotType* Holding(std::vector<SlotType>& slots, const GrownAnimal* animal) {
    if (!animal) return nullptr;
    for (SlotType& slot : slots)
        if (slot.activeAnimal.get() == animal) return &slot;
    return nullptr;
}
template <class SlotType>
void ClearIntents(std::vector<SlotType>& slots, const GrownAnimal* animal) {
    for (SlotType& slot : slots)
        if (slot.intendedAnimal.get() == animal) slot.intendedAnimal = nullptr;
}

/// Squashes a moving part down and wide and lets it spring back with a little wobble (a bear
/// landed on, a shelf tapped); a squash already running is replaced.
void Squash(engine::Transform* part, float depth = 0.12f, float seconds = 0.45f);

/// The slot's looped animation on its track (an empty one first, so it starts clean).
void ShowTrack(engine::SkeletonAnimation* skeleton, int track, const std::string& animation);
/// An empty animation queued on the track, mixing over 0.5 s from 0.5 s on.
void FadeTrack(engine::SkeletonAnimation* skeleton, int track);
/// The track emptied at once.
void ClearTrack(engine::SkeletonAnimation* skeleton, int track);

/// Sleepers that ride on a moving part of an item (a rocking chair, a pram's basket): each place
/// remembers its rider's own parent and gives it back when the ride ends.
class Riders {
public:
    /// Puts the rider on `part` (when there is one), keeping where it stands in the world.
    void Attach(std::size_t place, engine::Transform* rider, engine::Transform* part);
    /// Gives a rider still on `part` back to its own parent, where it stands in the world.
    void Detach(std::size_t place, engine::Transform* rider, engine::Transform* part);

private:
    std::vector<engine::Ref<engine::Transform>> parents_;
};

/// Drop hints over an item's free places while a fitting creature is dragged and the item shows.
class DropHints {
public:
    bool shown() const { return shown_; }
    /// `wanted`: a fitting creature is dragged now; `places`: the slots to mark when it is.
    void Update(ItemBase& item, engine::Transform* at, bool wanted, bool visible, const std::vector<const Slot*>& places);
    void Hide(engine::Transform* at);

private:
    bool shown_ = false;
};

}  // namespace furniture

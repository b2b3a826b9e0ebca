#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Service.h"

class Animal;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// What the story units ask of house parts that are not the story manager, one interface per
// concern: the grown creatures' moves, the item actions, the doors, the unlockable scene items
// and the camera. The house answers each through `engine::Service<I>` (house/HouseStoryTimeWorld);
// tests register fakes the same way. A unit whose part has no answer logs that the part is
// missing and goes on, so a story never hangs on a part that is not there.

/// Grown creatures' moves.
class IStoryCreatureMoves {
public:
    /// Reports whether the operation succeeded.
    using Result = std::function<void(bool)>;

    virtual ~IStoryCreatureMoves() = default;
    /// Whether the creature is a kid or adult (it can jump, walk and has a path-finding agent).
    virtual bool IsGrown(Animal* animal) = 0;
    /// Whether the creature is an adult (it has its own skins and attachments).
    virtual bool IsAdult(Animal* animal) = 0;
    /// GrownAnimal.Jump(target, time, height, no instant start, landing Instant, done, no landing
    /// callback, jump sound "F2-pet-jump-from floor", landing sound "F2-pet-land-on-floor");
    /// -1 time or height take the creature's own.
    virtual void Jump(Animal* animal, engine::Vec3 target, float time, float height, Result done) = 0;
    /// GrownAnimal.WalkTo(target, done, animate, staticPosition, speed).
    virtual void WalkTo(Animal* animal, engine::Vec3 target, Result done, bool animate, bool staticPosition,
                        float speed) = 0;
    /// Warps the creature's path-finding agent; false when it cannot.
    virtual bool WarpAgent(Animal* animal, engine::Vec3 position) = 0;
    /// GrownAnimal.EnableDisableNavmeshAgent(enable).
    virtual void EnableAgent(Animal* animal, bool enable) = 0;
};

/// The item actions creatures use (their ObjectOfInterest).
class IStoryItemActions {
public:
    using Callback = std::function<void()>;

    virtual ~IStoryItemActions() = default;
    /// ObjectOfInterest.StartStorytimeObjectInteraction(animal, done) on the object's item action;
    /// `done` runs whatever the interaction reports.
    virtual void Interact(engine::GameObject* objectOfInterest, Animal* animal, Callback done) = 0;
    /// LockAction / UnlockAction on every item action of the object and its active descendants.
    virtual void LockActions(engine::GameObject* object, bool lock) = 0;
};

/// The house's doors.
class IStoryDoors {
public:
    using Callback = std::function<void()>;

    virtual ~IStoryDoors() = default;
    /// AnimatedDoor.AnimateDoor(openAmount, time, done) on the object's door; false (and `done`
    /// never called) when the object has no door.
    virtual bool AnimateDoor(engine::GameObject* door, float openAmount, float time, Callback done) = 0;
};

/// The unlockable scene items a story brings in and takes away.
class IStoryUnlockableItems {
public:
    virtual ~IStoryUnlockableItems() = default;
    /// UnlockableItemManager.SpawnItem(reference, its item, during a story); nullptr when the
    /// reference names no item or the house has no unlockable items.
    virtual engine::GameObject* SpawnUnlockableItem(const std::string& reference) = 0;
    /// UnlockableItemManager.DespawnItem(object).
    virtual void DespawnUnlockableItem(engine::GameObject* object) = 0;
};

/// The house's camera rig. A request that waits calls `done` once, at its end (or when a newer
/// request replaces it); it answers false, and never calls `done`, when there is no rig to ask.
class IStoryCamera {
public:
    using Callback = std::function<void()>;

    virtual ~IStoryCamera() = default;
    /// Places the live camera at (x, y) of `position` at once.
    virtual void MoveInstantly(engine::Vec3 position) = 0;
    /// Back to the standard camera, fully zoomed out without offset, from where the view is now.
    virtual void FollowStandard() = 0;
    /// The story follow camera on `target`, from where the view is now.
    virtual void Follow(engine::Transform* target) = 0;
    /// The story group camera on the group, in its order.
    virtual void FollowGroup(const std::vector<engine::Transform*>& group) = 0;
    /// Zooms to `zoom` 0..1 (1 fully out) over `duration` seconds.
    virtual bool Zoom(float zoom, float duration, Callback done) = 0;
    /// Zooms about `anchor` with the story follow camera.
    virtual bool ZoomAbout(float zoom, float duration, engine::Vec3 anchor, Callback done) = 0;
    /// Moves the framing offset (world units) to `offset` over `duration` seconds.
    virtual bool Offset(engine::Vec3 offset, float duration, Callback done) = 0;
    /// Shakes the live camera for `duration` seconds.
    virtual bool Shake(float amplitude, float frequency, float duration, Callback done) = 0;
    /// Just off the main camera's left and right screen edges, at its height.
    virtual engine::Vec3 PositionLeftOfScreen() = 0;
    virtual engine::Vec3 PositionRightOfScreen() = 0;
    /// A story ended: the standard camera again, and the story follow camera's own dead zone.
    virtual void RestoreAfterStory() = 0;
};

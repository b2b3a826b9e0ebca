#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

class Animal;
namespace engine {
class GameObject;
}

/// What the story units ask of house parts that are not the story manager: the grown
/// creatures' moves, the item actions, the doors and the unlockable scene items. The entries
/// reach the real parts from the start (InstallHouseParts); tests put fakes in their place. A
/// unit whose entry is empty logs that the part is missing and goes on, so a story never hangs
/// on a part that is not there.
struct StoryTimeWorld {
    using Callback = std::function<void()>;
    /// Reports whether the operation succeeded.
    using Result = std::function<void(bool)>;

    /// Whether the creature is a kid or adult (it can jump, walk and has a path-finding agent).
    static inline std::function<bool(Animal*)> isGrown;
    /// Whether the creature is an adult (it has its own skins and attachments).
    static inline std::function<bool(Animal*)> isAdult;
    /// GrownAnimal.Jump(target, time, height, no instant start, landing Instant, done, no landing
    /// callback, jump sound "F2-pet-jump-from floor", landing sound "F2-pet-land-on-floor");
    /// -1 time or height take the creature's own.
    static inline std::function<void(Animal*, engine::Vec3 target, float time, float height, Result done)> jump;
    /// GrownAnimal.WalkTo(target, done, animate, staticPosition, speed).
    static inline std::function<void(Animal*, engine::Vec3 target, Result done, bool animate, bool staticPosition,
                                     float speed)>
        walkTo;
    /// Warps the creature's path-finding agent; false when it cannot.
    static inline std::function<bool(Animal*, engine::Vec3 position)> warpAgent;
    /// GrownAnimal.EnableDisableNavmeshAgent(enable).
    static inline std::function<void(Animal*, bool enable)> enableAgent;

    /// ObjectOfInterest.StartStorytimeObjectInteraction(animal, done) on the object's item action.
    static inline std::function<void(engine::GameObject* objectOfInterest, Animal*, Callback done)> interact;
    /// LockAction / UnlockAction on every item action of the object and its active descendants.
    static inline std::function<void(engine::GameObject*, bool lock)> lockActions;

    /// AnimatedDoor.AnimateDoor(openAmount, time, done) on the object's door; false when the
    /// object has no door.
    static inline std::function<bool(engine::GameObject* door, float openAmount, float time, Callback done)>
        animateDoor;

    /// UnlockableItemManager.SpawnItem(reference, its item, during a story); nullptr when the
    /// reference names no item.
    static inline std::function<engine::GameObject*(const std::string& reference)> spawnUnlockableItem;
    /// UnlockableItemManager.DespawnItem(object).
    static inline std::function<void(engine::GameObject*)> despawnUnlockableItem;

    /// Every entry back to the house's real parts (between tests too).
    static void Reset();
    /// Points every entry at the real parts: GrownAnimal, Adult, ObjectOfInterest, AnimatedDoor
    /// and UnlockableItemManager.
    static void InstallHouseParts();
};

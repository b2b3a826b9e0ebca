/*
 * Connects the story units to the real creatures, doors and items through a table of replaceable
 * functions. Each entry finds the part it needs by a cast or component lookup on every call. When
 * the part is missing, the entries that take a callback either call it at once or return false, so
 * the waiting unit can go on.
 */
#include "story/units/StoryTimeWorld.h"

#include "creatures/Adult.h"
#include "creatures/GrownAnimal.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "engine/core/GameObject.h"
#include "house/doors/AnimatedDoor.h"
#include "items/unlockable/UnlockableItemManager.h"
#include "items/unlockable/UnlockableItemReference.h"

// Empties the table before filling it again, so no fake outlives a test, even in an entry that
// InstallHouseParts might not set.
void StoryTimeWorld::Reset() {
    isGrown = {};
    isAdult = {};
    jump = {};
    walkTo = {};
    warpAgent = {};
    enableAgent = {};
    interact = {};
    lockActions = {};
    animateDoor = {};
    spawnUnlockableItem = {};
    despawnUnlockableItem = {};
    InstallHouseParts();
}

void StoryTimeWorld::InstallHouseParts() {
    // dynamic_cast gives null for a null creature, so that reads as not grown.
    isGrown = [](Animal* animal) { return dynamic_cast<GrownAnimal*>(animal) != nullptr; };
    isAdult = [](Animal* animal) { return dynamic_cast<Adult*>(animal) != nullptr; };
    jump = [](Animal* animal, engine::Vec3 target, float time, float height, Result done) {
        auto* grown = dynamic_cast<GrownAnimal*>(animal);
        // Failure is reported before the call returns, so a caller must be ready for `done` to run
        // at once.
        if (!grown) {
            done(false);
            return;
        }
        // `done` is moved because it is not needed here afterwards.
        grown->Jump(target, time, height, false, JumpLandingType::Instant, std::move(done), {},
                    "F2-pet-jump-from floor", "F2-pet-land-on-floor");
    };
    walkTo = [](Animal* animal, engine::Vec3 target, Result done, bool animate, bool staticPosition, float speed) {
        auto* grown = dynamic_cast<GrownAnimal*>(animal);
        if (!grown) {
            done(false);
            return;
        }
        grown->WalkTo(target, std::move(done), animate, staticPosition, speed);
    };
    // The creature's own agent (TeleportStoryTimeUnit) is the warp.
    warpAgent = {};
    enableAgent = [](Animal* animal, bool enable) {
        // Does nothing for a creature that is not grown; the caller gets no report.
        if (auto* grown = dynamic_cast<GrownAnimal*>(animal)) grown->EnableDisableNavmeshAgent(enable);
    };
    interact = [](engine::GameObject* object, Animal* animal, Callback done) {
        // `object` is used unchecked and must not be null; a null `animal` is handled below.
        auto* action = object->GetComponent<ObjectOfInterest>();
        auto* grown = dynamic_cast<GrownAnimal*>(animal);
        if (!action || !grown) {
            done();
            return;
        }
        // Whatever the interaction reports, the story goes on.
        action->StartStorytimeObjectInteraction(grown, [done](bool) { done(); });
    };
    lockActions = [](engine::GameObject* object, bool lock) {
        // An object with no item actions is left as it is.
        for (ObjectOfInterest* action : object->GetComponentsInChildren<ObjectOfInterest>()) {
            if (lock)
                action->LockAction({});
            else
                action->UnlockAction({});
        }
    };
    animateDoor = [](engine::GameObject* object, float amount, float time, Callback done) {
        auto* door = object->GetComponent<AnimatedDoor>();
        // `done` is not called in this case, so the caller has to continue the flow itself on
        // false.
        if (!door) return false;
        door->AnimateDoor(amount, time, std::move(done));
        return true;
    };
    spawnUnlockableItem = [](const std::string& name) -> engine::GameObject* {
        UnlockableItemManager* items = UnlockableItemManager::Instance.get();
        UnlockableItemReference reference(name);
        const UnlockableItemScriptableObject* item = reference.Item();
        // Both are checked before the item is dereferenced for the spawn; null tells the caller
        // that nothing was made.
        if (!items || !item) return nullptr;
        return items->SpawnItem(name, *item, true);
    };
    despawnUnlockableItem = [](engine::GameObject* object) {
        if (UnlockableItemManager* items = UnlockableItemManager::Instance.get()) items->DespawnItem(object);
    };
}

// The comma expression runs the installation during static initialisation. The table's inline
// members are declared above in the header, so they are constructed first and do not overwrite the
// installed entries.
static const bool installed = (StoryTimeWorld::InstallHouseParts(), true);

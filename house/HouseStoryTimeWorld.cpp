/*
 * Lets story units act on the house by passing their requests to the grown creatures, item
 * actions, doors, unlockable items and camera rig. InstallHouse points a shared answers object at
 * the given house and registers it together with the shared parts; UninstallHouse reverses this,
 * but only for the house that is still the current one. Requests that carry a callback must not
 * leave the story waiting: creature moves and interactions that cannot start call it at once,
 * while door and camera requests return false and leave the next step to the caller.
 */
#include "house/HouseStoryTimeWorld.h"

#include "creatures/Adult.h"
#include "creatures/GrownAnimal.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "engine/core/GameObject.h"
#include "house/HouseController.h"
#include "house/camera/CameraController.h"
#include "house/doors/AnimatedDoor.h"
#include "items/nursery/NurseryBed.h"
#include "items/unlockable/UnlockableItemManager.h"
#include "items/unlockable/UnlockableItemReference.h"
#include "story/IStoryHouse.h"
#include "story/units/base/StoryFloor.h"
#include "story/units/motion/TeleportStoryTimeUnit.h"

// Checked while compiling, so changing one of the two slopes alone stops the build.
static_assert(StoryFloor::kStandardSlope == HouseController::Y_POS_MULTIPLIER_VALUE,
              "story time's standard floor is the house's");

namespace {

/// The house controller's own answers to story time.
class HouseControllerAnswers : public IStoryHouse {
public:
    std::string RewardCurrency() override { return house->rewardCurrency.name; }
    float FloorY(float z) override { return house->GetFloorYFromZ(z); }
    engine::GameObject* AnimalObject(const std::string& animalKey) override { return house->GetAnimalObject(animalKey); }
    bool HoldsNurseryBedPlace(const std::string& animalKey) override {
        // The cast gives null both for a missing bed and for an object that is not a NurseryBed,
        // and either counts as holding no place.
        auto* bed = dynamic_cast<NurseryBed*>(house->nurseryBed.get());
        return bed && bed->GetBedSlotByAnimal(animalKey) != nullptr;
    }
    Animal* SpawnAnimal(const std::string& animalKey, AnimalManager::AnimalStage stage, engine::Vec3 position) override {
        return house->SpawnAnimal(animalKey, stage, position);
    }

    // Set by InstallHouse and reset by UninstallHouse. The answers above use it without a null
    // check, so this object may serve as IStoryHouse only between those two calls.
    HouseController* house = nullptr;
};

HouseControllerAnswers& Answers() {
    // One object lives for the whole program. Installing another house repoints it instead of
    // making a second, which is what lets UninstallHouse tell whether its house is still current.
    static HouseControllerAnswers answers;
    return answers;
}

}  // namespace

HouseStoryTimeWorld& HouseStoryTimeWorld::Parts() {
    static HouseStoryTimeWorld parts;
    return parts;
}

void HouseStoryTimeWorld::Install() {
    // The five services here must match the five in Uninstall. One added only here would stay
    // registered after the house has gone.
    engine::Service<IStoryCreatureMoves>::Set(this);
    engine::Service<IStoryItemActions>::Set(this);
    engine::Service<IStoryDoors>::Set(this);
    engine::Service<IStoryUnlockableItems>::Set(this);
    engine::Service<IStoryCamera>::Set(this);
}

void HouseStoryTimeWorld::Uninstall() {
    engine::Service<IStoryCreatureMoves>::Clear(this);
    engine::Service<IStoryItemActions>::Clear(this);
    engine::Service<IStoryDoors>::Clear(this);
    engine::Service<IStoryUnlockableItems>::Clear(this);
    engine::Service<IStoryCamera>::Clear(this);
}

void HouseStoryTimeWorld::InstallHouse(HouseController& house) {
    // The pointer is set before the service is registered, so nobody can reach the answers while
    // they still lack a house.
    Answers().house = &house;
    engine::Service<IStoryHouse>::Set(&Answers());
    Parts().Install();
}

void HouseStoryTimeWorld::UninstallHouse(const HouseController& house) {
    // A house that woke before this one went keeps what it installed.
    if (Answers().house != &house) return;
    Answers().house = nullptr;
    engine::Service<IStoryHouse>::Clear(&Answers());
    Parts().Uninstall();
}

// ---- Grown creatures ------------------------------------------------------------------------

bool HouseStoryTimeWorld::IsGrown(Animal* animal) { return dynamic_cast<GrownAnimal*>(animal) != nullptr; }

bool HouseStoryTimeWorld::IsAdult(Animal* animal) { return dynamic_cast<Adult*>(animal) != nullptr; }

void HouseStoryTimeWorld::Jump(Animal* animal, engine::Vec3 target, float time, float height, Result done) {
    auto* grown = dynamic_cast<GrownAnimal*>(animal);
    // Only a GrownAnimal can jump. For anything else, null included, the failure is reported at
    // once, so a unit waiting for the result is not left hanging.
    if (!grown) {
        done(false);
        return;
    }
    grown->Jump(target, time, height, false, JumpLandingType::Instant, std::move(done), {}, "F2-pet-jump-from floor",
                "F2-pet-land-on-floor");
}

void HouseStoryTimeWorld::WalkTo(Animal* animal, engine::Vec3 target, Result done, bool animate, bool staticPosition,
                                 float speed) {
    auto* grown = dynamic_cast<GrownAnimal*>(animal);
    // As in Jump, a creature that is not grown gets an immediate false instead of a walk.
    if (!grown) {
        done(false);
        return;
    }
    grown->WalkTo(target, std::move(done), animate, staticPosition, speed);
}

// The creature's own agent is the warp.
bool HouseStoryTimeWorld::WarpAgent(Animal* animal, engine::Vec3 position) {
    return TeleportStoryTimeUnit::WarpOwnAgent(animal, position);
}

void HouseStoryTimeWorld::EnableAgent(Animal* animal, bool enable) {
    // A creature that is not grown is passed over silently, since this request has no result to
    // report through.
    if (auto* grown = dynamic_cast<GrownAnimal*>(animal)) grown->EnableDisableNavmeshAgent(enable);
}

// ---- Item actions ---------------------------------------------------------------------------

void HouseStoryTimeWorld::Interact(engine::GameObject* object, Animal* animal, Callback done) {
    auto* action = object->GetComponent<ObjectOfInterest>();
    auto* grown = dynamic_cast<GrownAnimal*>(animal);
    // With no action on the object or no grown creature to perform it, the callback runs
    // immediately and the story moves on. The object itself must not be null, because it is used
    // before this check.
    if (!action || !grown) {
        done();
        return;
    }
    // Whatever the interaction reports, the story goes on.
    action->StartStorytimeObjectInteraction(grown, [done](bool) { done(); });
}

void HouseStoryTimeWorld::LockActions(engine::GameObject* object, bool lock) {
    // One call covers all the actions found by the search, so an object with several of them is
    // locked or unlocked as a whole. Callers should pair each lock with an unlock on the same
    // object.
    for (ObjectOfInterest* action : object->GetComponentsInChildren<ObjectOfInterest>()) {
        if (lock)
            action->LockAction({});
        else
            action->UnlockAction({});
    }
}

// ---- Doors and unlockable items -------------------------------------------------------------

bool HouseStoryTimeWorld::AnimateDoor(engine::GameObject* object, float openAmount, float time, Callback done) {
    AnimatedDoor* door = object ? object->GetComponent<AnimatedDoor>() : nullptr;
    // False means that nothing was started and the callback will not be called, so the caller has
    // to continue by itself. After true the door holds the callback.
    if (!door) return false;
    door->AnimateDoor(openAmount, time, std::move(done));
    return true;
}

engine::GameObject* HouseStoryTimeWorld::SpawnUnlockableItem(const std::string& reference) {
    UnlockableItemManager* items = UnlockableItemManager::Instance.get();
    UnlockableItemReference item(reference);
    // The item is looked up from the reference before it is dereferenced below. A missing manager
    // and a reference that leads to no item both give null.
    if (!items || !item.Item()) return nullptr;
    return items->SpawnItem(reference, *item.Item(), true);
}

void HouseStoryTimeWorld::DespawnUnlockableItem(engine::GameObject* object) {
    if (UnlockableItemManager* items = UnlockableItemManager::Instance.get()) items->DespawnItem(object);
}

// ---- Camera ---------------------------------------------------------------------------------

void HouseStoryTimeWorld::MoveInstantly(engine::Vec3 position) {
    if (CameraController* camera = CameraController::Instance.get()) camera->InstantMoveCamera(position);
}

void HouseStoryTimeWorld::FollowStandard() {
    if (CameraController* camera = CameraController::Instance.get()) camera->SwapToStandardCam(true);
}

void HouseStoryTimeWorld::Follow(engine::Transform* target) {
    if (CameraController* camera = CameraController::Instance.get()) camera->SwapToSTFollowCam(target, true);
}

void HouseStoryTimeWorld::FollowGroup(const std::vector<engine::Transform*>& group) {
    if (CameraController* camera = CameraController::Instance.get()) camera->SwapToSTGroupCam(group, true);
}

bool HouseStoryTimeWorld::Zoom(float zoom, float duration, Callback done) {
    CameraController* camera = CameraController::Instance.get();
    // The same contract holds for ZoomAbout, Offset and Shake: without a rig they return false and
    // drop the callback unused, and with one they hand it on and return true. A caller that waits
    // for the callback must check the result first.
    if (!camera) return false;
    camera->Zoom(zoom, duration, std::move(done));
    return true;
}

bool HouseStoryTimeWorld::ZoomAbout(float zoom, float duration, engine::Vec3 anchor, Callback done) {
    CameraController* camera = CameraController::Instance.get();
    if (!camera) return false;
    camera->ZoomStorytime(zoom, duration, anchor, std::move(done));
    return true;
}

bool HouseStoryTimeWorld::Offset(engine::Vec3 offset, float duration, Callback done) {
    CameraController* camera = CameraController::Instance.get();
    if (!camera) return false;
    camera->Offset(offset, duration, std::move(done));
    return true;
}

bool HouseStoryTimeWorld::Shake(float amplitude, float frequency, float duration, Callback done) {
    CameraController* camera = CameraController::Instance.get();
    if (!camera) return false;
    camera->Shake(amplitude, frequency, duration, nullptr, std::move(done));
    return true;
}

engine::Vec3 HouseStoryTimeWorld::PositionLeftOfScreen() { return CameraController::GetPosOnLeft(); }

engine::Vec3 HouseStoryTimeWorld::PositionRightOfScreen() { return CameraController::GetPosOnRight(); }

void HouseStoryTimeWorld::RestoreAfterStory() {
    if (CameraController* camera = CameraController::Instance.get()) {
        // The standard camera is requested before the story follow camera's transposer is
        // reverted, so the revert comes after the story has let go of that camera.
        camera->SwapToStandardCam(true);
        camera->RevertSTFollowCamTransposer();
    }
}

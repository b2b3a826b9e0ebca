#pragma once
#include <string>
#include <vector>

#include "story/units/base/StoryTimeWorld.h"

class HouseController;

/// The house's answers to the story units: the grown creatures' moves (GrownAnimal, Adult), the
/// item actions (ObjectOfInterest), the doors (AnimatedDoor), the unlockable items
/// (UnlockableItemManager) and the camera rig (CameraController), each part looked up when asked.
/// The house controller installs them as it wakes, with its own answers to story time
/// (IStoryHouse), and takes them away when it goes. A test without a house installs `Parts()`
/// itself, or a subclass that replaces a few answers and keeps the rest.
class HouseStoryTimeWorld : public IStoryCreatureMoves,
                            public IStoryItemActions,
                            public IStoryDoors,
                            public IStoryUnlockableItems,
                            public IStoryCamera {
public:
    using Callback = std::function<void()>;

    /// The house's own parts.
    static HouseStoryTimeWorld& Parts();
    /// Answers every concern with this object.
    void Install();
    /// Stops answering the concerns this object still answers.
    void Uninstall();

    /// The house's parts and `house`'s own answers: the house controller's Awake.
    static void InstallHouse(HouseController& house);
    /// Takes both away again, unless a newer house has installed its own: its OnDestroy.
    static void UninstallHouse(const HouseController& house);

    bool IsGrown(Animal* animal) override;
    bool IsAdult(Animal* animal) override;
    void Jump(Animal* animal, engine::Vec3 target, float time, float height, Result done) override;
    void WalkTo(Animal* animal, engine::Vec3 target, Result done, bool animate, bool staticPosition,
                float speed) override;
    bool WarpAgent(Animal* animal, engine::Vec3 position) override;
    void EnableAgent(Animal* animal, bool enable) override;

    void Interact(engine::GameObject* objectOfInterest, Animal* animal, Callback done) override;
    void LockActions(engine::GameObject* object, bool lock) override;

    bool AnimateDoor(engine::GameObject* door, float openAmount, float time, Callback done) override;

    engine::GameObject* SpawnUnlockableItem(const std::string& reference) override;
    void DespawnUnlockableItem(engine::GameObject* object) override;

    void MoveInstantly(engine::Vec3 position) override;
    void FollowStandard() override;
    void Follow(engine::Transform* target) override;
    void FollowGroup(const std::vector<engine::Transform*>& group) override;
    bool Zoom(float zoom, float duration, Callback done) override;
    bool ZoomAbout(float zoom, float duration, engine::Vec3 anchor, Callback done) override;
    bool Offset(engine::Vec3 offset, float duration, Callback done) override;
    bool Shake(float amplitude, float frequency, float duration, Callback done) override;
    engine::Vec3 PositionLeftOfScreen() override;
    engine::Vec3 PositionRightOfScreen() override;
    void RestoreAfterStory() override;
};

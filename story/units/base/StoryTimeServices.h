#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/animation/AnimationTrack.h"
#include "creatures/animation/AttachmentData.h"
#include "creatures/animation/SkinController.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Service.h"
#include "engine/curve/AnimationCurve.h"
#include "engine/skeleton/SkeletonComponent.h"

class Animal;
class ISpineAnimationsController;
class SoundObject;
namespace engine {
class Behaviour;
class GameObject;
class Transform;
struct Sprite;
}  // namespace engine

/// What the story units ask of the story manager (the house's `StoryTimeManager` registers its
/// runner with `engine::Service<StoryTimeServices>`; tests register their own). Units reach it
/// through Instance and do nothing when there is none.
class StoryTimeServices {
public:
    using Callback = std::function<void()>;
    /// Elapsed share of an operation, once a frame (may pass 1 on the last frame), then 1.
    using Progress = std::function<void(float)>;

    /// Services that are gone answer no more.
    virtual ~StoryTimeServices() { engine::Service<StoryTimeServices>::Clear(this); }

    /// Calls `onActionComplete` after `time` seconds of scaled game time (never before returning).
    virtual void DelayedInvoke(float time, Callback onActionComplete) = 0;
    /// Readies the creatures for the story, then calls `onComplete` (at once for an empty list).
    virtual void SetupAnimals(const std::vector<Animal*>& animals, Callback onComplete) = 0;
    /// Ends the playing story and restores the house.
    virtual void EndStoryTime(const std::vector<Animal*>& animals) = 0;
    /// Shows the instruction picture for `time` seconds, then calls `callback`.
    virtual void ShowInstructions(float time, std::shared_ptr<engine::Sprite> image, Callback callback) = 0;
    /// Shows (true) or hides the TV show.
    virtual void ShowTV(bool active) = 0;

    // The animation routines, run on the services' own behaviour. Each reports progress once a
    // frame, then puts the final value, reports 1 and completes; a time not above 0 waits one
    // frame first. A routine whose object is destroyed ends without completing.
    /// World position from `start` to `target` along `curve` of elapsed / time.
    virtual void ChangePosition(engine::Transform* transform, engine::Vec3 start, engine::Vec3 target,
                                engine::AnimationCurve curve, float time, Callback onActionComplete,
                                Progress onProgress);
    /// Each Euler angle (degrees) of the world rotation, as ChangePosition.
    virtual void ChangeRotation(engine::Transform* transform, engine::Vec3 start, engine::Vec3 target,
                                engine::AnimationCurve curve, float time, Callback onActionComplete,
                                Progress onProgress);
    /// The local scale, as ChangePosition.
    virtual void ChangeScale(engine::Transform* transform, engine::Vec3 start, engine::Vec3 target,
                             engine::AnimationCurve curve, float time, Callback onActionComplete, Progress onProgress);
    /// From the current position, rotation and scale to the three targets, each on its curve.
    virtual void AnimateTransform(engine::Transform* transform, engine::Vec3 position, engine::Vec3 rotation,
                                  engine::Vec3 scale, engine::AnimationCurve positionCurve,
                                  engine::AnimationCurve rotationCurve, engine::AnimationCurve scaleCurve, float time,
                                  Callback onActionComplete, Progress onProgress);
    /// A straight line from the current position to `target`, raised by 4·height·t·(1 - t).
    virtual void ParabolaMove(engine::Transform* transform, engine::Vec3 target, float height, float time,
                              Callback onActionComplete, Progress onProgress);
    /// The alpha of every renderer of the object and its active descendants, from its own start
    /// to `opacity`, the curve read at the elapsed seconds; a time below 0 ends at once.
    virtual void AnimateOpacity(engine::GameObject* object, float opacity, engine::AnimationCurve curve, float time,
                                Callback onActionComplete, Progress onProgress);

    // Skeletons that are not creatures.
    /// Plays the animation once on the track, reporting elapsed / its end each frame.
    virtual void PlayAnimationOnAnimationController(std::shared_ptr<ISpineAnimationsController> controller,
                                                    const std::string& animation, AnimationTrack track,
                                                    Callback onComplete, Progress onProgress);
    /// Plays the animation max(1, loopCount) times in a row, then completes.
    virtual void PlayLoopAnimationOnAnimationController(std::shared_ptr<ISpineAnimationsController> controller,
                                                        const std::string& animation, AnimationTrack track,
                                                        int loopCount, Callback onComplete);
    /// Through the skeleton's own skin controller, made on first use.
    virtual void SwapSkin(engine::SkeletonComponent* skeleton, const std::string& skin);
    virtual void ActivateAttachment(engine::SkeletonComponent* skeleton, const AttachmentData& data);
    virtual void DeactivateAttachment(engine::SkeletonComponent* skeleton, const AttachmentData& data);
    /// When the follower's parent is a bone-follower holder: the follower goes back under the
    /// holder's parent and the holder is destroyed.
    virtual void RemoveFollower(engine::GameObject* follower);

    // Objects the story makes (removed at the story's end with CleanUpStoryObjects).
    /// A copy of the template (an empty "NewSpawnedObject" without one) at the position and
    /// rotation; the local scale is set unless it is (1, 1, 1).
    virtual engine::GameObject* SpawnObject(const engine::Template* original, engine::Vec3 position,
                                            engine::Vec3 rotation, engine::Vec3 scale);
    /// Taken out of the created objects and destroyed.
    virtual void DespawnObject(engine::GameObject* object);
    /// Takes ownership of an object made for the story (an unlockable item spawned by it).
    virtual void AddSpawnedObjectToCreateObjectsList(engine::GameObject* object);
    /// The story's lasting sounds, stopped at its end.
    virtual void AddStorySound(SoundObject* sound);
    virtual void RemoveStorySound(SoundObject* sound);

    // The drawings chosen as the story's price (indexes from 0).
    /// The crafted-item ids of the drawings chosen for the playing story, in price order.
    virtual std::vector<int> ChosenDrawings() const { return {}; }
    /// Hangs that drawing on the house drawing slot (unlocked); without it, only unlocks the slot.
    /// The house has no drawing slots yet (no `IStoryDrawingSlots` answers): logged, nothing changes.
    virtual void AddDrawingToSlot(int drawingIndex, int slotIndex);
    /// A picture object of that chosen drawing placed there, kept among the created objects;
    /// nullptr (logged) when the index is beyond the chosen drawings or the drawing is gone.
    virtual engine::GameObject* InstantiateFakePicture(engine::Vec3 position, engine::Vec3 rotation, int index);

    /// The end of a story: stops the running animation routines and story sounds and destroys
    /// the created objects. Safe to call twice.
    void CleanUpStoryObjects();
    const std::vector<engine::Ref<engine::GameObject>>& createdObjects() const { return createdObjects_; }
    const std::vector<engine::Ref<SoundObject>>& storySounds() const { return storySounds_; }

    /// The services in use, or nullptr.
    static StoryTimeServices* Instance() { return engine::Service<StoryTimeServices>::Get(); }

protected:
    /// The behaviour the routines run on (the services object itself), or nullptr.
    engine::Behaviour* Host();
    /// Starts a routine that CleanUpStoryObjects stops.
    void RunStoryRoutine(engine::Routine routine);

private:
    std::vector<engine::Ref<engine::GameObject>> createdObjects_;
    std::vector<engine::Ref<SoundObject>> storySounds_;
    std::vector<engine::RoutineHandle> routines_;
    std::map<const engine::SkeletonComponent*, std::unique_ptr<SkinController<engine::SkeletonComponent>>>
        skinControllers_;
};

/// The house's drawing slots, where a story hangs a drawing it was paid with. Nothing answers yet:
/// the house has no drawing slots.
class IStoryDrawingSlots {
public:
    virtual ~IStoryDrawingSlots() = default;
    /// Hangs the chosen drawing at `drawingIndex` on the slot (unlocked); without one, only unlocks it.
    virtual void AddDrawingToSlot(int drawingIndex, int slotIndex) = 0;
};

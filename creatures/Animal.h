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
#include "creatures/animation/SpineAnimationsController.h"
#include "creatures/dialog/Dialog.h"
#include "creatures/registry/AnimalData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/sound/SoundItem.h"

class DialogController;
class EyeController;
class EmptyAction;

/// The base of every creature object in the house (egg, baby, kid, adult): binds the object to
/// its creature key, dresses the skeleton in the stage's skin, and offers playing animations by
/// track, attachments, bubbles, dialogs, eye following and the story-time hand-over.
class Animal : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    std::string animalKey;
    AnimalData::AnimalType animalType = AnimalData::AnimalType::Animal;
    std::unique_ptr<SkinController<engine::SkeletonAnimation>> skinController;
    engine::Ref<EyeController> eyeController;
    std::unique_ptr<SpineAnimationsController> spineAnimationsController;
    engine::Ref<DialogController> dialogController;
    engine::RoutineHandle eyeFollowCoroutine = 0;
    /// Seconds between two need steps.
    int needUpdateInterval = 1;
    /// Points of one need step.
    int changeValue = 5;
    std::vector<SoundItem> pickUpSounds;
    SoundItem jumpSound, landingSound;
    Callback storyTimeEndCallback;
    /// At most one play routine per track.
    std::map<AnimationTrack, engine::RoutineHandle> animationCoroutines;
    std::optional<engine::Template> shadowPrefab;
    engine::Ref<engine::GameObject> spawnedShadow;

    engine::SkeletonAnimation* skeletonAnimation() const;

    /// Binds the object to the creature: type, stage skin, skin composer, animation wrapper,
    /// dialog controller, shadow.
    virtual void Init(const std::string& key);
    virtual std::string GetAnimalKey() = 0;
    /// Stops what the creature does and calls back.
    virtual void GetInterrupted(bool instant, Callback callback) = 0;
    /// Plays `name` on `track`; a later play on the same track drops this one's callbacks.
    virtual void PlayAnimation(const std::string& name, bool loop, AnimationTrack track, Callback onComplete,
                               std::function<void(float)> onProgress = nullptr);
    /// Loops `name` through a separate wrapper that the caller stops.
    virtual std::shared_ptr<ISpineAnimationsController> PlayAnimationUntil(const std::string& name, AnimationTrack track);
    /// Loops `name` for `time` whole seconds, then calls back.
    virtual void PlayAnimationFor(const std::string& name, int time, AnimationTrack track, Callback onComplete);
    /// Loops `name` on `track`: `onLoop` after every finished loop, `onLeave` once when another
    /// animation takes the track.
    void PlayLoopWithListeners(const std::string& name, AnimationTrack track, Callback onLoop, Callback onLeave);
    /// Plays `name` `loopCount` times (at least once), then calls back.
    virtual void PlayLoopAnimation(const std::string& name, int loopCount, AnimationTrack track, Callback onComplete);
    virtual void GetReadyForStoryTime(EmptyAction* emptyAction, Callback onComplete);
    virtual void EndStoryTime();
    /// One callback for the end of story time; a new one replaces the previous.
    virtual void AddOnStoryTimeEndCallback(Callback callback);

    void SwapSkin(const std::string& skin);
    void ActivateAttachment(const AttachmentData& data);
    void DeactivateAttachment(const AttachmentData& data);
    void DeactivateAllAttachments();
    void PlayDialog(const DialogItem& item, Direction dir, float duration, Callback onComplete);
    bool IsBubbleShowing() const;
    void ShowBubble(EmoticonItem item, float time, Callback onActionComplete);
    void HideBubble(bool instant, Callback callback);
    /// The eyes follow the target every frame from the next one on, and let go once it is gone.
    void StartFollowWithEyes(engine::Transform* target);
    void StopFollowWithEyes();
    void LookAtWithEyes(engine::Vec3 point, bool enable);
    void ActivateShadow(bool state);
    /// changeValue = ⌈r × 100 / max(1, active time div interval)⌉, r uniform in [0.8, 1.2].
    void CalculateChangeValue();

protected:
    /// Stops the track's play routine and records the new one.
    void StartTrackRoutine(AnimationTrack track, engine::Routine routine);
    /// Runs the story-end callback once and forgets it.
    void RunStoryTimeEndCallback();

private:
    engine::Routine PlayRoutine(std::string name, bool loop, AnimationTrack track, Callback onComplete,
                                std::function<void(float)> onProgress);
    engine::Routine PlayForRoutine(std::string name, int time, AnimationTrack track, Callback onComplete);
    engine::Routine LoopRoutine(std::string name, int loopCount, AnimationTrack track, Callback onComplete);
    engine::Routine EyeFollowRoutine(engine::Ref<engine::Transform> target);
    /// Forgets the track's routine if it is `handle`, then calls back.
    void FinishTrack(AnimationTrack track, engine::RoutineHandle handle, const Callback& onComplete);
};

/*
 * Ties a creature's key to its skeleton, skin, dialogs, eyes and shadow, and runs its animations
 * as routines. Init builds the controllers that the other methods pass their work to; without a
 * controller, skin calls do nothing, while dialog and bubble calls still call back. The play
 * methods that take a completion callback go through StartTrackRoutine, which keeps one routine
 * per track in animationCoroutines, and end in FinishTrack, which clears the entry and reports.
 * Replacing a routine therefore silently drops the old completion callback.
 */
#include "creatures/Animal.h"

#include <algorithm>
#include <cmath>

#include "creatures/animation/EyeController.h"
#include "creatures/animation/ShadowController.h"
#include "creatures/dialog/DialogController.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/TrackEntry.h"
#include "platform/Log.h"

engine::SkeletonAnimation* Animal::skeletonAnimation() const { return gameObject()->GetComponent<engine::SkeletonAnimation>(); }

void Animal::Init(const std::string& key) {
    animationCoroutines.clear();
    animalKey = key;
    animalType = AnimalManager::GetAnimalType(key);
    engine::SkeletonAnimation* skeleton = skeletonAnimation();
    if (skeleton) {
        const std::string skin = AnimalManager::GetFullSkinName(key);
        // The skin name has to be in place before Initialize, which builds the skeleton with it.
        // The controllers below are created afterwards so that they work on the rebuilt skeleton.
        skeleton->initialSkinName = skin;
        skeleton->Initialize(true);
        // A missing skin is only logged; the creature stays usable.
        if (skeleton->skeletonData && !skeleton->skeletonData->FindSkin(skin))
            platform::Log::Error("Animal \"" + key + "\": the skeleton \"" + skeleton->skeletonData->name() +
                                 "\" has no skin \"" + skin + "\"; it shows its default look");
    } else {
        platform::Log::Error("Animal \"" + key + "\": the object \"" + gameObject()->name() + "\" has no skeleton");
    }
    skinController = std::make_unique<SkinController<engine::SkeletonAnimation>>(skeleton);
    dialogController = gameObject()->GetComponent<DialogController>();
    spineAnimationsController = std::make_unique<SpineAnimationsController>(skeleton);
    if (dialogController) dialogController->Init();
    if (shadowPrefab) {
        engine::GameObject* shadow = engine::Instantiate(*shadowPrefab);
        spawnedShadow = shadow;
        ShadowController* follower = shadow->GetComponent<ShadowController>();
        // A prefab without a follower gets one here, since the shadow has to be told whose
        // transform it belongs to.
        if (!follower) follower = shadow->AddComponent<ShadowController>();
        follower->Init(transform(), gameObject()->name());
    }
}

// The old routine is stopped before the new one starts, so two routines never compete for one
// track. A stopped routine does not reach FinishTrack, hence its completion is not called.
void Animal::StartTrackRoutine(AnimationTrack track, engine::Routine routine) {
    auto found = animationCoroutines.find(track);
    if (found != animationCoroutines.end()) {
        StopRoutine(found->second);
        animationCoroutines.erase(found);
    }
    // Every play routine waits before it can finish, so the handle is recorded in time.
    animationCoroutines[track] = StartRoutine(std::move(routine));
}

void Animal::FinishTrack(AnimationTrack track, engine::RoutineHandle, const Callback& onComplete) {
    // Forgotten before the callback, so a play started from it is not stopped with this one.
    animationCoroutines.erase(track);
    if (onComplete) onComplete();
}

void Animal::PlayAnimation(const std::string& name, bool loop, AnimationTrack track, Callback onComplete,
                           std::function<void(float)> onProgress) {
    StartTrackRoutine(track, PlayRoutine(name, loop, track, std::move(onComplete), std::move(onProgress)));
}

// Strings and callbacks are taken by value because the routine outlives the call that started it.
// Completion comes after one pass of the animation even when loop is true; the animation itself
// then keeps looping. With a length of 0.5 s and frames of 0.2 s, progress reads 0.4, 0.8 and then
// 1 on the third frame.
engine::Routine Animal::PlayRoutine(std::string name, bool loop, AnimationTrack track, Callback onComplete,
                                    std::function<void(float)> onProgress) {
    auto entry = spineAnimationsController ? spineAnimationsController->SetAnimation(name, static_cast<int>(track), loop)
                                           : nullptr;
    // Without an entry the length is 0: the loop is skipped, and progress 1 and the completion
    // follow on the next frame.
    const float end = entry ? entry->animationEnd : 0;
    float elapsed = 0;
    co_await engine::NextFrame{};
    while (end > 0) {
        elapsed += engine::Time::deltaTime();
        if (elapsed >= end) break;
        if (onProgress) onProgress(elapsed / end);
        co_await engine::NextFrame{};
    }
    if (onProgress) onProgress(1);
    FinishTrack(track, 0, onComplete);
}

// Uses the normal play routine without a completion and hangs the listeners on the track entry
// instead, so they last as long as the entry and not just for the first pass.
void Animal::PlayLoopWithListeners(const std::string& name, AnimationTrack track, Callback onLoop, Callback onLeave) {
    PlayAnimation(name, true, track, nullptr);
    engine::SkeletonAnimation* skeleton = skeletonAnimation();
    engine::AnimationState* state = skeleton ? skeleton->state() : nullptr;
    std::shared_ptr<engine::TrackEntry> entry = state ? state->GetCurrent(static_cast<int>(track)) : nullptr;
    // If the animation did not take the track, there is nothing to listen to and neither callback
    // will ever run.
    if (!entry || entry->animationName() != name) return;
    // Shared by the listeners, because interrupt and end can both fire for one entry; the flag
    // lets onLeave run once and silences onLoop afterwards.
    auto left = std::make_shared<bool>(false);
    auto leave = [left, onLeave](engine::TrackEntry&) {
        if (*left) return;
        *left = true;
        if (onLeave) onLeave();
    };
    entry->complete.Add([left, onLoop](engine::TrackEntry& loop) {
        // An entry that is already blending into its successor may still complete a loop; that one
        // is not reported.
        if (!*left && !loop.mixingTo() && onLoop) onLoop();
    });
    entry->interrupt.Add(leave);
    entry->end.Add(leave);
}

void Animal::PlayAnimationFor(const std::string& name, int time, AnimationTrack track, Callback onComplete) {
    StartTrackRoutine(track, PlayForRoutine(name, time, track, std::move(onComplete)));
}

// The wait depends on the given time alone, not on the animation's length, so the callback may
// come in the middle of a loop. Nothing here stops the animation afterwards.
engine::Routine Animal::PlayForRoutine(std::string name, int time, AnimationTrack track, Callback onComplete) {
    if (spineAnimationsController) spineAnimationsController->SetAnimation(name, static_cast<int>(track), true);
    co_await engine::WaitSeconds{static_cast<float>(time)};
    FinishTrack(track, 0, onComplete);
}

void Animal::PlayLoopAnimation(const std::string& name, int loopCount, AnimationTrack track, Callback onComplete) {
    StartTrackRoutine(track, LoopRoutine(name, loopCount, track, std::move(onComplete)));
}

// Each round sets the animation again without looping and waits for its full length. A loopCount
// of 3 gives three rounds; 0 or less still gives one, as the count is tested after playing.
engine::Routine Animal::LoopRoutine(std::string name, int loopCount, AnimationTrack track, Callback onComplete) {
    int played = 0;
    do {
        auto entry = spineAnimationsController ? spineAnimationsController->SetAnimation(name, static_cast<int>(track), false)
                                               : nullptr;
        ++played;
        co_await engine::WaitSeconds{entry ? entry->animationEnd : 0};
    } while (played < loopCount);
    FinishTrack(track, 0, onComplete);
}

// This play is not recorded in animationCoroutines, so a routine already running on the track is
// not stopped and still calls back when its time is up.
std::shared_ptr<ISpineAnimationsController> Animal::PlayAnimationUntil(const std::string& name, AnimationTrack track) {
    auto wrapper = std::make_shared<SpineAnimationsController>(skeletonAnimation());
    wrapper->SetAnimation(name, static_cast<int>(track), true);
    return wrapper;
}

// By default a creature is ready at once and the callback runs inside the call.
void Animal::GetReadyForStoryTime(EmptyAction*, Callback onComplete) {
    if (onComplete) onComplete();
}

// The cleanup precedes the callback, so whatever the callback starts, such as a new attachment or
// face animation, is not undone by it.
void Animal::EndStoryTime() {
    ActivateShadow(true);
    StopFollowWithEyes();
    if (spineAnimationsController) spineAnimationsController->ResetTrack(static_cast<int>(AnimationTrack::TrackFace));
    DeactivateAllAttachments();
    // Eggs keep this default, so the story's end callback must run here too or it never would.
    RunStoryTimeEndCallback();
}

void Animal::AddOnStoryTimeEndCallback(Callback callback) { storyTimeEndCallback = std::move(callback); }

// The member is emptied before the call, which lets the callback register a new one for the next
// story without losing it. The explicit nullptr is needed because a moved-from std::function has
// an unspecified value.
void Animal::RunStoryTimeEndCallback() {
    Callback callback = std::move(storyTimeEndCallback);
    storyTimeEndCallback = nullptr;
    if (callback) callback();
}

void Animal::SwapSkin(const std::string& skin) {
    if (skinController) skinController->SwapActiveSkin(skin);
}

void Animal::ActivateAttachment(const AttachmentData& data) {
    if (skinController) skinController->ActivateSlotSkin(data);
}

void Animal::DeactivateAttachment(const AttachmentData& data) {
    if (skinController) skinController->DeactivateSlotSkin(data);
}

void Animal::DeactivateAllAttachments() {
    if (skinController) skinController->DeactivateAllSlotSkins();
}

// Without a dialog controller the line counts as finished immediately, so a sequence waiting on it
// does not stall. The bubble methods follow the same rule.
void Animal::PlayDialog(const DialogItem& item, Direction dir, float duration, Callback onComplete) {
    if (dialogController)
        dialogController->ParticipateInDialog(item, dir, duration, std::move(onComplete));
    else if (onComplete)
        onComplete();
}

bool Animal::IsBubbleShowing() const { return dialogController && dialogController->IsBubbleShowing; }

void Animal::ShowBubble(EmoticonItem item, float time, Callback onActionComplete) {
    if (dialogController)
        dialogController->ShowBubble(std::move(item), time, std::move(onActionComplete), 0);
    else if (onActionComplete)
        onActionComplete();
}

void Animal::HideBubble(bool instant, Callback callback) {
    if (dialogController)
        dialogController->End(instant, std::move(callback));
    else if (callback)
        callback();
}

void Animal::StartFollowWithEyes(engine::Transform* target) {
    if (eyeFollowCoroutine) StopRoutine(eyeFollowCoroutine);
    eyeFollowCoroutine = StartRoutine(EyeFollowRoutine(target));
}

// Holds a Ref and not a raw pointer, so a target destroyed between frames is noticed before its
// position is read. A null target ends the routine on the next frame.
engine::Routine Animal::EyeFollowRoutine(engine::Ref<engine::Transform> target) {
    while (true) {
        co_await engine::NextFrame{};
        if (!target) break;
        if (eyeController) eyeController->LookAt(target->position());
    }
    // Let go without stopping this very routine, which ends here.
    eyeFollowCoroutine = 0;
    if (eyeController) eyeController->End(true, nullptr);
}

// The eyes are released even when no routine was running, which also ends a look started by
// LookAtWithEyes.
void Animal::StopFollowWithEyes() {
    if (eyeFollowCoroutine) StopRoutine(eyeFollowCoroutine);
    eyeFollowCoroutine = 0;
    if (eyeController) eyeController->End(true, nullptr);
}

void Animal::LookAtWithEyes(engine::Vec3 point, bool enable) {
    if (!eyeController) return;
    if (enable)
        eyeController->LookAt(point);
    else
        eyeController->End(true, nullptr);
}

void Animal::ActivateShadow(bool state) {
    if (engine::GameObject* shadow = spawnedShadow.get()) shadow->SetActive(state);
}

// Spreads roughly 100 points over the active time. With an active time of 400, an interval of 10
// and r = 1.1 there are 40 steps, and 110 / 40 = 2.75 becomes 3. Rounding up keeps the value at 1
// or more, so a need always moves. With an active time of 5 and the same interval the division
// gives 0, the step count is raised to 1, and one step carries the whole r × 100.
void Animal::CalculateChangeValue() {
    const float r = engine::Random::Range(0.8f, 1.2f);
    const int active = AnimalManager::Instance ? AnimalManager::Instance->animalParameters.GetActiveTime(animalKey)
                                               : AnimalParameters().GetActiveTime(animalKey);
    // At least 1, so an interval longer than the active time cannot divide by zero.
    const int steps = std::max(1, active / std::max(1, needUpdateInterval));
    // Single precision, so r = 0.8 gives exactly 80 and not 80.000001 rounded up.
    changeValue = static_cast<int>(std::ceil(r * 100.0f / static_cast<float>(steps)));
}

/*
 * Turns current and target speed into body-track animation. UpdateMovementAnimation either hands
 * over to PlayExtras for one-shot stop, turn and start animations, or picks a loop by speed band
 * and scales its playback. isPlayingExtraAnimations blocks new choices until the last one-shot
 * ends. Separately, skeleton events drive footstep sounds and the step and slide callbacks,
 * through a listener that Init adds and OnDestroy removes.
 */
#include "creatures/animation/WalkController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/common/DestroySelf.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "engine/audio/AudioMixer.h"

void WalkController::Init() {
    BaseAnimationController::Init();
    const int body = static_cast<int>(AnimationTrack::TrackBody);
    AddRefs(stays, stayRefs, body);
    AddRefs(walkRights, walkRightRefs, body);
    AddRefs(walkLefts, walkLeftRefs, body);
    AddRefs(runRights, runRightRefs, body);
    AddRefs(runLefts, runLeftRefs, body);
    AddRefs(stopRights, stopRightRefs, body);
    AddRefs(stopLefts, stopLeftRefs, body);
    AddRefs(startRights, startRightRefs, body);
    AddRefs(startLefts, startLeftRefs, body);
    AddRefs(turnRights, turnRightRefs, body);
    AddRefs(turnLefts, turnLeftRefs, body);
    if (controller) {
        // Init can run more than once; without this a step event would be handled twice.
        if (listenerToken_) controller->RemoveListener(listenerToken_);
        listenerToken_ = controller->AddListener(
            [ref = engine::Ref<WalkController>(this)](engine::TrackEntry& entry, const engine::SkeletonEvent& event) {
                if (ref) ref->OnSkeletonEvent(entry, event);
            });
    }
}

void WalkController::Init(std::function<void()> step, std::function<void()> slide, bool bird) {
    // Callbacks and the bird flag are set before Init subscribes to the events that use them.
    onStep = std::move(step);
    onSlide = std::move(slide);
    isBird = bird;
    Init();
}

void WalkController::OnDestroy() {
    if (controller && listenerToken_) controller->RemoveListener(listenerToken_);
}

int WalkController::MovementIndex(float v) const {
    const float half = runSpeed / 2;
    if (v > 0) return v < half ? 1 : 2;
    if (v < 0) return v > -half ? -1 : -2;
    return 0;
}

WeightedAnimList& WalkController::ListOf(int index) {
    switch (index) {
        case 1: return walkRights;
        case 2: return runRights;
        case -1: return walkLefts;
        case -2: return runLefts;
        default: return stays;
    }
}

void WalkController::UpdateMovementAnimation(float target, float cur) {
    if (!controller) return;
    const float half = runSpeed / 2;
    const bool stop = std::fabs(cur) > half && std::fabs(cur - target) > stopSpeed;
    // Only opposite signs count as a turn; starting from or slowing to zero does not.
    const bool turn = (target < 0 && 0 < cur) || (cur < 0 && 0 < target);
    const bool setOff = std::fabs(target) >= runSpeed && std::fabs(cur - target) > startSpeed;
    if ((stop || turn || setOff) && !isPlayingExtraAnimations) {
        PlayExtras(target, cur, stop, turn, setOff);
        return;
    }
    const int index = MovementIndex(cur);
    // Set only when the band changes, otherwise the loop would restart at every update.
    if (index != previousIndex && !isPlayingExtraAnimations) {
        previousIndex = index;
        trackEntry = controller->SetAnimation(ListOf(index).Anim(-1), true);
    }
    if (trackEntry) {
        const float speed = std::fabs(cur);
        // The scale climbs once per band. With runSpeed 4, speed 1 gives 0.5 and 2 gives 1 in the
        // walk, then 3 gives 0.5 and 4 gives 1 in the run. The result is held between minTimeScale
        // and 1. runSpeed must not be zero, as half is the divisor.
        const float s = speed <= half ? speed / half : (speed - half) / half;
        trackEntry->timeScale = std::min(1.0f, std::max(minTimeScale, s));
    }
}

// Plays the chosen extras in a fixed order: stop, turn, set off. If all three apply while moving
// right with a target to the left, that is stopRights, turnRights, then startLefts.
void WalkController::PlayExtras(float target, float cur, bool stop, bool turn, bool setOff) {
    std::shared_ptr<engine::TrackEntry> last;
    bool first = true;
    auto play = [&](const SpineAni& anim) {
        // The first extra replaces the running loop; the others queue behind it.
        last = first ? controller->SetAnimation(anim, false) : controller->AddToPlaySequence(anim, false, 0);
        first = false;
    };
    if (stop) {
        play((cur >= 0 ? stopRights : stopLefts).Anim(-1));
        if (dustPuffTemplate && last) {
            engine::GameObject* puff = engine::Instantiate(*dustPuffTemplate, transform());
            activeParticles = puff;
            // Stop is played first, so last is still the stop animation here and its duration is
            // the one passed on.
            puff->AddComponent<DestroySelf>()->Init(last->animation().duration);
        }
    }
    if (turn) play((cur >= 0 ? turnRights : turnLefts).Anim(-1));
    if (setOff) play((target < 0 ? startLefts : startRights).Anim(-1));
    // Matches no movement index, so the first update after the extras sets a loop again even if
    // the band is the same.
    previousIndex = INT_MIN;
    isPlayingExtraAnimations = true;
    trackEntry = last;
    if (!last) {
        // No entry means no event to clear the flag, so it is dropped here or the walk would stay
        // blocked.
        isPlayingExtraAnimations = false;
        return;
    }
    last->timeScale = 1;
    // Cleared when the last extra completes or is dropped, so a replaced queue never leaves the
    // walk stuck in its extras.
    auto done = [ref = engine::Ref<WalkController>(this)](engine::TrackEntry& e) {
        // The entry is compared because a late event from an older queue must not end extras that
        // began after it.
        if (ref && ref->trackEntry.get() == &e) ref->isPlayingExtraAnimations = false;
    };
    last->complete.Add(done);
    last->dispose.Add(done);
}

void WalkController::OnSkeletonEvent(engine::TrackEntry&, const engine::SkeletonEvent& event) {
    if (event.name == "slide") {
        if (onSlide) onSlide();
        return;
    }
    // A bird answers only to "birdstep" and other creatures only to "step".
    if (event.name != (isBird ? "birdstep" : "step")) return;
    if (playFootStepSounds && !footStepSounds.empty()) {
        // Stays null when there is no sound manager or mixer, and the sound is then played without
        // a chosen group.
        SoundManager::MixerGroup group = nullptr;
        if (SoundManager::Instance) {
            const bool story = storytime::IsPlaying();
            const auto& mixer = story ? SoundManager::Instance->storyTimeMixer : SoundManager::Instance->mainMixer;
            if (mixer) group = mixer->FindGroup("SFX");
        }
        if (SoundObject* sound = SoundManager::PlayRandom(transform(), footStepSounds, false, group)) {
            sound->SetPitch(engine::Random::Range(0.87f, 1.13f));
            sound->SetVolume(engine::Random::Range(0.9f, 1.1f));
            stepSound = sound;
        }
    }
    // Runs for each matching step event, even when footstep sounds are off or none are set.
    if (onStep) onStep();
}

// Both kinds of end finish at once, so the flag is ignored and the callback runs before this
// returns.
void WalkController::End(bool, std::function<void()> callback) {
    if (engine::GameObject* puff = activeParticles.get()) {
        // Detached with its world position kept, so the remaining dust no longer moves with the
        // creature.
        puff->transform()->SetParent(nullptr, true);
        if (auto* particles = puff->GetComponent<engine::ParticleSystem>()) particles->Stop(false);
    }
    activeParticles.reset();
    previousIndex = INT_MIN;
    isPlayingExtraAnimations = false;
    if (callback) callback();
}

/*
 * Runs the intro and the background load side by side and joins them at the end. LoadRoutine turns
 * the load's progress into progressValue, Update moves the bar towards it, and the animation's
 * events start the sound, show the bar and switch to the loop. The new scene is activated only
 * when the loop is playing and the bar has reported done. That report is subscribed to in the
 * "loader" event, so the skeleton has to fire this event for the scene to appear.
 */
#include "foundation/scene/Loader.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/core/Time.h"
#include "foundation/scene/ProgressBar.h"
#include "platform/Log.h"

void Loader::Awake() {
    if (progressBar) {
        // Called by hand so that the bar finds its image and text and shows its first value before
        // the holder is hidden.
        progressBar->Update();
        progressBar->SetValue(progressValue);
    }
    if (progressBarHolder) progressBarHolder->SetActive(false);
    StartRoutine(LoadRoutine());
}

engine::Routine Loader::LoadRoutine() {
    co_await engine::NextFrame{};
    asyncOperation = LoadNextScene(sceneToLoad);
    if (!asyncOperation) co_return;  // logged by the scene manager; the scene list has no start screen
    asyncOperation->allowSceneActivation = false;
    // A load held for activation stops at 0.9, which counts as fully loaded.
    while (!asyncOperation->isDone()) {
        float progress = asyncOperation->progress();
        // Rescales the held range to the full bar: a progress of 0.45 gives 0.5, and 0.9 gives 1.
        progressValue = engine::Mathf::Clamp01(progress / 0.9f);
        // Resetting the timer every frame keeps the bar's steps small while loading; once the load
        // is held, the timer grows and the bar catches up.
        if (progress < 0.9f) timer = 0;
        else progressValue = 1;
        co_await engine::NextFrame{};
    }
}

std::shared_ptr<engine::AsyncOperation> Loader::LoadNextScene(const std::string& sceneName) {
    if (!sceneName.empty()) {
        if (engine::SceneList::IndexOf(sceneName) >= 0) return engine::SceneManager::LoadSceneAsync(sceneName);
        platform::Log::Error("Loader: the scene to load \"" + sceneName +
                             "\" is not in the scene list; loading the start scene instead");
    }
    return engine::SceneManager::LoadSceneAsync(1);
}

void Loader::Start() {
    engine::AnimationState* state = spine_animation ? spine_animation->state() : nullptr;
    if (!state) {
        platform::Log::Error("Loader: the intro animation has no skeleton; the start screen is shown without it");
        return;
    }
    // The token is kept so that OnAnimationComplete can remove this handler again.
    completeToken_ = state->complete.Add(this, [this](engine::TrackEntry& entry) { OnAnimationComplete(entry); });
    state->event.Add(
        this, [this](engine::TrackEntry& entry, const engine::SkeletonEvent& event) { OnAnimationEvent(entry, event); });
}

void Loader::OnAnimationEvent(engine::TrackEntry&, const engine::SkeletonEvent& event) {
    if (event.name == SPINE_EVENT_SOUND) {
        if (audioPlayer && intro) {
            audioPlayer->SetClip(intro);
            audioPlayer->Play();
        }
    } else if (event.name == SPINE_EVENT_LOADER) {
        if (progressBarHolder) progressBarHolder->SetActive(true);
        if (progressBar) {
            progressBar->SetValue(progressValue);
            progressBar->OnChange([](float) {});
            progressBar->OnDone([this] { scene_loaded = true; });
        }
    }
}

void Loader::OnAnimationComplete(engine::TrackEntry&) {
    if (loopStarted_ || !spine_animation) return;
    loopStarted_ = true;
    engine::AnimationState* state = spine_animation->state();
    state->SetAnimation(0, loop_animation, true);
    // The loop completes on each pass too, so the handler goes once the switch is made;
    // loopStarted_ guards against a second switch.
    state->complete.Remove(completeToken_);
    completeToken_ = 0;
}

void Loader::Update() {
    if (spine_animation && spine_animation->valid() && spine_animation->AnimationName() == loop_animation &&
        scene_loaded && asyncOperation)
        asyncOperation->allowSceneActivation = true;
    if (!asyncOperation) return;
    timer += engine::Time::deltaTime();
    // Blends from the bar's current value, not from a fixed start: at 0.5 with target 1 and timer
    // 0.1 it moves to 0.55.
    if (progressBar) progressBar->SetValue(engine::Mathf::Lerp(progressBar->Value(), progressValue, timer));
}

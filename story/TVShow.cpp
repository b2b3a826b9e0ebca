/*
 * Runs the TV slide show as one routine: Show starts it, Hide stops it, and a non-zero `routine_`
 * means it is running. The base renderer holds the current picture while the overlay fades the
 * next one in above it.
 */
#include "story/TVShow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/Log.h"

void TVShow::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    // 0.5 frames per second gives 2 seconds; a rate of zero or less falls back to 1 second.
    step_ = framesPerSecond > 0 ? 1 / framesPerSecond : 1;
    isShowing = false;
    SetRenderersActive(false);
}

void TVShow::Start() {
    // A show may have begun before Start, and its renderers must stay on.
    if (!routine_) SetRenderersActive(false);
}

void TVShow::OnDestroy() {
    // A destroyed duplicate must not clear the real instance.
    if (Instance.get() == this) Instance.reset();
}

void TVShow::SetRenderersActive(bool active) {
    for (const engine::Ref<engine::SpriteRenderer>& renderer : {rend, fadeRend})
        if (renderer) renderer->gameObject()->SetActive(active);
}

void TVShow::Show() {
    if (routine_) return;
    // The routine reads frames[0] and divides by the frame count, so it needs at least one frame.
    if (frames.empty()) {
        platform::Log::Warning("TVShow: the TV has no frames to show");
        return;
    }
    // Frames set after creation change the pace too.
    step_ = framesPerSecond > 0 ? 1 / framesPerSecond : 1;
    routine_ = StartRoutine(ShowRoutine());
}

void TVShow::Hide() {
    isShowing = false;
    if (routine_) StopRoutine(routine_);
    // Cleared so that a later Show can start again.
    routine_ = 0;
    SetRenderersActive(false);
}

engine::Routine TVShow::ShowRoutine() {
    isShowing = true;
    SetRenderersActive(true);
    if (fadeRend) fadeRend->SetColor({1, 1, 1, 0});
    currentIndex = 0;
    if (rend) rend->SetSprite(frames[0]);
    while (isShowing) {
        co_await engine::WaitSeconds{step_};
        // Wraps to the first frame after the last: with 3 frames, 2 becomes 0.
        currentIndex = (currentIndex + 1) % static_cast<int>(frames.size());
        const std::shared_ptr<engine::Sprite> next = frames[static_cast<std::size_t>(currentIndex)];
        if (fadeRend) fadeRend->SetSprite(next);
        // The fade comes on top of the wait, so the defaults change pictures about every 2.5
        // seconds. A zero `fadeTime` skips the loop and its division.
        for (float elapsed = 0; elapsed < fadeTime; elapsed += engine::Time::deltaTime()) {
            if (fadeRend) fadeRend->SetColor({1, 1, 1, std::clamp(elapsed / fadeTime, 0.0f, 1.0f)});
            co_await engine::NextFrame{};
        }
        // No wait separates these two steps, so the old picture does not flash through.
        if (fadeRend) fadeRend->SetColor({1, 1, 1, 0});
        if (rend) rend->SetSprite(next);
    }
}

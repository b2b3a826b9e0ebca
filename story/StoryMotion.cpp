/*
 * Runs timed moves as coroutines that advance once per frame by the game's delta time. Each checks
 * the transform again after every wait, since it may be destroyed in between, and returns without
 * calling Finish if it is gone. When the time is up, the move sets its end values and then reports
 * through Finish. The progress value is elapsed time over total time, before any curve is applied.
 */
#include "story/StoryMotion.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The eased value is held to 0..1, so a curve that overshoots to 1.2 stops at the target instead
// of passing it. Euler angles are blended as plain numbers: from 350 to 10, halfway is 180, not 0.
engine::Vec3 Along(engine::Vec3 start, engine::Vec3 target, float eased) {
    const float t = std::clamp(eased, 0.0f, 1.0f);
    return start + (target - start) * t;
}

// Progress reaches exactly 1 before the completion runs; either callback may be empty.
void Finish(const StoryMotion::Progress& onProgress, const StoryMotion::Callback& onComplete) {
    if (onProgress) onProgress(1);
    if (onComplete) onComplete();
}

}  // namespace

engine::Vec3 StoryMotion::Read(const engine::Transform& transform, Channel channel) {
    switch (channel) {
        case Channel::Position: return transform.position();
        case Channel::Scale: return transform.localScale();
        case Channel::Rotation: return transform.rotation().eulerAngles();
    }
    return {};
}

void StoryMotion::Apply(engine::Transform& transform, Channel channel, engine::Vec3 value) {
    switch (channel) {
        case Channel::Position: transform.SetPosition(value); break;
        case Channel::Scale: transform.SetLocalScale(value); break;
        case Channel::Rotation: transform.SetRotation(engine::Quat::Euler(value)); break;
    }
}

engine::Routine StoryMotion::Change(engine::Ref<engine::Transform> transform, Channel channel, engine::Vec3 start,
                                    engine::Vec3 target, engine::AnimationCurve curve, float time, Callback onComplete,
                                    Progress onProgress) {
    if (time <= 0) {
        // Even an instant move waits a frame, so its completion comes after that wait and the
        // transform must be checked again.
        co_await engine::NextFrame{};
        if (!transform) co_return;
        Apply(*transform, channel, target);
        Finish(onProgress, onComplete);
        co_return;
    }
    if (!transform) co_return;
    Apply(*transform, channel, start);
    for (float elapsed = 0;; co_await engine::NextFrame{}) {
        if (!transform) co_return;
        elapsed += engine::Time::deltaTime();
        // The last step can pass 1: with a time of 0.5 and frames of 0.2, listeners get 0.4, 0.8
        // and 1.2, then 1 from Finish.
        if (onProgress) onProgress(elapsed / time);
        Apply(*transform, channel, Along(start, target, curve.Evaluate(elapsed / time)));
        if (elapsed >= time) break;
    }
    // Lands on the target even when the curve does not end at 1.
    Apply(*transform, channel, target);
    Finish(onProgress, onComplete);
}

engine::Routine StoryMotion::Animate(engine::Ref<engine::Transform> transform, engine::Vec3 position,
                                     engine::Vec3 rotation, engine::Vec3 scale, engine::AnimationCurve posCurve,
                                     engine::AnimationCurve rotCurve, engine::AnimationCurve scaleCurve, float time,
                                     Callback onComplete, Progress onProgress) {
    // `from` holds position, rotation and scale in that order. Capturing by reference works across
    // the waits because the parameters live in the coroutine's frame.
    auto setAll = [&](float p, float r, float s, const engine::Vec3 (&from)[3]) {
        Apply(*transform, Channel::Position, Along(from[0], position, p));
        Apply(*transform, Channel::Rotation, Along(from[1], rotation, r));
        Apply(*transform, Channel::Scale, Along(from[2], scale, s));
    };
    if (time <= 0) {
        co_await engine::NextFrame{};
        if (!transform) co_return;
        // Starting from the targets themselves makes every blend give the target.
        const engine::Vec3 none[3] = {position, rotation, scale};
        setAll(1, 1, 1, none);
        Finish(onProgress, onComplete);
        co_return;
    }
    if (!transform) co_return;
    // Read once before the loop, because each step overwrites the transform and must still blend
    // from the original values.
    const engine::Vec3 from[3] = {Read(*transform, Channel::Position), Read(*transform, Channel::Rotation),
                                  Read(*transform, Channel::Scale)};
    for (float elapsed = 0;; co_await engine::NextFrame{}) {
        if (!transform) co_return;
        elapsed += engine::Time::deltaTime();
        const float t = elapsed / time;
        if (onProgress) onProgress(t);
        setAll(posCurve.Evaluate(t), rotCurve.Evaluate(t), scaleCurve.Evaluate(t), from);
        if (elapsed >= time) break;
    }
    setAll(1, 1, 1, from);
    Finish(onProgress, onComplete);
}

// Adds 4 * height * t * (1 - t) to the straight line between the ends: nothing at t = 0 and 1,
// 0.75 of `height` at 0.25 and the full `height` at 0.5. Past t = 1 the term turns negative, and
// the final SetPosition replaces that last step.
engine::Routine StoryMotion::Parabola(engine::Ref<engine::Transform> transform, engine::Vec3 target, float height,
                                      float time, Callback onComplete, Progress onProgress) {
    if (time <= 0) {
        co_await engine::NextFrame{};
        if (!transform) co_return;
        transform->SetPosition(target);
        Finish(onProgress, onComplete);
        co_return;
    }
    if (!transform) co_return;
    const engine::Vec3 start = transform->position();
    for (float elapsed = 0;; co_await engine::NextFrame{}) {
        if (!transform) co_return;
        elapsed += engine::Time::deltaTime();
        const float t = elapsed / time;
        // The arc uses t unclamped; the straight part stops at the target.
        transform->SetPosition({Lerp(start.x, target.x, t), Lerp(start.y, target.y, t) + 4 * height * t * (1 - t),
                                Lerp(start.z, target.z, t)});
        if (onProgress) onProgress(t);
        if (elapsed >= time) break;
    }
    transform->SetPosition(target);
    Finish(onProgress, onComplete);
}

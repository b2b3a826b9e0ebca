#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/curve/AnimationCurve.h"

namespace engine {
class Transform;
}

/// The timed moves a story's units ask for, as routines on scaled game time: a transform's world
/// position, local scale or Euler angles along a curve, all three at once, or a parabola. A move
/// whose transform is destroyed ends silently, without its completion.
class StoryMotion {
public:
    using Callback = std::function<void()>;
    using Progress = std::function<void(float)>;
    enum class Channel { Position, Scale, Rotation };

    /// start → target along `curve` over `time`; a time not above 0 sets the target after one frame.
    static engine::Routine Change(engine::Ref<engine::Transform> transform, Channel channel, engine::Vec3 start,
                                  engine::Vec3 target, engine::AnimationCurve curve, float time, Callback onComplete,
                                  Progress onProgress);
    /// From the current position, Euler angles and local scale to the three targets at once.
    static engine::Routine Animate(engine::Ref<engine::Transform> transform, engine::Vec3 position, engine::Vec3 rotation,
                                   engine::Vec3 scale, engine::AnimationCurve posCurve, engine::AnimationCurve rotCurve,
                                   engine::AnimationCurve scaleCurve, float time, Callback onComplete,
                                   Progress onProgress);
    /// From the current position to `target` over an arc `height` high at its middle.
    static engine::Routine Parabola(engine::Ref<engine::Transform> transform, engine::Vec3 target, float height,
                                    float time, Callback onComplete, Progress onProgress);

    static engine::Vec3 Read(const engine::Transform& transform, Channel channel);
    static void Apply(engine::Transform& transform, Channel channel, engine::Vec3 value);
};

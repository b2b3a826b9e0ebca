#pragma once

namespace engine {

class AnimationCurve;

/// Easing shapes for tweens (Robert Penner's formulas; the back eases overshoot by 1.70158).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutQuart,
    InExpo,
    OutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    OutElastic,
    OutBounce,
    /// Shaped by an AnimationCurve (TweenDef::easeCurve); linear where no curve is given.
    Curve,
};

/// The eased value of progress `t` (clamped to 0..1). Every ease maps 0 to 0 and 1 to 1; the
/// back and elastic eases leave 0..1 on the way.
float EaseValue(Ease ease, float t);

/// A curve-driven ease: the curve's value at progress `t` (clamped to 0..1); linear for a curve
/// without keys.
float EaseValue(const AnimationCurve& curve, float t);

}  // namespace engine

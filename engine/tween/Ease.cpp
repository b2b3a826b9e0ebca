/*
 * Turns tween progress from 0 to 1 into an eased value, either by a named formula or by an
 * animation curve. Both public overloads first bring the input into 0..1, with NaN counting as 0.
 * The formula overload returns the two ends itself and hands only values strictly between them to
 * Evaluate, whereas the curve overload takes its ends from the curve.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/curve/AnimationCurve.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;
// One more than kBack, so that the back eases meet their ends: InBack at 1 is kBackCubic - kBack =
// 1, and OutBack at 0 is 1 - kBackCubic + kBack = 0.
constexpr double kBackCubic = kBack + 1.0;

// Four parabolas that meet at height 1. With n = d * d, the first reaches 1 at t = 1 / d; the
// second, centred on 1.5 / d, starts there at 0.25 + 0.75 = 1.
double Bounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Computed in double so the table of standard values holds to float precision.
double Evaluate(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear:
        case Ease::Curve: return t;
        case Ease::InSine: return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine: return std::sin(t * kPi / 2.0);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InOutQuad: return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0 - std::pow(1.0 - t, 3.0);
        case Ease::InOutCubic: return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
        case Ease::OutQuart: return 1.0 - std::pow(1.0 - t, 4.0);
        case Ease::InExpo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo: return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2.0)) + 1.0) / 2.0;
        case Ease::InBack: return kBackCubic * t * t * t - kBack * t * t;
        case Ease::OutBack: return 1.0 + kBackCubic * std::pow(t - 1.0, 3.0) + kBack * std::pow(t - 1.0, 2.0);
        case Ease::OutElastic:
            if (t <= 0.0) return 0.0;
            if (t >= 1.0) return 1.0;
            // At 1 this formula alone gives about 1.0005, hence the fixed result above.
            return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * (2.0 * kPi / 3.0)) + 1.0;
        case Ease::OutBounce: return Bounce(t);
    }
    return t;
}

double Clamp01(float t) {
    if (!(t > 0.0f)) return 0.0;  // also NaN
    return t >= 1.0f ? 1.0 : static_cast<double>(t);
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are exact, so a finished tween sits precisely on its end value.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(Evaluate(ease, t));
}

// Unlike the named eases, the ends are not pinned: what the curve gives at 1 is where the tween
// finishes.
float EaseValue(const AnimationCurve& curve, float t) {
    float clamped = static_cast<float>(Clamp01(t));
    return curve.length() == 0 ? clamped : curve.Evaluate(clamped);
}

}  // namespace engine

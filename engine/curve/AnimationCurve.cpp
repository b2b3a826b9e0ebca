/*
 * Stores keys in strict time order and blends between the two around the requested time. The
 * constructors and factories insert through AddKey, which refuses non-finite and duplicate times;
 * Evaluate relies on this for its binary search and for a span above zero.
 */
#include "engine/curve/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/Log.h"

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve curve;
    if (t0 == t1) {
        platform::Log::Error(fmt::format(
            "AnimationCurve::Linear needs two different times; got {} twice, so the curve holds the end value.", t0));
        curve.AddKey(t1, v1);
        return curve;
    }
    // With this slope at both ends the cubic becomes a straight line. From (0, 0) to (2, 10) the
    // slope is 5, and at time 1 the terms are 1.25 + 5 - 1.25 = 5.
    float slope = (v1 - v0) / (t1 - t0);
    curve.AddKey({t0, v0, slope, slope});
    curve.AddKey({t1, v1, slope, slope});
    return curve;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve curve;
    if (t0 == t1) {
        platform::Log::Error(fmt::format(
            "AnimationCurve::EaseInOut needs two different times; got {} twice, so the curve holds the end value.",
            t0));
        curve.AddKey(t1, v1);
        return curve;
    }
    // Flat tangents leave just the weight 3s² - 2s³: from (0, 0) to (1, 10), time 0.25 gives
    // 0.15625 * 10 = 1.5625.
    curve.AddKey(t0, v0);
    curve.AddKey(t1, v1);
    return curve;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    AnimationCurve curve;
    curve.AddKey(t0, value);
    // Equal times need one key; AddKey would log and refuse the second.
    if (t1 != t0) curve.AddKey(t1, value);
    return curve;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Infinite tangents pass on purpose, since Evaluate reads them as steps. A NaN time would
    // break the sort order.
    if (!std::isfinite(key.time) || !std::isfinite(key.value) || std::isnan(key.inTangent) ||
        std::isnan(key.outTangent)) {
        platform::Log::Error(fmt::format("AnimationCurve::AddKey skipped a key with time {} and value {}: time and "
                                         "value must be finite numbers and tangents must not be NaN.",
                                         key.time, key.value));
        return -1;
    }
    // Finds the first key not earlier than the new one, which is both the insertion point and the
    // one place a key with the same time can be.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (at != keys_.end() && at->time == key.time) {
        platform::Log::Error(fmt::format(
            "AnimationCurve::AddKey skipped a second key at time {}; remove the old key first to replace it.",
            key.time));
        return -1;
    }
    auto inserted = keys_.insert(at, key);  // may reallocate: read begin() after
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        platform::Log::Error(fmt::format("AnimationCurve::RemoveKey: no key at index {} (the curve has {} keys).",
                                         index, length()));
        return;
    }
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (!(time > first.time)) return first.value;  // also NaN
    if (time >= last.time) return last.value;

    // The time now lies strictly inside the key range, so both `next` and the key before it exist.
    // A time exactly on a key makes that key k0: with keys at 0, 1 and 2, time 1 picks 1 and 2,
    // and s is 0.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    double span = static_cast<double>(k1.time) - k0.time;
    double m0 = k0.outTangent * span;
    double m1 = k1.inTangent * span;
    // An infinite tangent on either side of the stretch makes it a step. The products are doubles,
    // so finite float tangents cannot overflow into this case.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;

    double s = (time - k0.time) / span;
    double s2 = s * s, s3 = s2 * s;
    double value = (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * k1.value +
                   (s3 - s2) * m1;
    return static_cast<float>(value);
}

}  // namespace engine

#pragma once
#include <initializer_list>
#include <vector>

namespace engine {

/// One key of an AnimationCurve. Tangents are slopes (value per unit of time); an infinite
/// tangent holds the key's value until the next key (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// A keyframed curve evaluated by cubic Hermite interpolation between neighbouring keys.
/// Keys are kept sorted by time whatever order they are added in. Values are not clamped
/// (a curve may overshoot); before the first key and after the last the end values hold.
class AnimationCurve {
public:
    /// A curve without keys; evaluates to 0.
    AnimationCurve() = default;
    /// Adds each key in turn (sorted; bad keys are logged and skipped).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    /// Straight line from (t0, v0) to (t1, v1), holding the end values outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Smooth start and stop from (t0, v0) to (t1, v1): zero tangents, 3s² − 2s³ between.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// `value` from t0 to t1 (and everywhere else).
    static AnimationCurve Constant(float t0, float t1, float value);

    /// Inserts a key in time order and returns its index; -1 (logged) for a time or value that
    /// is not a finite number, a NaN tangent, or a time that already has a key.
    int AddKey(const Keyframe& key);
    /// A key with flat tangents.
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    /// Removes the key at `index`; an index out of range is logged and ignored.
    void RemoveKey(int index);

    /// The keys, sorted by time.
    const std::vector<Keyframe>& keys() const { return keys_; }
    /// The number of keys.
    int length() const { return static_cast<int>(keys_.size()); }

    /// The curve's value at `time`: 0 without keys, the only value with one key.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine

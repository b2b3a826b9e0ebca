/*
 * Keeps colour and alpha as two separately sorted key lists and joins them when evaluated. SetKeys
 * filters and sorts each list, then replaces both or neither, so neither list is ever empty.
 * Evaluate relies on that when it looks up a key in each list and, in Blend mode, mixes it with
 * the key before.
 */
#include "engine/curve/Gradient.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/Log.h"

namespace engine {
namespace {

template <class Key>
std::vector<Key> CheckedKeys(const std::vector<Key>& keys, const char* kind) {
    std::vector<Key> kept;
    for (const Key& key : keys) {
        // A NaN time fails both comparisons and is skipped as well.
        if (key.time >= 0.0f && key.time <= 1.0f) {
            kept.push_back(key);
        } else {
            platform::Log::Error(
                fmt::format("Gradient::SetKeys skipped a {} key at time {}: key times must lie in 0..1.", kind, key.time));
        }
    }
    // Keys at the same time keep the order they were given in, so a pair of them forms a hard
    // edge: the first ends the stretch before, the last begins the one after.
    std::stable_sort(kept.begin(), kept.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return kept;
}

// Index of the first key at or after `time` (the last key when none), and the blend weight
// of that key against the one before it.
template <class Key>
std::pair<size_t, float> Locate(const std::vector<Key>& keys, float time) {
    // With keys at 0, 0.5 and 1, time 0.75 gives index 2 and weight (0.75 - 0.5) / 0.5 = 0.5. A
    // time exactly on a key gives that key, with weight 1 against the one before.
    auto next = std::lower_bound(keys.begin(), keys.end(), time,
                                 [](const Key& k, float t) { return k.time < t; });
    if (next == keys.begin()) return {0, 1.0f};
    if (next == keys.end()) return {keys.size() - 1, 1.0f};
    size_t i = static_cast<size_t>(next - keys.begin());
    float span = keys[i].time - keys[i - 1].time;
    return {i, span > 0 ? (time - keys[i - 1].time) / span : 1.0f};
}

}  // namespace

Gradient::Gradient() : colorKeys_{{Color::white(), 0.0f}, {Color::white(), 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Gradient::Gradient(const std::vector<GradientColorKey>& colorKeys, const std::vector<GradientAlphaKey>& alphaKeys,
                   GradientMode mode)
    : Gradient() {
    mode_ = mode;
    // The delegated constructor has already set opaque white, which stays if these keys are
    // refused.
    SetKeys(colorKeys, alphaKeys);
}

void Gradient::SetKeys(const std::vector<GradientColorKey>& colorKeys, const std::vector<GradientAlphaKey>& alphaKeys) {
    auto colors = CheckedKeys(colorKeys, "colour");
    auto alphas = CheckedKeys(alphaKeys, "alpha");
    if (colors.empty() || alphas.empty()) {
        platform::Log::Error("Gradient::SetKeys needs at least one colour key and one alpha key in 0..1; the "
                             "gradient keeps its previous keys.");
        return;
    }
    colorKeys_ = std::move(colors);
    alphaKeys_ = std::move(alphas);
}

Color Gradient::Evaluate(float time) const {
    time = std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
    auto [ci, cw] = Locate(colorKeys_, time);
    auto [ai, aw] = Locate(alphaKeys_, time);
    // Fixed mode uses these values unblended: with keys at 0.3 and 1, time 0.3 takes the first and
    // 0.31 the second.
    Color rgb = colorKeys_[ci].color;
    float alpha = alphaKeys_[ai].alpha;
    if (mode_ == GradientMode::Blend) {
        if (ci > 0) {
            Color from = colorKeys_[ci - 1].color;
            rgb = from + (rgb - from) * cw;
        }
        if (ai > 0) alpha = alphaKeys_[ai - 1].alpha + (alpha - alphaKeys_[ai - 1].alpha) * aw;
    }
    return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace engine

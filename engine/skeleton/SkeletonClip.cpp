/*
 * Evaluates animation timelines at a given time by binary search over keys sorted by time, holding
 * the first and last values of bone timelines outside their range.
 */
#include "engine/skeleton/SkeletonClip.h"

#include <algorithm>

namespace engine {
namespace {

// Index of the first key strictly after `time` (keys sorted by time).
template <class Key>
size_t UpperKey(const std::vector<Key>& keys, float time) {
    // Among keys with equal times this passes them all: for times 0, 1, 1, 2 and time 1 it gives
    // 3.
    return static_cast<size_t>(
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }) -
        keys.begin());
}

}  // namespace

const SkeletonClip& SkeletonClip::Empty() {
    static const SkeletonClip empty{"<empty>", 0, {}, {}, {}};
    return empty;
}

Vec2 SkeletonClip::Sample(const std::vector<Vec2Key>& keys, float time, Vec2 fallback) {
    if (keys.empty()) return fallback;
    size_t after = UpperKey(keys, time);
    if (after == 0) return {keys.front().x, keys.front().y};
    if (after == keys.size()) return {keys.back().x, keys.back().y};
    const Vec2Key& a = keys[after - 1];
    const Vec2Key& b = keys[after];
    // With keys x = 10 at 1 s and x = 20 at 3 s, time 1.5 gives t = 0.25 and x = 12.5.
    float t = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1.0f;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

float SkeletonClip::Sample(const std::vector<AngleKey>& keys, float time) {
    if (keys.empty()) return 0;
    size_t after = UpperKey(keys, time);
    if (after == 0) return keys.front().angle;
    if (after == keys.size()) return keys.back().angle;
    const AngleKey& a = keys[after - 1];
    const AngleKey& b = keys[after];
    float t = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1.0f;
    // Angles blend as plain numbers without wrapping, so keys 0 and 720 make two full turns.
    return a.angle + (b.angle - a.angle) * t;
}

const AttachmentKey* SkeletonClip::KeyAt(const SlotTimeline& timeline, float time) {
    size_t after = UpperKey(timeline.keys, time);
    return after == 0 ? nullptr : &timeline.keys[after - 1];
}

}  // namespace engine

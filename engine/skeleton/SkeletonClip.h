#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A key of a bone's translate (offset from setup, skeleton units) or scale (factor of setup) timeline.
struct Vec2Key {
    float time = 0;
    float x = 0, y = 0;
};

/// A key of a bone's rotate timeline: degrees counter-clockwise, added to the setup rotation.
struct AngleKey {
    float time = 0;
    float angle = 0;
};

/// The keys of one bone in one animation; values between keys are interpolated linearly.
struct BoneTimeline {
    int boneIndex = -1;
    std::vector<Vec2Key> translate;
    std::vector<AngleKey> rotate;
    std::vector<Vec2Key> scale;
};

/// Shows the named attachment on a slot from `time` on; an empty name shows none.
struct AttachmentKey {
    float time = 0;
    std::string name;
};

/// The attachment keys of one slot in one animation.
struct SlotTimeline {
    int slotIndex = -1;
    std::vector<AttachmentKey> keys;
};

/// An event keyed into an animation, with the event's default values unless the key overrides them.
struct EventKey {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// An event raised by an animation state while an entry plays.
struct SkeletonEvent {
    std::string name;
    /// Animation time of the key, seconds.
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// One animation of a skeleton data: its length and timelines. Keys are sorted by time and lie
/// within [0, duration] (the loader checks both).
struct SkeletonClip {
    std::string name;
    /// Seconds.
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<EventKey> events;

    /// The empty animation ("<empty>", no timelines, duration 0) that fades tracks out.
    static const SkeletonClip& Empty();

    /// Value of a translate or scale timeline at `time`; `fallback` when it has no keys.
    static Vec2 Sample(const std::vector<Vec2Key>& keys, float time, Vec2 fallback);
    /// Value of a rotate timeline at `time`; 0 when it has no keys.
    static float Sample(const std::vector<AngleKey>& keys, float time);
    /// The last key at or before `time`, or nullptr before the first key.
    static const AttachmentKey* KeyAt(const SlotTimeline& timeline, float time);
};

}  // namespace engine

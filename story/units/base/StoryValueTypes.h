#pragma once
#include <optional>
#include <string>

#include "engine/core/Resources.h"
#include "engine/curve/AnimationCurve.h"
#include "engine/flowgraph/FlowValue.h"

/// The value types of the story units' ports beyond the runtime's own: creatures ("Animal",
/// "Baby", "GrownAnimal", "Adult"), scene objects ("GameObject", "Transform", "ObjectOfInterest",
/// "SkeletonComponent", "SoundObject"), pictures ("sprite", bound from graph variables only), and
/// the authored literals:
///   "curve"          [[time, value], [time, value, inTangent, outTangent], ...]
///   "SoundItem"      "SoundKey" or {"name": ..., "group": ..., "guid": ...}
///   "DialogItem"     {"name": ..., "emotion": "Positive", "state": "Talk", "emoticon": "happy"}
///   "EmoticonItem"   "happy" or {"name": "happy"}
///   "AttachmentData" {"skin": ..., "slotName": ..., "attachmentName": ...}
///   "UnlockableItemReference"  the reference name of an unlockable scene item
///   "template"       the resource path of an object template
///   "Direction", "AnimationTrack", "SoundStopType"  a number or the value's name ("Left")
class StoryValueTypes {
public:
    /// Idempotent; run by a static registrar so graphs can be checked from the start.
    static bool Register();

    /// A curve port's value, or `fallback` when the port holds none.
    static const engine::AnimationCurve& CurveOf(const engine::FlowValue& value,
                                                 const engine::AnimationCurve& fallback);
    /// The template a "template" port names (loaded by path), or none.
    static std::optional<engine::Template> TemplateOf(const engine::FlowValue& value);
    /// The curve the story units take by default: (0, 0) to (1, 1) with flat tangents,
    /// 3t² - 2t³ between them.
    static engine::AnimationCurve DefaultCurve();
};

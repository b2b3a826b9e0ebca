#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonClip.h"
#include "engine/skeleton/Skin.h"
#include "platform/Result.h"

namespace engine {

/// Setup pose of one bone. Bones are listed parents first, so index order is update order.
struct BoneData {
    int index = 0;
    std::string name;
    /// Index of the parent bone, -1 for the root.
    int parent = -1;
    /// Position in the parent's space (skeleton units), rotation in degrees, scale factors.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

/// A slot: a place on a bone that shows one attachment at a time. Index = draw order.
struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    /// Attachment shown in the setup pose; empty for none.
    std::string attachmentName;
};

/// An event name an animation may raise, with its default values.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// Skeleton data loaded from our JSON format; immutable and shared by every skeleton made from it.
///
/// Units: skeleton units are world units (1 unit = 100 px of a sprite); angles are degrees,
/// counter-clockwise; times are seconds. Every list is an array of objects with a unique "name",
/// and unknown keys are errors (they are almost always typos). Format:
///
///   { "name": "cat",                                          optional, defaults to the file name
///     "bones":  [ { "name": "root" },                         first bone: the root, no parent
///                 { "name": "body", "parent": "root",         parent listed earlier
///                   "x": 0, "y": 1, "rotation": 0, "scaleX": 1, "scaleY": 1 } ],   all optional
///     "slots":  [ { "name": "eyes", "bone": "body", "attachment": "eyesOpen" } ],  attachment optional
///     "skins":  [ { "name": "default",                        "default" is searched after the worn skin
///                   "attachments": [ { "slot": "eyes", "name": "eyesOpen",
///                                      "path": "cat/eyes", "x": 0, "y": 0, "rotation": 0,
///                                      "area": [-0.5, -0.2, 1, 0.4] } ] } ],       area optional
///     "events": [ { "name": "step", "int": 0, "float": 0, "string": "" } ],        values optional
///     "animations": [ { "name": "walk", "duration": 1,
///         "events": [ { "time": 0.5, "name": "step", "int": 1, "float": 0.5, "string": "left" } ],
///         "slots":  [ { "slot": "eyes", "attachment": [ { "time": 0, "name": "eyesClosed" },
///                                                        { "time": 0.2, "name": null } ] } ],
///         "bones":  [ { "bone": "body", "translate": [ { "time": 0, "x": 0, "y": 0.1 } ],
///                                        "rotate":    [ { "time": 0, "angle": 10 } ],
///                                        "scale":     [ { "time": 0, "x": 1, "y": 1 } ] } ] } ] }
///
/// Keys need "time" within [0, duration], in non-decreasing order. Translate keys are offsets
/// from the setup position, rotate keys are added to the setup rotation, scale keys multiply the
/// setup scale. An attachment key or setup attachment must name an attachment some skin holds
/// for that slot (null or "" shows none).
class SkeletonData {
public:
    /// Parses skeleton JSON; `source` names the file in error messages. A failure is logged and
    /// returned as an error naming the source and the offending key.
    static platform::Result<std::shared_ptr<const SkeletonData>> Parse(std::string_view json, const std::string& source);
    /// Reads and parses a file (errors as Parse).
    static platform::Result<std::shared_ptr<const SkeletonData>> LoadFile(const std::filesystem::path& path);

    /// The skeleton's name.
    const std::string& name() const { return name_; }
    /// Bones, parents first.
    const std::vector<BoneData>& bones() const { return bones_; }
    /// Slots in draw order.
    const std::vector<SlotData>& slots() const { return slots_; }
    /// Skins in file order.
    const std::vector<std::shared_ptr<const Skin>>& skins() const { return skins_; }
    /// Event names in file order.
    const std::vector<EventData>& events() const { return events_; }
    /// Animations in file order.
    const std::vector<SkeletonClip>& animations() const { return animations_; }

    /// Index of the bone named `name`, or -1.
    int FindBoneIndex(std::string_view name) const;
    /// Index of the slot named `name`, or -1.
    int FindSlotIndex(std::string_view name) const;
    /// The skin named `name`, or null.
    std::shared_ptr<const Skin> FindSkin(std::string_view name) const;
    /// The skin named "default", or null.
    const std::shared_ptr<const Skin>& defaultSkin() const { return defaultSkin_; }
    /// The animation named `name`, or nullptr.
    const SkeletonClip* FindAnimation(std::string_view name) const;
    /// The event named `name`, or nullptr.
    const EventData* FindEvent(std::string_view name) const;

private:
    friend class SkeletonDataReader;

    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::shared_ptr<const Skin>> skins_;
    std::shared_ptr<const Skin> defaultSkin_;
    std::vector<EventData> events_;
    std::vector<SkeletonClip> animations_;
};

}  // namespace engine

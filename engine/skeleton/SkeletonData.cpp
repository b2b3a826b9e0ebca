/*
 * Turns skeleton JSON into SkeletonData that is shared as const, rejecting a file at its first
 * problem. The reader takes the sections in order of dependency, so that names of bones, slots,
 * events and attachments can be checked against what was read before, and most become indices. It
 * uses the data's own Find methods on the half-filled lists for this. A problem travels as a
 * ReadError up to Parse, which logs it and returns it as an error, so callers never receive partly
 * read data.
 */
#include "engine/skeleton/SkeletonData.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/DataFolder.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"

namespace engine {

using JsonValue = nlohmann::ordered_json;

namespace {

// Gives the shortest text that reads back as the same float, such as 0.1 rather than 0.100000. The
// buffer is not null-terminated, hence the end pointer.
std::string Number(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Builds the position shown in messages, counted from zero: the third bone is bones[2].
std::string At(const std::string& list, size_t index) { return list + "[" + std::to_string(index) + "]"; }

// Problems of the root object have an empty `where` and so get no leading colon.
std::string Join(const std::string& where, const std::string& inner) { return where.empty() ? inner : where + ": " + inner; }

}  // namespace

// Reads one file; the first problem ends the read with a message naming the file and the key.
class SkeletonDataReader {
public:
    // Carries the finished message from Fail to the catch in Parse. It does not derive from
    // std::exception, so a handler for that type would not catch it.
    struct ReadError {
        std::string message;
    };

    explicit SkeletonDataReader(std::string source) : source_(std::move(source)) {}

    std::shared_ptr<SkeletonData> Read(const JsonValue& root) {
        CheckObject(root, "");
        CheckKeys(root, {"name", "bones", "slots", "skins", "events", "animations"}, "");
        data_ = std::make_shared<SkeletonData>();
        // The name is optional; without one the source stands in, so messages about the skeleton
        // can still name it.
        data_->name_ = Text(root, "name", "", false, source_);
        ReadBones(List(root, "bones", "", true));
        ReadSlots(List(root, "slots", "", false));
        ReadEvents(List(root, "events", "", false));
        // Skins refer to slots by name, so slots are read first. Setup attachments can only be
        // checked once every skin is known, and animations refer to everything before them.
        ReadSkins(List(root, "skins", "", false));
        CheckSetupAttachments();
        ReadAnimations(List(root, "animations", "", false));
        return data_;
    }

private:
    // A typical message reads: Skeleton file "a.json": bones[2]: missing key "name". Since this
    // never returns, callers may use an iterator or index right after the check that guards it.
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        throw ReadError{"Skeleton file " + Quoted(source_) + ": " + Join(where, problem)};
    }

    void CheckObject(const JsonValue& value, const std::string& where) const {
        if (!value.is_object()) Fail(where, "must be an object");
    }

    // Optional keys fall back to defaults when absent, so a misspelt one would otherwise go
    // unnoticed; here it ends the read.
    void CheckKeys(const JsonValue& object, std::initializer_list<const char*> allowed, const std::string& where) const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char* key : allowed) known |= it.key() == key;
            if (!known) Fail(where, "unknown key " + Quoted(it.key()));
        }
    }

    const JsonValue& List(const JsonValue& object, const char* key, const std::string& where, bool required) const {
        // Static, because the method returns a reference and an absent list needs something that
        // outlives the call.
        static const JsonValue empty = JsonValue::array();
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(where, "missing key " + Quoted(key));
            return empty;
        }
        if (!it->is_array()) Fail(where, "key " + Quoted(key) + " must be a list");
        return *it;
    }

    std::string Text(const JsonValue& object, const char* key, const std::string& where, bool required,
                     const std::string& fallback = {}) const {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(where, "missing key " + Quoted(key));
            return fallback;
        }
        // The type is checked before get, because the JSON library reports a mismatch with its own
        // exception, which Parse does not catch.
        if (!it->is_string()) Fail(where, "key " + Quoted(key) + " must be text");
        std::string text = it->get<std::string>();
        // Only required text must be non-empty. An optional key holding "" is accepted and wins
        // over the fallback, so an event key can blank out the event's default string.
        if (required && text.empty()) Fail(where, "key " + Quoted(key) + " must not be empty");
        return text;
    }

    // Text that may also be null, meaning "none" (attachment names).
    std::string OptionalName(const JsonValue& object, const char* key, const std::string& where, bool required) const {
        auto it = object.find(key);
        if (it != object.end() && it->is_null()) return {};
        if (it == object.end() && !required) return {};
        // Null and a permitted absence are dealt with above, so what remains must be real text. An
        // empty string is refused here: "none" is written as null.
        return Text(object, key, where, true);
    }

    float Float(const JsonValue& object, const char* key, const std::string& where, bool required,
                float fallback = 0) const {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(where, "missing key " + Quoted(key));
            return fallback;
        }
        if (!it->is_number()) Fail(where, "key " + Quoted(key) + " must be a number");
        double value = it->get<double>();
        // Tested after narrowing to float, since a value such as 1e39 is finite as a double but
        // not as a float.
        if (!std::isfinite(static_cast<float>(value))) Fail(where, "key " + Quoted(key) + " is out of range");
        return static_cast<float>(value);
    }

    // "area": [x, y, width, height], the size not negative.
    std::optional<Attachment::Area> Area(const JsonValue& object, const std::string& where) const {
        auto it = object.find("area");
        if (it == object.end()) return std::nullopt;
        if (!it->is_array() || it->size() != 4) Fail(where, "key \"area\" must be [x, y, width, height]");
        float v[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number() || !std::isfinite((*it)[i].get<float>()))
                Fail(where, "key \"area\" must be [x, y, width, height]");
            v[i] = (*it)[i].get<float>();
        }
        // A zero width or height is allowed.
        if (v[2] < 0 || v[3] < 0) Fail(where, "key \"area\" has a negative size");
        return Attachment::Area{v[0], v[1], v[2], v[3]};
    }

    int Int(const JsonValue& object, const char* key, const std::string& where, int fallback) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        // A number written as 2.0 is stored as floating point and is refused here too.
        if (!it->is_number_integer()) Fail(where, "key " + Quoted(key) + " must be a whole number");
        return platform::Json::ValueOr<int>(*it, fallback);
    }

    // "list[i] "name"" once the entry's name is known.
    std::string Named(const std::string& where, const std::string& name) const { return where + " " + Quoted(name); }

    void ReadBones(const JsonValue& list) {
        // The first bone becomes the root, so an empty list would leave the skeleton without one.
        if (list.empty()) Fail("bones", "a skeleton needs at least one bone");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = At("bones", i);
            const JsonValue& item = list[i];
            CheckObject(item, where);
            CheckKeys(item, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}, where);
            BoneData bone;
            bone.index = static_cast<int>(i);
            bone.name = Text(item, "name", where, true);
            // The bone is not in the list yet, so a match can only be an earlier bone.
            if (data_->FindBoneIndex(bone.name) >= 0) Fail(where, "duplicate bone name " + Quoted(bone.name));
            where = Named(where, bone.name);
            bool hasParent = item.contains("parent");
            if (i == 0 && hasParent) Fail(where, "the first bone is the root and cannot have a parent");
            if (i > 0) {
                if (!hasParent) Fail(where, "missing key \"parent\" (only the first bone is the root)");
                std::string parent = Text(item, "parent", where, true);
                // The search sees only bones already read, so a bone cannot name itself or a later
                // one. That rules out cycles and gives the parents-first order that Skeleton
                // relies on when it takes parent addresses and updates transforms.
                bone.parent = data_->FindBoneIndex(parent);
                if (bone.parent < 0) Fail(where, "parent " + Quoted(parent) + " is not a bone listed before it");
            }
            bone.x = Float(item, "x", where, false, 0);
            bone.y = Float(item, "y", where, false, 0);
            bone.rotation = Float(item, "rotation", where, false, 0);
            // Scales default to 1, because a default of 0 would collapse the bone and everything
            // below it.
            bone.scaleX = Float(item, "scaleX", where, false, 1);
            bone.scaleY = Float(item, "scaleY", where, false, 1);
            data_->bones_.push_back(std::move(bone));
        }
    }

    void ReadSlots(const JsonValue& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = At("slots", i);
            const JsonValue& item = list[i];
            CheckObject(item, where);
            CheckKeys(item, {"name", "bone", "attachment"}, where);
            SlotData slot;
            // The index is the position in the file, which is also the draw order.
            slot.index = static_cast<int>(i);
            slot.name = Text(item, "name", where, true);
            if (data_->FindSlotIndex(slot.name) >= 0) Fail(where, "duplicate slot name " + Quoted(slot.name));
            where = Named(where, slot.name);
            std::string bone = Text(item, "bone", where, true);
            slot.bone = data_->FindBoneIndex(bone);
            if (slot.bone < 0) Fail(where, "bone " + Quoted(bone) + " is not defined");
            // Skins have not been read at this point, so the name is only stored;
            // CheckSetupAttachments verifies it later.
            slot.attachmentName = OptionalName(item, "attachment", where, false);
            data_->slots_.push_back(std::move(slot));
        }
    }

    void ReadEvents(const JsonValue& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = At("events", i);
            const JsonValue& item = list[i];
            CheckObject(item, where);
            CheckKeys(item, {"name", "int", "float", "string"}, where);
            EventData event;
            event.name = Text(item, "name", where, true);
            if (data_->FindEvent(event.name)) Fail(where, "duplicate event name " + Quoted(event.name));
            where = Named(where, event.name);
            // These values are the defaults for keys of this event that leave them out.
            event.intValue = Int(item, "int", where, 0);
            event.floatValue = Float(item, "float", where, false, 0);
            event.stringValue = Text(item, "string", where, false);
            data_->events_.push_back(std::move(event));
        }
    }

    // Turns a slot's name into its index for skins and slot timelines, so that playback needs no
    // lookup by name.
    int SlotRef(const JsonValue& item, const std::string& where) const {
        std::string name = Text(item, "slot", where, true);
        int index = data_->FindSlotIndex(name);
        if (index < 0) Fail(where, "slot " + Quoted(name) + " is not defined");
        return index;
    }

    void ReadSkins(const JsonValue& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = At("skins", i);
            const JsonValue& item = list[i];
            CheckObject(item, where);
            CheckKeys(item, {"name", "attachments"}, where);
            std::string name = Text(item, "name", where, true);
            if (data_->FindSkin(name)) Fail(where, "duplicate skin name " + Quoted(name));
            where = Named(where, name);
            auto skin = std::make_shared<Skin>(name);
            const JsonValue& attachments = List(item, "attachments", where, false);
            for (size_t j = 0; j < attachments.size(); ++j) {
                std::string at = where + ": " + At("attachments", j);
                const JsonValue& entry = attachments[j];
                CheckObject(entry, at);
                CheckKeys(entry, {"slot", "name", "path", "x", "y", "rotation", "area"}, at);
                int slot = SlotRef(entry, at);
                auto attachment = std::make_shared<Attachment>();
                attachment->name = Text(entry, "name", at, true);
                // Uniqueness is per slot: two slots of one skin may each have an attachment of the
                // same name.
                if (skin->HasAttachment(slot, attachment->name))
                    Fail(at, "duplicate attachment " + Quoted(attachment->name) + " for slot " +
                                 Quoted(data_->slots_[slot].name));
                // Without a path the attachment's name is used, so the key is needed only where
                // the two differ.
                attachment->path = Text(entry, "path", at, false, attachment->name);
                attachment->x = Float(entry, "x", at, false);
                attachment->y = Float(entry, "y", at, false);
                attachment->rotation = Float(entry, "rotation", at, false);
                attachment->area = Area(entry, at);
                // Copied first because the next call moves the pointer away. Arguments are
                // evaluated in no fixed order, so reading the name through the pointer in that
                // same call could find it already empty.
                std::string entryName = attachment->name;
                skin->SetAttachment(slot, entryName, std::move(attachment));
            }
            // The default skin is also kept in the ordinary list, so it can be found and worn by
            // name. This must precede the move below, which empties `skin`.
            if (name == "default") data_->defaultSkin_ = skin;
            data_->skins_.push_back(std::move(skin));
        }
    }

    bool AnySkinHas(int slot, const std::string& name) const {
        for (const auto& skin : data_->skins_)
            if (skin->HasAttachment(slot, name)) return true;
        return false;
    }

    // One skin having the attachment is enough, because the skin worn is chosen at run time. A
    // name that passes can therefore still resolve to nothing when neither the worn nor the
    // default skin has it. An empty name means no attachment and passes.
    void CheckAttachmentName(int slot, const std::string& name, const std::string& where) const {
        if (!name.empty() && !AnySkinHas(slot, name))
            Fail(where, "attachment " + Quoted(name) + " is in no skin for slot " + Quoted(data_->slots_[slot].name));
    }

    void CheckSetupAttachments() const {
        for (const SlotData& slot : data_->slots_)
            CheckAttachmentName(slot.index, slot.attachmentName, Named(At("slots", slot.index), slot.name));
    }

    // Key times lie within the animation and never go back.
    void CheckTime(float time, float& previous, float duration, const std::string& where) const {
        // With duration 2, the times 0.5, 0.5 and 1.2 pass and a following 1.0 fails. Equal times
        // are allowed, so a value can jump at one moment. The sorted order is what the binary
        // search in SkeletonClip depends on.
        if (time < 0 || time > duration)
            Fail(where, "time " + Number(time) + " is outside the animation (0 to " + Number(duration) + ")");
        if (time < previous) Fail(where, "time " + Number(time) + " comes before the previous key's " + Number(previous));
        previous = time;
    }

    void ReadAnimations(const JsonValue& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = At("animations", i);
            const JsonValue& item = list[i];
            CheckObject(item, where);
            CheckKeys(item, {"name", "duration", "events", "slots", "bones"}, where);
            SkeletonClip clip;
            clip.name = Text(item, "name", where, true);
            if (data_->FindAnimation(clip.name)) Fail(where, "duplicate animation name " + Quoted(clip.name));
            where = Named(where, clip.name);
            clip.duration = Float(item, "duration", where, true);
            // A duration of 0 is valid; its keys can then lie only at time 0.
            if (clip.duration < 0) Fail(where, "key \"duration\" must not be negative");
            ReadEventKeys(clip, List(item, "events", where, false), where);
            ReadSlotTimelines(clip, List(item, "slots", where, false), where);
            ReadBoneTimelines(clip, List(item, "bones", where, false), where);
            data_->animations_.push_back(std::move(clip));
        }
    }

    void ReadEventKeys(SkeletonClip& clip, const JsonValue& list, const std::string& owner) {
        // One running time serves the whole list, so events of different names must also be in
        // time order with each other.
        float previous = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = owner + ": " + At("events", i);
            const JsonValue& item = list[i];
            CheckObject(item, where);
            CheckKeys(item, {"time", "name", "int", "float", "string"}, where);
            EventKey key;
            key.time = Float(item, "time", where, true);
            CheckTime(key.time, previous, clip.duration, where);
            key.name = Text(item, "name", where, true);
            const EventData* event = data_->FindEvent(key.name);
            if (!event) Fail(where, "event " + Quoted(key.name) + " is not defined in \"events\"");
            // The event's defaults are copied into each key that omits a value, so a key is
            // complete without its definition.
            key.intValue = Int(item, "int", where, event->intValue);
            key.floatValue = Float(item, "float", where, false, event->floatValue);
            key.stringValue = Text(item, "string", where, false, event->stringValue);
            clip.events.push_back(std::move(key));
        }
    }

    void ReadSlotTimelines(SkeletonClip& clip, const JsonValue& list, const std::string& owner) {
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = owner + ": " + At("slots", i);
            const JsonValue& item = list[i];
            CheckObject(item, where);
            CheckKeys(item, {"slot", "attachment"}, where);
            SlotTimeline timeline;
            timeline.slotIndex = SlotRef(item, where);
            // A slot may have one timeline per animation; a second would compete with the first
            // for the same slot.
            for (const SlotTimeline& other : clip.slots)
                if (other.slotIndex == timeline.slotIndex)
                    Fail(where, "slot " + Quoted(data_->slots_[timeline.slotIndex].name) + " is keyed twice");
            // The list must be present but may be empty, and KeyAt then finds no key.
            const JsonValue& keys = List(item, "attachment", where, true);
            float previous = 0;
            for (size_t k = 0; k < keys.size(); ++k) {
                std::string at = where + ": " + At("attachment", k);
                CheckObject(keys[k], at);
                CheckKeys(keys[k], {"time", "name"}, at);
                AttachmentKey key;
                key.time = Float(keys[k], "time", at, true);
                CheckTime(key.time, previous, clip.duration, at);
                // The name must be written out even to hide the attachment: null hides it, while a
                // missing key is an error.
                key.name = OptionalName(keys[k], "name", at, true);
                CheckAttachmentName(timeline.slotIndex, key.name, at);
                timeline.keys.push_back(std::move(key));
            }
            clip.slots.push_back(std::move(timeline));
        }
    }

    // Reads both translate and scale keys; `fallback` fills an axis that a key leaves out. It does
    // not carry over the previous key's value.
    void ReadVec2Keys(std::vector<Vec2Key>& out, const JsonValue& list, float fallback, float duration,
                      const std::string& where) const {
        float previous = 0;
        for (size_t k = 0; k < list.size(); ++k) {
            const JsonValue& item = list[k];
            std::string at = where + "[" + std::to_string(k) + "]";
            CheckObject(item, at);
            CheckKeys(item, {"time", "x", "y"}, at);
            Vec2Key key;
            key.time = Float(item, "time", at, true);
            CheckTime(key.time, previous, duration, at);
            key.x = Float(item, "x", at, false, fallback);
            key.y = Float(item, "y", at, false, fallback);
            out.push_back(key);
        }
    }

    void ReadBoneTimelines(SkeletonClip& clip, const JsonValue& list, const std::string& owner) {
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = owner + ": " + At("bones", i);
            const JsonValue& item = list[i];
            CheckObject(item, where);
            CheckKeys(item, {"bone", "translate", "rotate", "scale"}, where);
            BoneTimeline timeline;
            std::string bone = Text(item, "bone", where, true);
            timeline.boneIndex = data_->FindBoneIndex(bone);
            if (timeline.boneIndex < 0) Fail(where, "bone " + Quoted(bone) + " is not defined");
            // One entry holds all three timelines of a bone, so a second entry for the same bone
            // is an error.
            for (const BoneTimeline& other : clip.bones)
                if (other.boneIndex == timeline.boneIndex) Fail(where, "bone " + Quoted(bone) + " is keyed twice");
            where = where + " " + Quoted(bone);
            // The fallbacks are the values that change nothing, 0 for an offset and 1 for a
            // factor. A scale key with only x = 2 thus becomes (2, 1).
            ReadVec2Keys(timeline.translate, List(item, "translate", where, false), 0, clip.duration, where + ": translate");
            ReadVec2Keys(timeline.scale, List(item, "scale", where, false), 1, clip.duration, where + ": scale");
            const JsonValue& rotate = List(item, "rotate", where, false);
            // Each timeline starts its own time check, so rotate keys need not be in step with
            // translate or scale keys.
            float previous = 0;
            for (size_t k = 0; k < rotate.size(); ++k) {
                std::string at = where + ": rotate[" + std::to_string(k) + "]";
                CheckObject(rotate[k], at);
                CheckKeys(rotate[k], {"time", "angle"}, at);
                AngleKey key;
                key.time = Float(rotate[k], "time", at, true);
                CheckTime(key.time, previous, clip.duration, at);
                key.angle = Float(rotate[k], "angle", at, false, 0);
                timeline.rotate.push_back(key);
            }
            clip.bones.push_back(std::move(timeline));
        }
    }

    std::string source_;
    std::shared_ptr<SkeletonData> data_;
};

platform::Result<std::shared_ptr<const SkeletonData>> SkeletonData::Parse(std::string_view json,
                                                                          const std::string& source) {
    auto fail = [](std::string message) -> platform::Result<std::shared_ptr<const SkeletonData>> {
        // Logged before the return statement, which moves the message away.
        platform::Log::Error(message);
        return platform::Error{std::make_error_code(std::errc::invalid_argument), std::move(message)};
    };
    auto parsed = platform::Json::ParseOrdered(json);
    if (!parsed) return fail("Skeleton file " + Quoted(source) + " is not valid JSON: " + parsed.errorText());
    try {
        // The conversion to a const pointer ends the writable phase. The temporary reader and its
        // own handle are gone once this statement finishes.
        return std::shared_ptr<const SkeletonData>(SkeletonDataReader(source).Read(parsed.value()));
    } catch (const SkeletonDataReader::ReadError& error) {
        return fail(error.message);
    }
}

platform::Result<std::shared_ptr<const SkeletonData>> SkeletonData::LoadFile(const std::filesystem::path& path) {
    auto text = platform::DataFolder::ReadAllText(path);
    if (!text) {
        std::string message = "Could not read the skeleton file " + Quoted(path.string()) + ": " + text.errorText();
        platform::Log::Error(message);
        return platform::Error{text.error().code, message};
    }
    // The path becomes the source named in messages and the fallback for the skeleton's name.
    // Parse logs its own failures, so they are not logged again here.
    return Parse(text.value(), path.string());
}

// Searches in list order and compares names exactly. The stored index equals the position in the
// list, so callers can use it directly on the bones of a Skeleton.
int SkeletonData::FindBoneIndex(std::string_view name) const {
    for (const BoneData& bone : bones_)
        if (bone.name == name) return bone.index;
    return -1;
}

int SkeletonData::FindSlotIndex(std::string_view name) const {
    for (const SlotData& slot : slots_)
        if (slot.name == name) return slot.index;
    return -1;
}

// Returns a shared handle, so a skin being worn stays alive independently of the list it came
// from.
std::shared_ptr<const Skin> SkeletonData::FindSkin(std::string_view name) const {
    for (const auto& skin : skins_)
        if (skin->name() == name) return skin;
    return nullptr;
}

// The pointer leads into the data's own list, so it is valid only while the data lives and the
// list does not grow. The reader merely tests it for null before adding a clip.
const SkeletonClip* SkeletonData::FindAnimation(std::string_view name) const {
    for (const SkeletonClip& clip : animations_)
        if (clip.name == name) return &clip;
    return nullptr;
}

// Also points into the data's list. ReadEventKeys can hold the result while filling a key because
// all events have been read by then.
const EventData* SkeletonData::FindEvent(std::string_view name) const {
    for (const EventData& event : events_)
        if (event.name == name) return &event;
    return nullptr;
}

}  // namespace engine

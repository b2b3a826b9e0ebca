/*
 * Teaches the flow graph runtime which literals the story ports accept, and turns port values back
 * into curves and templates. Register binds a parser to each literal type name; a parser answers
 * with a FlowValue, or with nullopt for JSON it refuses. Curves, sounds, dialogs, emoticons and
 * attachments are stored as custom values, while texts and enumerations become plain strings and
 * integers. Readers must ask for the matching form: CurveOf uses AsCustom, TemplateOf uses
 * AsString.
 */
#include "story/units/base/StoryValueTypes.h"

#include <cmath>
#include <initializer_list>

#include "creatures/animation/AnimationTrack.h"
#include "creatures/animation/AttachmentData.h"
#include "creatures/dialog/Dialog.h"
#include "creatures/dialog/EmoticonItem.h"
#include "engine/flowgraph/FlowValueTypes.h"
#include "foundation/sound/SoundItem.h"

namespace {

using engine::FlowValue;

// The type test must come first, because get<double> throws on a value that is not a number.
bool Finite(const nlohmann::json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// One bad key refuses the whole curve. For example, [[0, 0], [1, 2, 0.5, 0]] gives a first key
// with zero tangents and a second at time 1 with value 2 and an in tangent of 0.5. An empty array
// is accepted and gives a curve built from no keys.
std::optional<FlowValue> ParseCurve(const nlohmann::json& j) {
    if (!j.is_array() || j.size() > 256) return std::nullopt;
    std::vector<engine::Keyframe> keys;
    for (const nlohmann::json& key : j) {
        if (!key.is_array() || (key.size() != 2 && key.size() != 4)) return std::nullopt;
        for (const nlohmann::json& part : key)
            if (!Finite(part)) return std::nullopt;
        engine::Keyframe frame{key[0].get<float>(), key[1].get<float>(), 0, 0};
        if (key.size() == 4) {
            frame.inTangent = key[2].get<float>();
            frame.outTangent = key[3].get<float>();
        }
        keys.push_back(frame);
    }
    return FlowValue::Custom(engine::AnimationCurve(keys));
}

/// A literal read by the type's from_json; anything it refuses is not a value of the type.
template <class T>
std::optional<FlowValue> ParseJson(const nlohmann::json& j) {
    // A from_json reports bad input by throwing; catching it here turns a bad literal into a
    // refusal instead of an exception leaving the parser.
    try {
        return FlowValue::Custom(j.get<T>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<FlowValue> ParseSoundItem(const nlohmann::json& j) {
    // The short form is wrapped directly, so ParseJson is reached with objects only.
    if (j.is_string()) return FlowValue::Custom(SoundItem(j.get<std::string>()));
    if (!j.is_object()) return std::nullopt;
    return ParseJson<SoundItem>(j);
}

std::optional<FlowValue> ParseAttachment(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    AttachmentData data;
    for (auto [field, target] : {std::pair{"skin", &data.skin}, std::pair{"slotName", &data.slotName},
                                 std::pair{"attachmentName", &data.attachmentName}}) {
        auto found = j.find(field);
        // An absent field keeps the default from AttachmentData, so {} is a valid literal; a field
        // that is present but not a string, null included, refuses the whole literal.
        if (found == j.end()) continue;
        if (!found->is_string()) return std::nullopt;
        *target = found->get<std::string>();
    }
    return FlowValue::Custom(data);
}

std::optional<FlowValue> ParseText(const nlohmann::json& j) {
    if (!j.is_string()) return std::nullopt;
    return FlowValue(j.get<std::string>());
}

/// A named enumeration: its number (0 .. names - 1) or its name.
engine::FlowValueTypes::Parser NamedEnum(std::vector<std::string> names) {
    return [names = std::move(names)](const nlohmann::json& j) -> std::optional<FlowValue> {
        // Parsed non-negative integers arrive as unsigned. They are compared unsigned, so a huge
        // number cannot wrap to a negative index. With three names, 2 passes and 3 is refused.
        if (j.is_number_unsigned()) {
            auto n = j.get<unsigned long long>();
            if (n >= names.size()) return std::nullopt;
            return FlowValue(static_cast<int>(n));
        }
        // Signed numbers end up here: negative literals, or JSON values built from signed integers
        // in code. A floating-point literal such as 1.0 matches neither number branch and is
        // refused below.
        if (j.is_number_integer()) {
            auto n = j.get<long long>();
            if (n < 0 || n >= static_cast<long long>(names.size())) return std::nullopt;
            return FlowValue(static_cast<int>(n));
        }
        if (!j.is_string()) return std::nullopt;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == j.get<std::string>()) return FlowValue(static_cast<int>(i));
        return std::nullopt;
    };
}

}  // namespace

bool StoryValueTypes::Register() {
    for (const char* object : {"Animal", "Baby", "GameObject", "Transform", "GrownAnimal", "Adult", "ObjectOfInterest",
                               "SkeletonComponent", "SoundObject"})
        engine::FlowValueTypes::RegisterObject(object);
    // A picture has no literal form in a graph file: it comes from a variable.
    engine::FlowValueTypes::RegisterLiteral("sprite", [](const nlohmann::json&) { return std::nullopt; });
    engine::FlowValueTypes::RegisterLiteral("curve", ParseCurve);
    engine::FlowValueTypes::RegisterLiteral("SoundItem", ParseSoundItem);
    engine::FlowValueTypes::RegisterLiteral("DialogItem", [](const nlohmann::json& j) -> std::optional<FlowValue> {
        if (!j.is_object()) return std::nullopt;
        return ParseJson<DialogItem>(j);
    });
    engine::FlowValueTypes::RegisterLiteral("EmoticonItem", [](const nlohmann::json& j) -> std::optional<FlowValue> {
        if (!j.is_string() && !j.is_object()) return std::nullopt;
        return ParseJson<EmoticonItem>(j);
    });
    engine::FlowValueTypes::RegisterLiteral("AttachmentData", ParseAttachment);
    engine::FlowValueTypes::RegisterLiteral("UnlockableItemReference", ParseText);
    engine::FlowValueTypes::RegisterLiteral("template", ParseText);
    engine::FlowValueTypes::RegisterLiteral("Direction", NamedEnum({"Right", "Left", "Neutral"}));
    engine::FlowValueTypes::RegisterLiteral(
        "AnimationTrack", NamedEnum({"TrackBody", "TrackMixing", "TrackFace", "Track01", "Track02", "Track03",
                                     "Track04", "Track05", "Track06", "Track07", "Track08", "Track09"}));
    engine::FlowValueTypes::RegisterLiteral("SoundStopType", NamedEnum({"Instant", "FadeOut", "BPMStop"}));
    return true;
}

const engine::AnimationCurve& StoryValueTypes::CurveOf(const engine::FlowValue& value,
                                                       const engine::AnimationCurve& fallback) {
    // The result may be a reference to fallback itself, so fallback must outlive it; a temporary
    // from DefaultCurve() lasts only until the end of the full expression.
    const auto* curve = value.AsCustom<engine::AnimationCurve>();
    return curve ? *curve : fallback;
}

std::optional<engine::Template> StoryValueTypes::TemplateOf(const engine::FlowValue& value) {
    const std::string path = value.AsString();
    if (path.empty()) return std::nullopt;
    // A path that loads nothing gives none, just like an empty path, so callers need a single
    // test.
    auto found = engine::Resources::Load<engine::Template>(path);
    if (!found) return std::nullopt;
    return *found;
}

engine::AnimationCurve StoryValueTypes::DefaultCurve() { return engine::AnimationCurve::EaseInOut(0, 0, 1, 1); }

// The initializer performs the registration during static initialization; the variable itself is
// not read here.
static const bool registered = StoryValueTypes::Register();

/*
 * Fills dialogs from JSON. The library finds these from_json overloads through get, so reading a
 * Dialog reads its stages, and each stage its items.
 */
#include "creatures/dialog/Dialog.h"

#include <nlohmann/json.hpp>

namespace {

// The position in `names` becomes the enum value, so each list must keep the enum's order: "Talk"
// is second, giving 1. Unknown names and values that are not strings throw.
template <class E>
E ReadName(const nlohmann::json& json, std::initializer_list<const char*> names, const char* what) {
    if (json.is_string()) {
        int i = 0;
        for (const char* name : names) {
            if (json.get<std::string>() == name) return static_cast<E>(i);
            ++i;
        }
    }
    throw nlohmann::json::type_error::create(302, std::string("unknown ") + what + " " + json.dump(), &json);
}

}  // namespace

::Dialog& DialogReferenceAsset::Dialog() {
    if (!dialog) dialog = std::make_shared<::Dialog>();
    return *dialog;
}

// Emotion and state are required and throw when absent; name and emoticon may be left out.
void from_json(const nlohmann::json& json, DialogItem& item) {
    item.name = json.value("name", std::string());
    item.emotion = ReadName<Emotion>(json.at("emotion"), {"Neutral", "Positive", "Negative", "Empty"}, "emotion");
    item.state = ReadName<DialogState>(json.at("state"), {"Listen", "Talk"}, "dialog state");
    if (json.contains("emoticon")) item.emoticon = json.at("emoticon").get<EmoticonItem>();
}

void from_json(const nlohmann::json& json, DialogStage& stage) {
    stage.duration = json.at("duration").get<float>();
    stage.items = json.at("items").get<std::vector<DialogItem>>();
}

void from_json(const nlohmann::json& json, Dialog& dialog) { dialog.stages = json.at("stages").get<std::vector<DialogStage>>(); }

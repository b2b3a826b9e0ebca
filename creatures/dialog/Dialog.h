#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "creatures/animation/AnimationTrack.h"
#include "creatures/dialog/EmoticonItem.h"

/// A participant's part in a dialog stage.
enum class DialogState { Listen = 0, Talk = 1 };

/// One participant's line: a talking face of an emotion with an emoticon bubble, or listening.
struct DialogItem {
    std::string name;
    Emotion emotion = Emotion::Neutral;
    EmoticonItem emoticon;
    DialogState state = DialogState::Listen;

    DialogItem() = default;
    DialogItem(std::string name, Emotion emotion, EmoticonItem emoticon, DialogState state)
        : name(std::move(name)), emotion(emotion), emoticon(std::move(emoticon)), state(state) {}
};

/// One stage: every participant's item, in participant order, for `duration` seconds.
struct DialogStage {
    float duration = 0;
    std::vector<DialogItem> items;
};

/// Stages played in order.
struct Dialog {
    std::vector<DialogStage> stages;
};

/// A data asset holding one dialog.
class DialogReferenceAsset {
public:
    std::shared_ptr<::Dialog> dialog;
    /// The held dialog; an empty one (then kept) when there is none.
    ::Dialog& Dialog();
    bool IsLoaded() const { return dialog != nullptr; }
};

/// {"name", "emotion": "Neutral"|"Positive"|"Negative"|"Empty", "emoticon": name, "state": "Talk"|"Listen"}.
void from_json(const nlohmann::json& json, DialogItem& item);
/// {"duration": s, "items": [...]}.
void from_json(const nlohmann::json& json, DialogStage& stage);
/// {"stages": [...]}.
void from_json(const nlohmann::json& json, Dialog& dialog);

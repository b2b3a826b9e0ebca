/*
 * Keeps the option list, chosen index and caption in step: changing one of them ends in
 * RefreshShownValue. Clicks go through SetValue, so they notify as calls from code do.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Text.h"

namespace engine {

void Dropdown::ClearOptions() {
    options_.clear();
    // Returns to 0 without raising onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::SetValue(int value) {
    const int before = value_;
    SetValueWithoutNotify(value);
    // Compared after clamping: asking for 9 when already at the last option raises nothing.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
    value_ = options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* caption) {
    caption_ = caption;
    RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || options_.empty()) return;
    // With three options, index 2 wraps to 3 % 3 = 0.
    SetValue((value_ + 1) % static_cast<int>(options_.size()));
}

void Dropdown::RefreshShownValue() {
    if (caption_) caption_->SetText(options_.empty() ? std::string() : options_[value_]);
}

}  // namespace engine

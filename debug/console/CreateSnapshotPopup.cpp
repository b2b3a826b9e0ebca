/*
 * Checks the typed snapshot name and reports the tester's choice through events. Each text change
 * is kept in input_text and decides whether confirm can be pressed; pressing it sends that text
 * untrimmed. Closing the pop-up is left to whoever listens.
 */
#include "debug/console/CreateSnapshotPopup.h"

#include <algorithm>

#include "debug/snapshots/GameSnapshotController.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace Plumora::Utils::Debug::Console {

bool CreateSnapshotPopup::ValidateInput(std::string_view _text) {
    // all_of is true for an empty range, so empty text is rejected here as well.
    if (std::all_of(_text.begin(), _text.end(), [](unsigned char c) { return std::isspace(c); })) return false;
    if (_text.find_first_of(invalid_chars) != std::string_view::npos) return false;
    // What the controller takes, once trimmed as the page trims it.
    const auto first = _text.find_first_not_of(" \t\r\n\f\v");
    const auto last = _text.find_last_not_of(" \t\r\n\f\v");
    // For " a b " first is 1 and last is 3, so the 3 characters "a b" are checked.
    return SavedDataManager::GameSnapshotController::IsValidName(_text.substr(first, last - first + 1));
}

void CreateSnapshotPopup::OnEnable() {
    // Cleared by hand, because setting the field without notifying does not reach OnTextChanged; a
    // name from an earlier showing would otherwise remain.
    input_text.clear();
    if (input_field) {
        input_field->SetTextWithoutNotify("");
        textToken_ = input_field->onValueChanged.AddListener([this](std::string text) { OnTextChanged(text); });
        input_field->ActivateInputField();
    }
    if (confirm_button) {
        confirm_button->SetInteractable(false);
        confirmToken_ = confirm_button->onClick.AddListener([this] { ConfirmedEvent.Invoke(input_text); });
    }
    if (cancel_button) cancelToken_ = cancel_button->onClick.AddListener([this] { CanceledEvent.Invoke(); });
}

void CreateSnapshotPopup::OnDisable() {
    if (input_field) input_field->onValueChanged.RemoveListener(textToken_);
    if (confirm_button) confirm_button->onClick.RemoveListener(confirmToken_);
    if (cancel_button) cancel_button->onClick.RemoveListener(cancelToken_);
}

void CreateSnapshotPopup::OnTextChanged(const std::string& text) {
    input_text = text;
    if (confirm_button) confirm_button->SetInteractable(ValidateInput(text));
}

}  // namespace Plumora::Utils::Debug::Console

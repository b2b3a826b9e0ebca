#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace engine {

void InputField::SetText(std::string text) {
    text_ = std::move(text);
    Show();
}

void InputField::ActivateInputField() {
    focused_ = this;
    Show();
}

void InputField::DeactivateInputField() {
    if (isFocused()) focused_.reset();
    Show();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
    if (!isFocused()) return;
    bool changed = false;
    for (char c : Input::inputString()) {
        // One line: control characters (a pasted line break) are left out.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        text_.push_back(c);
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        // Drop the whole last UTF-8 character: its continuation bytes, then its lead byte.
        while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
        if (!text_.empty()) text_.pop_back();
        changed = true;
    }
    if (changed) Show();
    if (Input::GetKeyDown(KeyCode::Return)) onEndEdit.Invoke(text_);
}

void InputField::Show() {
    if (!textComponent) return;
    textComponent->SetText(isFocused() ? text_ + "|" : text_);
}

}  // namespace engine

#include "engine/ui/InputField.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

Ref<InputField>& Focused() {
    static Ref<InputField> focused;
    return focused;
}

std::size_t CodePoints(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

void PopCodePoint(std::string& text) {
    while (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80) return;
    }
}

}  // namespace

void InputField::SetText(const std::string& text) {
    if (text == text_) return;
    SetTextWithoutNotify(text);
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = text;
    Refresh();
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Refresh();
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    Refresh();
}

void InputField::SetPlaceholder(Text* placeholder) {
    placeholder_ = placeholder;
    Refresh();
}

bool InputField::isFocused() const { return Focused().get() == this; }

void InputField::ActivateInputField() {
    Ref<InputField> before = std::exchange(Focused(), Ref<InputField>(this));
    if (before && before.get() != this) before->Refresh();  // its caret goes
    Refresh();
}

void InputField::DeactivateInputField() {
    if (isFocused()) Focused() = {};
    Refresh();
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    if (!isFocused() || !IsInteractable()) return;
    const std::string& typed = Input::inputString();
    if (typed.empty()) return;
    std::string text = text_;
    bool ended = false;
    for (char c : typed) {
        if (c == '\b') {
            PopCodePoint(text);
        } else if (c == '\n' || c == '\r') {
            ended = true;
            break;
        } else if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) {
            if (characterLimit_ > 0 && CodePoints(text) >= static_cast<std::size_t>(characterLimit_) &&
                (static_cast<unsigned char>(c) & 0xC0) != 0x80)
                continue;
            text += c;
        }
    }
    SetText(text);
    if (ended) {
        DeactivateInputField();
        onEndEdit.Invoke(text_);
    }
}

void InputField::Refresh() {
    std::string shown = contentType_ == ContentType::Password ? std::string(CodePoints(text_), '*') : text_;
    if (textComponent_) textComponent_->SetText(isFocused() ? shown + "|" : shown);
    if (placeholder_) placeholder_->gameObject()->SetActive(text_.empty() && !isFocused());
}

}  // namespace engine

#pragma once
#include <string>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

/// A one-line text field: a press gives it the keyboard, typed text (Input::inputString) is added
/// at the end, a backspace removes the last character, return ends the edit. One field has the
/// keyboard at a time. The text component shows the text (as "*" per character for a password),
/// the placeholder shows while the text is empty.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, Password };

    /// Raised with the new text after every change, typed or set.
    UIEvent<std::string> onValueChanged{"InputField.onValueChanged"};
    /// Raised with the text when return ends the edit.
    UIEvent<std::string> onEndEdit{"InputField.onEndEdit"};

    const std::string& text() const { return text_; }
    /// Sets the text and raises onValueChanged when it changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type);
    /// Characters kept at most; 0 means no limit.
    void SetCharacterLimit(int limit) { characterLimit_ = limit; }

    Text* textComponent() const { return textComponent_; }
    void SetTextComponent(Text* text);
    void SetPlaceholder(Text* placeholder);

    /// The field has the keyboard.
    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();

    std::string text_;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;
    Text* textComponent_ = nullptr;
    Text* placeholder_ = nullptr;
};

}  // namespace engine

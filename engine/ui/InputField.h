#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

/// A single-line text field typed into with the keyboard: a tap on it (or `ActivateInputField`)
/// gives it the keys; typed text is appended, Backspace takes the last character back and Return
/// raises onEndEdit with the whole line. Only one field holds the keys at a time.
class InputField : public Behaviour, public IPointerClickHandler {
public:
    UIEvent<std::string> onEndEdit{"InputField.onEndEdit"};

    /// The label that shows the line (and a caret while the field holds the keys).
    Ref<Text> textComponent;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    bool isFocused() const { return focused_.get() == this; }
    /// Takes the keys.
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void Update() override;
    void OnDisable() override;

private:
    void Show();

    static inline Ref<InputField> focused_;
    std::string text_;
};

}  // namespace engine

#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace Plumora::Utils::Debug::Console {

/// Asks for the name of a new snapshot; confirm is enabled only for a name a snapshot folder may have.
class CreateSnapshotPopup : public engine::Behaviour {
public:
    /// Characters no snapshot name may hold: NUL, "/" and the backslash.
    static constexpr std::string_view invalid_chars{"\0/\\", 3};

    engine::Event<const std::string&> ConfirmedEvent;
    engine::Event<> CanceledEvent;

    engine::Ref<engine::Button> cancel_button;
    engine::Ref<engine::Button> confirm_button;
    engine::Ref<engine::InputField> input_field;
    /// The last text typed.
    std::string input_text;

    /// False for a blank text, one holding an invalid character, or "." and "..".
    static bool ValidateInput(std::string_view _text);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTextChanged(const std::string& text);
    int textToken_ = -1, confirmToken_ = -1, cancelToken_ = -1;
};

}  // namespace Plumora::Utils::Debug::Console

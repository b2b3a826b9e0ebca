#pragma once
#include <optional>
#include <string>

#include "debug/snapshots/GameSnapshotController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace Plumora::Utils::Debug::Console {

/// Takes the tester's user name and password for the snapshot server. The password lives only in
/// its field (shown as stars) until it is sent, and the fields are cleared when the form hides.
class LoginForm : public engine::Behaviour {
public:
    using Message = SavedDataManager::GameSnapshotController::Message;

    /// Raised after a successful login.
    engine::Event<> LoggedInEvent;

    engine::Ref<engine::InputField> username_input;
    engine::Ref<engine::InputField> password_input;
    engine::Ref<engine::Button> login_button;
    engine::Ref<engine::Text> info_message;

    /// Shows the form, with the message in the info line when given.
    void Show(const std::optional<Message>& _message = std::nullopt);
    void SetInfoText(const std::string& _message, Message::Type _type);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Submit();
    void ClearFields();
    void OnNotAuthenticated(const Message& message);
    engine::Routine HideAfterSuccess();

    bool buttonBound_ = false;
    std::optional<Message> pendingMessage_;
};

}  // namespace Plumora::Utils::Debug::Console

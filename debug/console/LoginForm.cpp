/*
 * Sends the typed user name and password to GameSnapshotController and shows the outcome in the
 * info line. Show activates the object, and OnEnable then clears the fields and writes any pending
 * message. Submit locks the login button until the reply comes; a success raises LoggedInEvent and
 * hides the form after a short wait.
 */
#include "debug/console/LoginForm.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"

namespace Plumora::Utils::Debug::Console {

using SavedDataManager::GameSnapshotController;
using Type = LoginForm::Message::Type;

namespace {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

void LoginForm::Start() {
    // Start can run more than once, since Show calls it directly, so the flag keeps the button
    // from submitting twice per click.
    if (login_button && !buttonBound_) {
        login_button->onClick.AddListener(this, [this] { Submit(); });
        buttonBound_ = true;
    }
}

void LoginForm::OnEnable() {
    GameSnapshotController::NotAuthenticatedActionEvent.Add(this, &LoginForm::OnNotAuthenticated);
    ClearFields();
    SetInfoText("", Type::Info);
    // Written after the clearing above, which would otherwise wipe it.
    if (pendingMessage_) SetInfoText(pendingMessage_->text, pendingMessage_->type);
    pendingMessage_.reset();
}

void LoginForm::OnDisable() {
    GameSnapshotController::NotAuthenticatedActionEvent.Remove(this, &LoginForm::OnNotAuthenticated);
    ClearFields();
    SetInfoText("", Type::Info);
}

void LoginForm::Show(const std::optional<Message>& _message) {
    Start();  // the button works from the first showing, also before the form's first frame
    // An active form gets no new OnEnable, so the message is written directly and the typed text
    // stays.
    if (gameObject()->activeSelf()) {
        if (_message) SetInfoText(_message->text, _message->type);
        return;
    }
    // Stored before the activation, because OnEnable reads it.
    pendingMessage_ = _message;
    gameObject()->SetActive(true);
}

void LoginForm::SetInfoText(const std::string& _message, Type _type) {
    if (!info_message) return;
    info_message->SetText(_message);
    info_message->SetColor(Message{_message, _type}.GetTextColor());
}

void LoginForm::OnNotAuthenticated(const Message& message) { SetInfoText(message.text, message.type); }

void LoginForm::ClearFields() {
    if (username_input) username_input->SetText("");
    if (password_input) password_input->SetText("");
}

void LoginForm::Submit() {
    SetInfoText("Authenticating...", Type::Info);
    const std::string username = username_input ? username_input->text() : std::string();
    const std::string password = password_input ? password_input->text() : std::string();
    if (IsBlank(username) || IsBlank(password)) {
        SetInfoText("Username/password cannot be empty.", Type::Error);
        return;
    }
    // Locked only after the blank check, so the early return leaves the button usable. While
    // locked, it cannot send a second request.
    if (login_button) login_button->SetInteractable(false);
    engine::Ref<LoginForm> self(this);
    GameSnapshotController::Authenticate(username, password, [self](std::optional<SavedDataManager::Data::LoginResponse> reply) {
        if (!self) return;
        if (self->login_button) self->login_button->SetInteractable(true);
        // An empty reply means that no answer came; a refused login arrives as a reply with a
        // status.
        if (!reply) return self->SetInfoText("Failed communicating with server.", Type::Error);
        if (reply->status == SavedDataManager::Data::ResponseCodes::STATUS_SUCCESS) {
            self->SetInfoText("Authenticated successfully.", Type::Success);
            self->LoggedInEvent.Invoke();
            // A listener of LoggedInEvent may have hidden the form, so the routine starts only
            // while it is still active.
            if (self->isActiveAndEnabled()) self->StartRoutine(self->HideAfterSuccess());
        } else if (reply->status == SavedDataManager::Data::ResponseCodes::STATUS_FAILED) {
            self->SetInfoText("Authentication failed.", Type::Error);
            self->ClearFields();
        } else {
            self->SetInfoText("Unhandled response from server.", Type::Error);
            platform::Log::Warning("Unhandled login response with status: " + reply->status);
        }
    });
}

engine::Routine LoginForm::HideAfterSuccess() {
    // Leaves the success message readable for half a second.
    co_await engine::WaitRealtime{0.5f};
    gameObject()->SetActive(false);
}

}  // namespace Plumora::Utils::Debug::Console

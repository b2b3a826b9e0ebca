#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

/// A yes/no question over a console page: Present shows it with its texts and callbacks; each
/// button runs its callback once and hides it.
class ConfirmationDialogPopup : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Text> cancel_label;
    engine::Ref<engine::Text> confirm_label;
    std::function<void()> on_cancel;
    std::function<void()> on_confirm;

    void Present(const std::string& _label, const std::string& _cancel_label, const std::string& _confirm_label,
                 std::function<void()> _on_cancel, std::function<void()> _on_confirm);
    void Cancel();
    void Confirm();
};

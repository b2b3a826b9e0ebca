/*
 * Fills in the dialog's texts, shows its object and keeps two callbacks, of which the pressed
 * button runs its own. The callback of the other button stays stored until the next Present
 * replaces it.
 */
#include "debug/console/ConfirmationDialogPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void ConfirmationDialogPopup::Present(const std::string& _label, const std::string& _cancel_label,
                                      const std::string& _confirm_label, std::function<void()> _on_cancel,
                                      std::function<void()> _on_confirm) {
    if (label) label->SetText(_label);
    if (cancel_label) cancel_label->SetText(_cancel_label);
    if (confirm_label) confirm_label->SetText(_confirm_label);
    gameObject()->SetActive(true);
    on_cancel = std::move(_on_cancel);
    on_confirm = std::move(_on_confirm);
}

void ConfirmationDialogPopup::Cancel() {
    // Taken out first: the callback may present the pop-up again.
    auto callback = std::exchange(on_cancel, nullptr);
    // Hidden before the callback runs, so that a callback which calls Present leaves the dialog
    // open.
    gameObject()->SetActive(false);
    if (callback) callback();
}

void ConfirmationDialogPopup::Confirm() {
    auto callback = std::exchange(on_confirm, nullptr);
    gameObject()->SetActive(false);
    if (callback) callback();
}

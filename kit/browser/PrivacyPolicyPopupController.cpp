/*
 * Wires the four named parts of the no-connection pop-up to their tap and animation callbacks. A
 * button's tap goes through Press, which plays the animation and leaves the action to the
 * completion callback, while a background tap closes directly. Each path ends in Close, and
 * closing_ makes it take effect once.
 */
#include "kit/browser/PrivacyPolicyPopupController.h"

#include "engine/core/Engine.h"
#include "kit/browser/PrivacyPolicyCallbacks.h"
#include "kit/browser/PrivacyPolicyController.h"
#include "platform/Log.h"

namespace Plumora {

void PrivacyPolicyPopupController::Start() {
    engine::KeepAcrossScenes(gameObject());
    if (PrivacyPolicyCallbacks* part = Wire(BACKGROUND_NAME, background)) part->action_callback = [this] { Close(); };
    // The main panel only stops the tap from reaching the background.
    if (PrivacyPolicyCallbacks* part = Wire(MAIN_NAME, main)) part->action_callback = [] {};
    if (PrivacyPolicyCallbacks* part = Wire(BTN_CLOSE_NAME, btn_close)) {
        part->action_callback = [this, part] { Press(part); };
        part->anim_completed_callback = [this] { Close(); };
    }
    if (PrivacyPolicyCallbacks* part = Wire(BTN_TRY_AGAIN_NAME, btn_try_again)) {
        part->action_callback = [this, part] { Press(part); };
        part->anim_completed_callback = [this] {
            // The background may have been tapped while this animation was still playing; the
            // policy must not open from a pop-up that is already closing.
            if (closing_) return;
            PrivacyPolicyController::Show();
            Close();
        };
    }
}

PrivacyPolicyCallbacks* PrivacyPolicyPopupController::Wire(const char* name, engine::Ref<engine::GameObject>& part) {
    engine::GameObject* object = engine::GameObject::Find(name);
    // Assigned before the check, so the reference is empty when the part is missing.
    part = object;
    if (!object) {
        platform::Log::Error(std::string("PrivacyPolicyPopupController: the pop-up has no object named \"") + name + "\"");
        return nullptr;
    }
    return object->AddComponent<PrivacyPolicyCallbacks>();
}

void PrivacyPolicyPopupController::Press(PrivacyPolicyCallbacks* part) {
    if (closing_) return;
    if (auto* sound = part->GetComponent<engine::AudioSource>()) sound->Play();
    // With no animation running, no end would ever be reported and the button would do nothing.
    if (!part->PlayAnimation() && part->anim_completed_callback) part->anim_completed_callback();
}

void PrivacyPolicyPopupController::Close() {
    if (closing_) return;
    closing_ = true;
    engine::Destroy(gameObject());
}

}  // namespace Plumora

#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Plumora {

class PrivacyPolicyCallbacks;

/// The no-connection pop-up of the privacy policy: tapping the background closes it, "close"
/// and "try again" play their animation and sound first; "try again" then opens the policy again.
class PrivacyPolicyPopupController : public engine::Behaviour {
public:
    static constexpr const char* BACKGROUND_NAME = "PrivacyPolicyPopupBackground";
    static constexpr const char* MAIN_NAME = "PrivacyPolicyPopupMain";
    static constexpr const char* BTN_CLOSE_NAME = "PrivacyPolicyPopupBtnClose";
    static constexpr const char* BTN_TRY_AGAIN_NAME = "PrivacyPolicyPopupBtnTryAgain";

    /// Set in the scene data; not used.
    engine::Ref<engine::AudioSource> audioPlayer;
    std::string intro;

    engine::Ref<engine::GameObject> background;
    engine::Ref<engine::GameObject> main;
    engine::Ref<engine::GameObject> btn_close;
    engine::Ref<engine::GameObject> btn_try_again;

    void Start() override;

private:
    /// Finds the part by name and gives it its callbacks; nullptr (logged) when it is missing.
    PrivacyPolicyCallbacks* Wire(const char* name, engine::Ref<engine::GameObject>& part);
    /// Plays the part's animation and sound; without an animation its completion runs at once.
    void Press(PrivacyPolicyCallbacks* part);
    void Close();

    bool closing_ = false;
};

}  // namespace Plumora

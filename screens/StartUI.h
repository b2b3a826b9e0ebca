#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/window/UserInterfaceBase.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine
class UIButtonScaler;

/// The start screen of "_StartScene": background, logo and the settings, privacy and play
/// buttons. Plays the intro music, brings the logo and buttons in (slowly on the very first run,
/// quickly after), keeps the play button pulsing and goes to the house on play. It is never opened
/// or closed as a window.
class StartUI : public UserInterfaceBase {
public:
    static constexpr const char* HOUSE_SCENE = "House";
    /// Seconds after the intro music starts that its loop starts, whatever the intro's length.
    static constexpr float kLoopMusicDelay = 3.8f;
    /// The play button's pulse: down to this scale and back, each way over kPulseTime.
    static constexpr float kPulseScale = 0.7f;
    static constexpr float kPulseTime = 1.0f;

    // Set on the scene object.
    engine::Ref<engine::RectTransform> backGround;
    engine::Ref<engine::GameObject> logo, settingsButton, privacyButton, playButton;
    engine::Ref<UIButtonScaler> playButtonScaler;
    SoundItem uiClickSound, introSoundtrackIntro, introSoundtrackLoop;

    /// The screen's own rectangle.
    engine::Ref<engine::RectTransform> canvas;
    /// The play button's pulse.
    engine::TweenHandle playButtonDescr;

    bool isOpen() const override { return isOpenField_; }
    void SetIsOpen(bool open) override { isOpenField_ = open; }
    bool isMoving() const override { return isMovingField_; }
    void SetIsMoving(bool moving) override { isMovingField_ = moving; }

    // Button handlers, wired in the scene by name.
    /// Reports the first play, clicks and changes to the house (refused while a change runs).
    void Play();
    /// Clicks and shows the privacy policy.
    void PrivacyPolicy();

    /// Logo and buttons in; `longIntro` on the first run of the app.
    void PlayIntro(bool longIntro);
    void StartPlayButtonPulse();
    void StopPlayButtonPulse();
    /// Sizes the background to cover `canvas` keeping its proportions.
    void FitBackground();

    void Awake() override;
    void Start() override;
    /// Fits the background again when the screen's size has changed (the canvas is sized after
    /// the first frame, and windows are resized).
    void LateUpdate() override;

private:
    engine::Vec2 fittedFor_;
    bool isOpenField_ = false;
    bool isMovingField_ = false;
};

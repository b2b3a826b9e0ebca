#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/window/UserInterfaceBase.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Transform;
}  // namespace engine

/// An on/off switch drawn as a knob sliding over a track.
class SliderToggle : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::RectTransform> backgroundGraphic, movingGraphic;
    bool playSound = true;
    SoundItem clickSound;
    engine::Color OffColor{0.9f, 0.3f, 0.3f, 1}, OnColor{0.35f, 0.8f, 0.4f, 1};
    float moveTime = 0.2f, offset = 20;
    engine::UIEvent<bool> onValueChanged{"SliderToggle.onValueChanged"};

    bool isOn() const { return m_IsOn; }
    /// Sets without raising the event.
    void SetIsOn(bool on) { SetValue(on, false); }
    /// Nothing when unchanged; else moves the knob and raises the event when `sendCallback`.
    void SetValue(bool value, bool sendCallback);
    /// Toggles without the event.
    void InternalToggle() { SetValue(!m_IsOn, false); }
    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// The knob's anchored x for a state.
    float KnobX(bool on) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void PlaceKnob(bool animate);
    bool m_IsOn = true;
    engine::TweenHandle moveTween_, colourTween_;
};

/// The sound page: effect and music volume sliders and their switches.
class SettingsTabUI : public engine::Behaviour {
public:
    /// A slider at or below this is off.
    static constexpr float OFF_THRESHOLD = 0.001f;
    SoundItem clickSound;
    engine::Ref<engine::Slider> SoundsSlider, MusicSlider;
    engine::Ref<SliderToggle> SoundsToggle, MusicToggle;

    void OnSoundsToggle(bool on);
    void OnMusicToggle(bool on);
    void OnSoundsSliderChange(float value);
    void OnMusicSliderChange(float value);
    void OnAdsToggle(bool on);

    void Start() override;
};

/// One row of the credits: a name and what it is.
class CreditLine : public engine::Behaviour {
public:
    engine::Ref<engine::Text> nameText, roleText;
    void SetName(const std::string& name);
    void SetRole(const std::string& role);
};

/// The credits page: a scrolling list that starts at its top every time it is shown.
class CreditsTabUI : public engine::Behaviour {
public:
    engine::Ref<engine::ScrollRect> scrollRect;
    void OnEnable() override;
};

/// The settings window: tab pages (sound, credits) with their tab buttons. In the house it
/// tells the HUD it is open, which shows the back-to-start button.
class SettingsPopUpUI : public UserInterfaceBase {
public:
    static inline engine::Ref<SettingsPopUpUI> Instance;
    std::string activeTabButton = "ui/tab_active", inactiveTabButton = "ui/tab_inactive";
    std::vector<engine::Ref<engine::GameObject>> tabs;
    std::vector<engine::Ref<engine::Image>> tabButtons;
    SoundItem uiClickSound;
    int selectedTab = 0;

    void Open() override;
    void Close() override;
    void OnClickTab(int tabIndex);
    void ClickTab(int tabIndex);
    void PlayUIClickSound();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void TellHUD(bool open);
};

/// The settings window under `canvas` (hidden until opened): the sound page and the credits of
/// the libraries, their licences and the font.
SettingsPopUpUI* BuildSettingsWindow(engine::Transform* canvas);

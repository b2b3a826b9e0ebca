/*
 * Builds the settings window in code and runs its two pages, sound and credits.
 * BuildSettingsWindow assembles the objects under an inactive root and then activates it, so that
 * Awake and Start run; Start picks the first tab and hides the window until Open. On the sound
 * page a moved slider or a tapped switch ends in one toggle handler per channel, which saves the
 * state in GameManager, applies it to SoundManager and sets the switch silently. Pages and tab
 * buttons are paired by index, and Open, Close and OnDestroy keep the house HUD informed.
 */
#include "screens/windows/SettingsPopUpUI.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/scene/GameManager.h"
#include "foundation/sound/SoundManager.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "screens/windows/IHouseHUD.h"
#include "screens/windows/WindowParts.h"

// ---- SliderToggle -----------------------------------------------------------------------------

void SliderToggle::Awake() { PlaceKnob(false); }

// The tweens are run by the tween manager, not by this object, so they are stopped here instead of
// running on after the switch is gone.
void SliderToggle::OnDestroy() {
    moveTween_.Cancel();
    colourTween_.Cancel();
}

// The two positions mirror each other around the track's centre. With the 200 wide track, the 80
// wide knob and the offset of -10 from Switch, on gives -10 + (100 - 40) = 50 and off gives 40 -
// 100 + 10 = -50. A missing graphic counts as zero width.
float SliderToggle::KnobX(bool on) const {
    const float half = backgroundGraphic ? backgroundGraphic->rect().width * 0.5f : 0;
    const float knob = movingGraphic ? movingGraphic->rect().width : 0;
    return on ? offset + (half - knob * 0.5f) : knob * 0.5f - half - offset;
}

void SliderToggle::PlaceKnob(bool animate) {
    if (!movingGraphic) return;
    const float x = KnobX(m_IsOn);
    engine::RectTransform* knob = movingGraphic.get();
    auto* image = knob->gameObject()->GetComponent<engine::Image>();
    const engine::Color colour = m_IsOn ? OnColor : OffColor;
    // Both running tweens stop before new ones start; otherwise a second quick tap would leave two
    // tweens pulling the knob to opposite ends. The new move begins wherever the knob is at that
    // moment.
    moveTween_.Cancel();
    colourTween_.Cancel();
    // Awake takes this path, so the knob appears in its place and colour at once instead of
    // sliding there.
    if (!animate) {
        knob->SetAnchoredPosition({x, knob->anchoredPosition().y});
        if (image) image->SetColor(colour);
        return;
    }
    // The tween callbacks hold Refs and test them on each step, because the knob may be destroyed
    // while a tween still runs. Only x is animated; y is read back each time and kept.
    engine::Ref<engine::RectTransform> ref(knob);
    moveTween_ = engine::Tweens().Value(knob->anchoredPosition().x, x,
                                        [ref](float value) {
                                            if (ref) ref->SetAnchoredPosition({value, ref->anchoredPosition().y});
                                        },
                                        {.duration = moveTime, .ease = engine::Ease::InSine});
    if (image) {
        engine::Ref<engine::Image> imageRef(image);
        colourTween_ = engine::Tweens().Value(image->color(), colour,
                                              [imageRef](engine::Color value) {
                                                  if (imageRef) imageRef->SetColor(value);
                                              },
                                              {.duration = moveTime});
    }
}

// The early return also ends the round trip with the page: a tap raises the event, the listener
// calls SetIsOn with the same value, and that call stops here. The state is stored before the
// event goes out, so a listener that asks isOn() gets the new value.
void SliderToggle::SetValue(bool value, bool sendCallback) {
    if (value == m_IsOn) return;
    m_IsOn = value;
    PlaceKnob(true);
    if (sendCallback) onValueChanged.Invoke(m_IsOn);
}

void SliderToggle::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.button != engine::PointerButton::Left) return;
    SetValue(!m_IsOn, true);
    // Played after the listeners have run, so for the sounds switch EnableSounds has already been
    // called with the new state.
    if (playSound) SoundManager::Play(&clickSound);
}

// ---- SettingsTabUI ----------------------------------------------------------------------------

void SettingsTabUI::Start() {
    SoundManager* sound = SoundManager::Instance.get();
    if (SoundsSlider) {
        // The saved volume is loaded without notifying and before the listener is added, so
        // filling in the slider does not count as a change by the player. With no SoundManager the
        // slider keeps the full volume it was built with.
        if (sound) SoundsSlider->SetValueWithoutNotify(sound->GetSoundVolume());
        SoundsSlider->onValueChanged.AddListener(this, [this](float value) { OnSoundsSliderChange(value); });
    }
    if (MusicSlider) {
        if (sound) MusicSlider->SetValueWithoutNotify(sound->GetMusicVolume());
        MusicSlider->onValueChanged.AddListener(this, [this](float value) { OnMusicSliderChange(value); });
    }
    // The switches show the saved on/off states, so a parent sees what the game does.
    GameManager* game = GameManager::Instance.get();
    if (SoundsToggle) {
        // SetIsOn raises no event, so showing the saved state does not save it again. With no
        // GameManager the switch stays on, its initial state.
        if (game) SoundsToggle->SetIsOn(game->GetSettingState(Setting::Sounds));
        SoundsToggle->onValueChanged.AddListener(this, [this](bool on) { OnSoundsToggle(on); });
    }
    if (MusicToggle) {
        if (game) MusicToggle->SetIsOn(game->GetSettingState(Setting::Music));
        MusicToggle->onValueChanged.AddListener(this, [this](bool on) { OnMusicToggle(on); });
    }
}

// Shared by the switch and the slider. When the switch was tapped, the last line changes nothing;
// when the slider crossed the threshold, it moves the knob to match. Each manager may be absent,
// and the other steps still run.
void SettingsTabUI::OnSoundsToggle(bool on) {
    if (GameManager* game = GameManager::Instance.get()) game->SetSettingState(Setting::Sounds, on);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->EnableSounds(on);
    if (SoundsToggle) SoundsToggle->SetIsOn(on);
}

void SettingsTabUI::OnMusicToggle(bool on) {
    if (GameManager* game = GameManager::Instance.get()) game->SetSettingState(Setting::Music, on);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->EnableMusic(on);
    if (MusicToggle) MusicToggle->SetIsOn(on);
}

void SettingsTabUI::OnSoundsSliderChange(float value) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->SetSoundVolume(value);
    GameManager* game = GameManager::Instance.get();
    // At or below 0.001 the channel is turned off, so 0.0005 is off although it is not zero. Above
    // it, the toggle runs only if the saved state is off: dragging from 0 to 0.4 switches sounds
    // on once, and further steps change just the volume. With no GameManager there is no saved
    // state to compare, so every step above the threshold switches on.
    if (value <= OFF_THRESHOLD)
        OnSoundsToggle(false);
    else if (!game || !game->GetSettingState(Setting::Sounds))
        OnSoundsToggle(true);
}

// Follows the same rule as the sounds slider, but with the music volume and the music setting, so
// the two channels go on and off independently.
void SettingsTabUI::OnMusicSliderChange(float value) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->SetMusicVolume(value);
    GameManager* game = GameManager::Instance.get();
    if (value <= OFF_THRESHOLD)
        OnMusicToggle(false);
    else if (!game || !game->GetSettingState(Setting::Music))
        OnMusicToggle(true);
}

void SettingsTabUI::OnAdsToggle(bool on) {
    SoundManager::Play(&clickSound);
    if (GameManager* game = GameManager::Instance.get()) game->SetSettingState(Setting::Ads, on);
}

// ---- Credits ----------------------------------------------------------------------------------

void CreditLine::SetName(const std::string& name) {
    if (nameText) nameText->SetText(name);
}

void CreditLine::SetRole(const std::string& role) {
    if (roleText) roleText->SetText(role);
}

void CreditsTabUI::OnEnable() {
    // In normalized scrolling 1 is the top and 0 the bottom. ClickTab triggers this by activating
    // the page.
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

// ---- SettingsPopUpUI --------------------------------------------------------------------------

void SettingsPopUpUI::Awake() {
    UserInterfaceBase::Awake();
    // The window that woke last is the one found through Instance.
    Instance = this;
}

void SettingsPopUpUI::OnDestroy() {
    // Cleared only if it still points here, so destroying an older window does not drop a newer
    // one that has taken its place.
    if (Instance.get() == this) Instance.reset();
    // A window destroyed while open or in motion does not pass through Close, so the HUD is told
    // here that it is gone.
    if (isOpen() || isMoving()) TellHUD(false);
    UserInterfaceBase::OnDestroy();
}

void SettingsPopUpUI::Start() {
    // Scaled to nothing in x and y, ready for the opening tween. ClickTab is used rather than
    // OnClickTab, so choosing the first page makes no click sound.
    transform()->SetLocalScale({0, 0, 1});
    ClickTab(0);
    gameObject()->SetActive(false);
}

void SettingsPopUpUI::TellHUD(bool open) {
    // The HUD service exists only while something provides it; elsewhere the window works without
    // telling anyone.
    if (IHouseHUD* hud = engine::Service<IHouseHUD>::Get()) hud->OnOpenSettingsMenu(open);
}

void SettingsPopUpUI::ClickTab(int tabIndex) {
    // An index outside the pages is ignored and the current page stays. The size is cast to int so
    // that a negative index is not compared as a huge unsigned number.
    if (tabIndex < 0 || tabIndex >= static_cast<int>(tabs.size())) return;
    selectedTab = tabIndex;
    for (std::size_t i = 0; i < tabButtons.size(); ++i) {
        if (!tabButtons[i]) continue;
        const std::string& art = static_cast<int>(i) == tabIndex ? activeTabButton : inactiveTabButton;
        // The sprite is made for the button's present size, so the art fits even if buttons differ
        // in width.
        const engine::Vec2 size = tabButtons[i]->rectTransform()->rect().size();
        tabButtons[i]->SetSprite(engine::Sprite::Create(art, nullptr, {0, 0, size.x, size.y}));
    }
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->SetActive(static_cast<int>(i) == tabIndex);
}

void SettingsPopUpUI::OnClickTab(int tabIndex) {
    PlayUIClickSound();
    ClickTab(tabIndex);
}

void SettingsPopUpUI::PlayUIClickSound() { SoundManager::Play(&uiClickSound); }

void SettingsPopUpUI::Open() {
    // Open works as a toggle, so the visit is tracked only when the window is at rest and closed,
    // not when this call will close it or comes during a tween.
    if (!isOpen() && !isMoving()) {
        Plumora::GoogleAnalytics::TrackPageview("Settings");
        AnalyticsWrapper::TrackEventOnce("Opened Settings", "Opened Settings");
    }
    PlayUIClickSound();
    if (isMoving()) return;
    // Read before either tween starts, so the HUD hears the direction chosen here whatever the
    // tween does to isOpen().
    const bool opening = !isOpen();
    if (opening)
        TweenOpen();
    else
        TweenClose();
    TellHUD(opening);
}

void SettingsPopUpUI::Close() {
    UserInterfaceBase::Close();
    TellHUD(false);
}

// ---- Building ---------------------------------------------------------------------------------

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace windowparts;

// The table's length is written out as 14, so a new row needs that number raised. A length larger
// than the rows given would leave null pointers, which must not reach the std::string parameters
// of SetName and SetRole.
struct Credit {
    const char* name;
    const char* role;
};
// What the game is made with, and under which licence each comes.
constexpr std::array<Credit, 14> kCredits{{
    {"Fluffins", "made by the Plumora studio"},
    {"Comfortaa", "the font, by Johan Aakerlund, SIL Open Font License 1.1"},
    {"SDL2", "window, input and sound, zlib License"},
    {"SDL2_ttf", "text drawing, zlib License"},
    {"SDL2_mixer", "sound mixing, zlib License"},
    {"FreeType", "font rendering, FreeType License"},
    {"Box2D", "physics, MIT License"},
    {"nlohmann/json", "JSON reading, MIT License"},
    {"{fmt}", "text formatting, MIT License"},
    {"libcurl", "network requests, curl License"},
    {"OpenSSL", "secure connections, Apache License 2.0"},
    {"libpng", "pictures, libpng License"},
    {"zlib", "compression, zlib License"},
    {"SQLite", "local data, public domain"},
}};

engine::Slider* VolumeSlider(const std::string& name, engine::Transform* parent, Vec2 position) {
    engine::Image* track = Picture(name, parent, "ui/slider_track", {560, 60}, position, true);
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    GameObject* fillArea = GameObject::Create("FillArea", track->transform());
    engine::RectTransform* areaRect = engine::RectTransform::Ensure(fillArea);
    areaRect->SetAnchors({0, 0}, {1, 1});
    // Stretched anchors with a negative size delta inset the area: 560 - 24 = 536 wide and 60 - 20
    // = 40 high, so the track's rim stays visible around the fill.
    areaRect->SetSizeDelta({-24, -20});
    engine::Image* fill = Picture("Fill", fillArea->transform(), "ui/slider_fill", {560, 40});
    // A zero delta lets the fill take its size from its anchors alone, replacing the 560 by 40 it
    // was created with.
    fill->rectTransform()->SetSizeDelta({0, 0});
    slider->SetFillRect(fill->rectTransform());
    GameObject* handleArea = GameObject::Create("HandleArea", track->transform());
    engine::RectTransform* handleAreaRect = engine::RectTransform::Ensure(handleArea);
    handleAreaRect->SetAnchors({0, 0}, {1, 1});
    // The handle gets its own area, 560 - 40 = 520 wide, so its travel can differ from the extent
    // of the fill.
    handleAreaRect->SetSizeDelta({-40, 0});
    engine::Image* handle = Picture("Handle", handleArea->transform(), "ui/slider_knob", {84, 84});
    slider->SetHandleRect(handle->rectTransform());
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetValueWithoutNotify(1);
    return slider;
}

SliderToggle* Switch(const std::string& name, engine::Transform* parent, Vec2 position) {
    engine::Image* track = Picture(name, parent, "ui/switch_track", {200, 90}, position, true);
    engine::Image* knob = Picture("Knob", track->transform(), "ui/switch_knob", {80, 80});
    knob->rectTransform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto* toggle = track->gameObject()->AddComponent<SliderToggle>();
    toggle->backgroundGraphic = track->rectTransform();
    toggle->movingGraphic = knob->rectTransform();
    // An offset of 0 would put the knob flush with the track's end; -10 leaves a gap of 10 there.
    // The default of 20 would push it beyond the track.
    toggle->offset = -10;
    toggle->clickSound = SoundItem("ButtonClick");
    return toggle;
}

}  // namespace

SettingsPopUpUI* BuildSettingsWindow(engine::Transform* canvas) {
    if (!canvas) return nullptr;
    GameObject* root = GameObject::Create("SettingsPopUpUI", canvas);
    // Kept inactive during the build so that Awake and Start wait until the fields are filled;
    // SliderToggle::Awake, for one, needs its knob and track.
    root->SetActive(false);
    engine::RectTransform* rootRect = Rect(root, {0, 0});
    rootRect->SetAnchors({0, 0}, {1, 1});
    auto* window = root->AddComponent<SettingsPopUpUI>();
    window->uiClickSound = SoundItem("ButtonClick");
    // The button callbacks hold this Ref rather than the raw pointer, so a click after the window
    // is destroyed does nothing.
    engine::Ref<SettingsPopUpUI> ref(window);
    Backdrop(root->transform());
    engine::Image* panel = Picture("Panel", root->transform(), "ui/window_panel", {1300, 900}, {}, true);
    engine::Transform* body = panel->transform();
    MakeButton("Close", body, "ui/close_button", {120, 120}, {600, 400}, [ref] {
        if (ref) ref->Close();
    });

    const char* tabNames[] = {"Sound", "Credits"};
    for (int i = 0; i < 2; ++i) {
        // The tabs are centred at -170 and 170; being 320 wide, they leave a gap of 20 between
        // them.
        engine::Button* tab = MakeButton(std::string("Tab") + tabNames[i], body, "ui/tab_inactive", {320, 110},
                                         {-170.0f + 340.0f * static_cast<float>(i), 360}, [ref, i] {
                                             if (ref) ref->OnClickTab(i);
                                         });
        Label("Label", tab->transform(), tabNames[i], 52, {320, 110});
        // The position in tabButtons must match that in tabs, so the pages below are added in the
        // order of tabNames: sound, then credits.
        window->tabButtons.push_back(tab->gameObject()->GetComponent<engine::Image>());
    }

    // The sound page.
    GameObject* soundPage = GameObject::Create("SoundPage", body);
    // The page spans 265 down to -385 within the panel, which keeps it below the tab buttons,
    // whose lower edge is at 305.
    Rect(soundPage, {1200, 650}, {0, -60});
    auto* soundTab = soundPage->AddComponent<SettingsTabUI>();
    soundTab->clickSound = SoundItem("ButtonClick");
    Picture("SoundsIcon", soundPage->transform(), "ui/icon_sounds", {110, 110}, {-470, 120});
    soundTab->SoundsSlider = VolumeSlider("SoundsSlider", soundPage->transform(), {-60, 120});
    soundTab->SoundsToggle = Switch("SoundsToggle", soundPage->transform(), {400, 120});
    Picture("MusicIcon", soundPage->transform(), "ui/icon_music", {110, 110}, {-470, -110});
    soundTab->MusicSlider = VolumeSlider("MusicSlider", soundPage->transform(), {-60, -110});
    soundTab->MusicToggle = Switch("MusicToggle", soundPage->transform(), {400, -110});
    window->tabs.push_back(soundPage);

    // The credits page.
    GameObject* creditsPage = GameObject::Create("CreditsPage", body);
    Rect(creditsPage, {1200, 650}, {0, -60});
    auto* credits = creditsPage->AddComponent<CreditsTabUI>();
    engine::Image* view = Picture("View", creditsPage->transform(), "", {1140, 620}, {}, true);
    // Fully transparent: the view gives the scroll area its extent without painting over the
    // panel.
    view->SetColor({1, 1, 1, 0});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetViewport(view->rectTransform());
    GameObject* content = GameObject::Create("Content", view->transform());
    constexpr float kRow = 110;
    // 14 rows of 110 make 1540, against a view 620 high, so 920 can be scrolled. The height
    // follows the table when rows are added.
    const float height = kRow * static_cast<float>(kCredits.size());
    engine::RectTransform* contentRect = Rect(content, {1140, height}, {0, 0}, {0.5f, 1});
    // Anchor and pivot are both at the top centre, so the list hangs from the view's upper edge
    // and grows downwards.
    contentRect->SetPivot({0.5f, 1});
    scroll->SetContent(contentRect);
    for (std::size_t i = 0; i < kCredits.size(); ++i) {
        GameObject* row = GameObject::Create(std::string("Credit") + std::to_string(i), content->transform());
        // Rows are placed by their centres: the first at -55, the second at -165, the last at
        // -1485, whose lower edge meets the content's end at -1540.
        Rect(row, {1140, kRow}, {0, -kRow * (static_cast<float>(i) + 0.5f)}, {0.5f, 1});
        auto* line = row->AddComponent<CreditLine>();
        // The name covers 50 to -6 and the role -6 to -50 around the row's centre, so they touch
        // without overlapping.
        line->nameText = Label("Name", row->transform(), "", 46, {1100, 56}, {0, 22});
        line->roleText = Label("Role", row->transform(), "", 32, {1100, 44}, {0, -28});
        line->SetName(kCredits[i].name);
        line->SetRole(kCredits[i].role);
    }
    credits->scrollRect = scroll;
    window->tabs.push_back(creditsPage);

    // Made active once so that its creation steps run; its first frame hides it again.
    root->SetActive(true);
    return window;
}

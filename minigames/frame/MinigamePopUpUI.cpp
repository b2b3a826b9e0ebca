/*
 * Shows the minigame window, with a lock on closed tiles and a pulse on unlocked but unplayed
 * ones, and starts a minigame when its tile is clicked. The opener builds the window on the first
 * request and afterwards reuses it, each request toggling it. Start wires the tiles and hides the
 * window, so it has to run before the window opens; Open calls it if needed. Locks and pulses are
 * worked out from MinigameManager at each opening, and its state event updates the locks in
 * between. Panels, scalers and pulse tweens share one index, which is also the Minigame value.
 */
#include "minigames/frame/MinigamePopUpUI.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/save/SavedData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/window/CanvasReferences.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "minigames/frame/MinigameManager.h"
#include "platform/Log.h"
#include "screens/UIButtonScaler.h"
#include "screens/windows/WindowParts.h"

namespace {

// A tile of 220 units swells to 242 at the peak of the pulse.
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 1.0f;

const char* StateName(MinigameState state) { return state == MinigameState::Unlocked ? "Unlocked" : "Locked"; }

}  // namespace

void MinigamePopUpUI::Awake() {
    UserInterfaceBase::Awake();
    MinigameManager::OnMinigameStateChanged.Add(this, &MinigamePopUpUI::OnMinigameStateChanged);
}

void MinigamePopUpUI::OnDestroy() {
    MinigameManager::OnMinigameStateChanged.Remove(this, &MinigamePopUpUI::OnMinigameStateChanged);
    // The pulses loop without end, so they are cancelled here and do not run on after the window.
    for (size_t i = 0; i < minigamePanelsDescr.size(); ++i) StopPulse(static_cast<int>(i));
    UserInterfaceBase::OnDestroy();
}

void MinigamePopUpUI::Start() {
    // Open may have run this already. A second pass would add the scaler handlers twice and hide a
    // window that is open.
    if (set_) return;
    set_ = true;
    SetUpMinigameLocks();
    // One tween handle per panel, empty while it does not pulse. StopPulse and IsPulsing take
    // their range from this list, so they do nothing until it is sized.
    minigamePanelsDescr.assign(minigamePanels.size(), {});
    engine::Ref<MinigamePopUpUI> self(this);
    for (size_t i = 0; i < minigamePanels.size(); ++i) {
        const int index = static_cast<int>(i);
        if (engine::GameObject* panel = minigamePanels[i].button.get())
            if (auto* button = panel->GetComponent<engine::Button>()) {
                // Earlier click listeners are dropped, so one click starts the minigame once.
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener(this, [self, index] {
                    if (self) self->StartMinigame(index);
                });
            }
        // The scaler list may be shorter than the panel list; a panel without a scaler still takes
        // clicks but does not pause its pulse while pressed.
        if (i < minigamePanelButtons.size())
            if (UIButtonScaler* scaler = minigamePanelButtons[i].get()) {
                scaler->SetIndex(index);
                scaler->OnAnimateIn.Add(this, [self](int at) {
                    if (self) self->OnPanelPressed(at);
                });
                scaler->OnAnimateOut.Add(this, [self](int at) {
                    if (self) self->OnPanelReleased(at);
                });
            }
    }
    transform()->SetLocalScale({0, 0, 1});
    gameObject()->SetActive(false);
}

// Looks only at the frame's saved state. A tile opened solely by the MINIGAMES_UNLOCKED value does
// not count as new and does not pulse.
bool MinigamePopUpUI::IsNew(Minigame minigame) const {
    MinigameManager* frame = MinigameManager::Instance.get();
    return frame && frame->GetMinigameState(minigame) == MinigameState::Unlocked && !frame->IsMinigameBeenPlayed(minigame);
}

void MinigamePopUpUI::SetUpMinigameLocks() {
    // The value 1 opens each tile whatever the frame says. Without it, a missing frame leaves them
    // locked.
    const bool allUnlocked = SavedData::GetInt(ItemPurchasePopUp::MINIGAMES_UNLOCKED, 0) == 1;
    MinigameManager* frame = MinigameManager::Instance.get();
    for (MinigamePanelUI& panel : minigamePanels) {
        const bool unlocked = allUnlocked || (frame && frame->GetMinigameState(panel.minigame) == MinigameState::Unlocked);
        panel.ActivateMinigameLock(!unlocked);
    }
}

static engine::Transform* PanelTransform(const MinigamePanelUI& panel) {
    return panel.button ? panel.button->transform() : nullptr;
}

void MinigamePopUpUI::StopPulse(int index) {
    if (index < 0 || index >= static_cast<int>(minigamePanelsDescr.size())) return;
    if (minigamePanelsDescr[index]) engine::Tweens().Cancel(minigamePanelsDescr[index]);
    minigamePanelsDescr[index] = {};
    // The tween can be stopped at any size on its way, so the tile is put back to full size by
    // hand.
    if (engine::Transform* panel = PanelTransform(minigamePanels[index])) panel->SetLocalScale({1, 1, 1});
}

// The index must be a valid panel: StopPulse ignores one out of range, but the lookup after it
// does not check.
void MinigamePopUpUI::StartPulse(int index) {
    // Stopping first keeps a single tween per panel and lets the pulse begin at scale 1 instead of
    // a half-swollen size.
    StopPulse(index);
    engine::Transform* panel = PanelTransform(minigamePanels[index]);
    if (!panel) return;
    minigamePanelsDescr[index] = engine::Tweens().Scale(panel, {kPulseScale, kPulseScale, 1},
                                                        {.duration = kPulseSeconds,
                                                         .ease = engine::Ease::InOutQuad,
                                                         .loops = engine::TweenDef::kInfiniteLoops,
                                                         .pingPong = true,
                                                         .target = panel->gameObject()});
}

bool MinigamePopUpUI::IsPulsing(int index) const {
    return index >= 0 && index < static_cast<int>(minigamePanelsDescr.size()) && minigamePanelsDescr[index];
}

// Decided anew at each opening, because a minigame may have been played or unlocked since the last
// one.
void MinigamePopUpUI::OnOpen() {
    for (size_t i = 0; i < minigamePanels.size(); ++i) {
        if (IsNew(minigamePanels[i].minigame))
            StartPulse(static_cast<int>(i));
        else
            StopPulse(static_cast<int>(i));
    }
}

void MinigamePopUpUI::Open() {
    if (!set_) Start();
    // Tested before the state changes below, so the page is counted only when this call is going
    // to open the window.
    if (!isOpen() && !isMoving()) Plumora::GoogleAnalytics::TrackPageview(PAGE_NAME);
    if (isMoving()) return;
    // Open works as a toggle: called on an open window it closes it. A call during the animation
    // has already returned above.
    if (isOpen()) {
        UserInterfaceBase::TweenClose();
        Plumora::GoogleAnalytics::TrackPageview("House");
    } else {
        UserInterfaceBase::TweenOpen();
        for (size_t i = 0; i < minigamePanels.size(); ++i) StopPulse(static_cast<int>(i));
        OnOpen();
    }
    // Locks are refreshed after either branch, since the saved values may have changed since
    // Start.
    SetUpMinigameLocks();
}

void MinigamePopUpUI::Close() {
    UserInterfaceBase::Close();
    Plumora::GoogleAnalytics::TrackPageview("House");
}

void MinigamePopUpUI::PlayUIClickSound() { SoundManager::Play(&uiClickSound); }

void MinigamePopUpUI::StartMinigame(int index) {
    if (index < 0 || index >= static_cast<int>(minigamePanels.size())) return;
    const MinigamePanelUI& panel = minigamePanels[index];
    if (panel.active) return;
    PlayUIClickSound();
    // OnMinigameStateChanged sets this flag when it hears of an unlock.
    if (analytics_FirstTimeFlag[index]) {
        const std::string text = std::string("Started ") + MinigameName(panel.minigame) + " Minigame";
        AnalyticsWrapper::TrackEventOnce(text, text);
    }
    MinigameManager* frame = MinigameManager::Instance.get();
    if (!frame) {
        platform::Log::Error("MinigamePopUpUI: no minigame frame to start " + std::string(MinigameName(panel.minigame)));
        return;
    }
    // LoadMinigame treats the empty text as "keep the instruction", so one set earlier still
    // travels along. Travellers chosen earlier are kept too.
    frame->LoadMinigame(panel.minigame, "", false);
}

void MinigamePopUpUI::OnPanelPressed(int index) { StopPulse(index); }

void MinigamePopUpUI::OnPanelReleased(int index) {
    StopPulse(index);
    // The minigame is checked again on release, so a tile that is no longer new stays at rest.
    if (index >= 0 && index < static_cast<int>(minigamePanels.size()) && IsNew(minigamePanels[index].minigame))
        StartPulse(index);
}

void MinigamePopUpUI::OnMinigameStateChanged(Minigame minigame, MinigameState state) {
    platform::Log::Info("state changed " + std::string(MinigameName(minigame)) + "  state: " + StateName(state));
    // The minigame's value is used directly as the panel index, which holds only while kPanels
    // keeps the order of the enum.
    const int index = static_cast<int>(minigame);
    if (index < 0 || index >= static_cast<int>(minigamePanels.size())) return;
    if (state == MinigameState::Unlocked) {
        analytics_FirstTimeFlag[index] = true;
        analytics_FirstTimeTimestamp[index] = engine::WallClock::Current()->UtcNowUnixSecondsWhole();
        minigamePanels[index].ActivateMinigameLock(false);
    } else {
        minigamePanels[index].ActivateMinigameLock(true);
    }
}

// ---- the opener ----

void MinigameWindowOpener::Awake() { engine::Service<IMinigameWindow>::Set(this); }

void MinigameWindowOpener::OnDestroy() {
    engine::Service<IMinigameWindow>::Clear(this);
    // The window hangs under the canvas and not under the opener, so it has to be destroyed
    // explicitly.
    if (MinigamePopUpUI* window = window_.get()) engine::Destroy(window->gameObject());
}

void MinigameWindowOpener::OpenMinigameWindow() {
    // If there is no canvas yet, window_ stays empty and the next request tries again.
    if (!window_) {
        CanvasReferences* canvas = CanvasReferences::Instance.get();
        if (!canvas) {
            platform::Log::Error("MinigameWindowOpener: no main canvas for the minigame window");
            return;
        }
        window_ = BuildMinigamePopUp(canvas->transform());
    }
    if (MinigamePopUpUI* window = window_.get()) window->Open();
}

// ---- building ----

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using windowparts::Picture;
using windowparts::Rect;

constexpr Vec2 kPanelSize{220, 220};
constexpr float kGap = 28;

// In minigame order: panel i is the minigame of value i.
constexpr Minigame kPanels[] = {Minigame::PetsRacing, Minigame::Drawing, Minigame::HatDecoration, Minigame::Golf,
                                Minigame::Jumper};

}  // namespace

MinigamePopUpUI* BuildMinigamePopUp(engine::Transform* canvas) {
    if (!canvas) return nullptr;
    GameObject* root = GameObject::Create("MinigamePopUp", canvas);
    // Kept inactive while it is assembled: Start wires only the panels it finds, so the panel list
    // has to be complete first.
    root->SetActive(false);
    RectTransform* rootRect = RectTransform::Ensure(root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});
    auto* window = root->AddComponent<MinigamePopUpUI>();
    window->uiClickSound = SoundItem("ButtonClick");

    // A soft veil over the house: a tap on it closes the window.
    engine::Ref<MinigamePopUpUI> ref(window);
    GameObject* veilObject = GameObject::Create("Veil", root->transform());
    RectTransform* veilRect = RectTransform::Ensure(veilObject);
    veilRect->SetAnchors({0, 0}, {1, 1});
    veilRect->SetSizeDelta({0, 0});
    auto* veil = veilObject->AddComponent<engine::Image>();
    veil->SetColor({0.16f, 0.1f, 0.05f, 0.35f});
    veil->SetRaycastTarget(true);
    veilObject->AddComponent<engine::Button>()->onClick.AddListener(window, [ref] {
        if (ref) ref->Close();
    });

    const int count = static_cast<int>(std::size(kPanels));
    // There is a gap between tiles and one at both ends: five tiles give 5 * 220 + 6 * 28 = 1268.
    // The height is 220 + 56 + 60 = 336.
    const float width = count * kPanelSize.x + (count + 1) * kGap;
    const float height = kPanelSize.y + 2 * kGap + 60;
    engine::Image* board = Picture("Board", root->transform(), "ui/minigame_window", {width, height}, {}, true);
    board->SetType(engine::Image::Type::Sliced);

    for (int i = 0; i < count; ++i) {
        const Minigame minigame = kPanels[i];
        // The tile's centre, measured from the middle of the board: -634 + 28 + 110 = -496 for the
        // first, then steps of 248, so the third sits at 0 and the fifth at 496.
        const float x = -width / 2 + kGap + kPanelSize.x / 2 + i * (kPanelSize.x + kGap);
        engine::Image* panel = Picture(std::string("Minigame") + MinigameName(minigame), board->transform(),
                                       MinigameTileArt(minigame), kPanelSize, {x, -20}, true);
        panel->gameObject()->AddComponent<engine::Button>();
        auto* scaler = panel->gameObject()->AddComponent<UIButtonScaler>();
        engine::Image* lock = Picture("Lock", panel->transform(), "items/box_lock", {84, 100}, {62, -54}, false);
        // Panel and scaler are added in the same pass, so equal positions in the two lists belong
        // to the same tile, as Start expects.
        window->minigamePanels.push_back({minigame, panel->gameObject(), lock->gameObject()});
        window->minigamePanelButtons.push_back(scaler);
    }
    // Its centre lies 20 units inside the board's corner, so the 96 unit picture reaches 28 units
    // past both edges.
    engine::Image* close = Picture("Close", board->transform(), "ui/window_close", {96, 96},
                                   {width / 2 - 20, height / 2 - 20}, true);
    close->gameObject()->AddComponent<engine::Button>()->onClick.AddListener(window, [ref] {
        if (ref) ref->Close();
    });
    // Turned on only now that the tiles are listed; Start switches the window off again until it
    // is opened.
    root->SetActive(true);
    return window;
}

#pragma once
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "foundation/common/IMinigameWindow.h"
#include "foundation/common/Minigame.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/window/UserInterfaceBase.h"
#include "screens/ItemPurchasePopUp.h"

class UIButtonScaler;

/// The house's minigame selection window: one panel per minigame, in minigame order. Locked
/// minigames show a lock and cannot be pressed; unlocked ones never played pulse; a press starts
/// the minigame through the frame.
class MinigamePopUpUI : public UserInterfaceBase {
public:
    /// The page the analytics see while the window is open.
    static constexpr const char* PAGE_NAME = "Minigames";

    /// Panel i belongs to the minigame of value i.
    std::vector<MinigamePanelUI> minigamePanels;
    SoundItem uiClickSound;
    /// The press-scale component of each panel, parallel to minigamePanels.
    std::vector<engine::Ref<UIButtonScaler>> minigamePanelButtons;
    /// The running pulse of each panel, or none.
    std::vector<engine::TweenHandle> minigamePanelsDescr;
    /// The panel's minigame was unlocked while this window existed, and when (Unix seconds).
    std::map<int, bool> analytics_FirstTimeFlag;
    std::map<int, long long> analytics_FirstTimeTimestamp;

    /// Toggles the window; the lock pass runs in any case.
    void Open() override;
    /// The base close, then the page view "House".
    void Close() override;
    void PlayUIClickSound();
    void StartMinigame(int panelIndex);
    /// Hides the lock of every unlocked minigame (all of them under the debug switch).
    void SetUpMinigameLocks();
    /// Pulses every unlocked minigame not yet played; stops the others' pulses.
    void OnOpen();
    /// The pulse of the panel is running.
    bool IsPulsing(int panelIndex) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnMinigameStateChanged(Minigame minigame, MinigameState state);
    void StopPulse(int panelIndex);
    void StartPulse(int panelIndex);
    bool IsNew(Minigame minigame) const;
    void OnPanelPressed(int panelIndex);
    void OnPanelReleased(int panelIndex);
    bool set_ = false;
};

/// Builds the selection window under `canvas`, hidden; its first frame sets it up.
MinigamePopUpUI* BuildMinigamePopUp(engine::Transform* canvas);

/// Answers the house's requests for the selection window: builds it on the main canvas at the
/// first request (the canvas has its rectangle by then) and toggles it.
class MinigameWindowOpener : public engine::Behaviour, public IMinigameWindow {
public:
    void OpenMinigameWindow() override;
    MinigamePopUpUI* window() const { return window_.get(); }
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<MinigamePopUpUI> window_;
};

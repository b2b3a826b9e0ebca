#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/ISceneTouchController.h"
#include "minigames/frame/BaseMinigameController.h"
#include "minigames/racing/RacingWorld.h"

namespace PetsRacing {

class PetsRacingUI;

/// The racing scene's controller: reads the saved level counter, chooses the player's creature
/// and the rivals, ticks the course, reads the finger's swipes, pays coins and places, stores a
/// first place and leaves for the house.
class GameManager : public BaseMinigameController, public IRacingHost {
public:
    GameManager() : BaseMinigameController(Minigame::PetsRacing) {}

    static inline engine::Ref<GameManager> Instance;
    static constexpr const char* completedLevelSaveData = "Pets_Racing_Completed_Levels";
    /// Lines of the race for the scenario log.
    static inline engine::Event<const std::string&> OnLog{true};
    engine::Event<> OnLoseGameEvent;
    engine::Event<int> OnWinGameEvent;

    /// Scene data, set by the builder before the first frame.
    std::vector<LevelData> startingLevelData, repeatingLevelData;
    std::vector<CurrencyAmountList> winCurrencies;
    std::string earnCurrency = "star";
    /// Lane background strips (the scene's toggle).
    bool lanesToggle = true;
    std::map<std::string, SoundItem> sounds;
    engine::Ref<PetsRacingUI> ui;
    /// Seed of the course's draws (the scene's; tests choose their own).
    std::uint32_t seed = 20261228u;

    RacingWorld* world() { return world_.get(); }
    bool leaving() const { return leaving_; }

    void SetUpGame(int level);
    void OnPressButton(JumpDirection direction);
    int LoadSavedData() const;
    void SaveData(int currentLevel) { SaveLevel(currentLevel); }
    void DebugLevelPlay(int level);
    void NextLevel();
    /// Shows the swipe hint (the hand and its arrows).
    void CallHint();
    /// This is the child's first race: the swipe hint shows once the race is on.
    bool firstRace() const { return firstRace_; }

    // IRacingHost
    void ChangeCurrency(const std::string& currency, int amount) override;
    void SaveLevel(int level) override;
    void SetRewardsText(const std::string& text) override;
    void PlaySound(const std::string& name) override;
    void PlayLoop(const std::string& name) override;
    void OpenLoseWindow() override;
    void CloseLoseWindow() override;
    void OpenWinWindow() override;
    void EnableHUD(bool enable) override;
    void Log(const std::string& line) override;

    // The base controller's operations.
    void OnWinGame() override {}
    void OnLoseGame() override;
    void EnableControls(bool) override {}
    void ExitMiniGame() override;
    void PartialRestart() override;
    void Restart() override;
    void ShowWatchAdPopUp() override { OpenLoseWindow(); }
    void HideWatchAdPopUp() override {}
    void ShowAd() override {}
    void ShowGameLostPopUp() override {}
    void ShowGameWinPopUp() override {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void OnMinigameDebugComplete() override;

private:
    void ReadFinger();
    /// Leaves for `scene` once (a second request is ignored).
    void Leave(const std::string& scene, const std::string& line, bool click);
    std::unique_ptr<RacingWorld> world_;
    bool leaving_ = false;
    bool fingerDown_ = false;
    bool firstRace_ = false;
    bool hintDone_ = false;
    /// Seconds of rest before the hand slides again.
    static constexpr float kHintRest = 1.5f;
    float hintAgainIn_ = 0;
};

/// The racing scene reads its finger itself (swipes): the touch hub's controller does nothing.
class PetsRacingTouchController : public ISceneTouchController {
public:
    void TouchBegin(TouchInput&) override {}
    void TouchContinue(TouchInput&, engine::TouchPhase) override {}
    void TouchEnd(TouchInput&) override {}
    void TouchCancel(TouchInput&) override {}
    void AssignDragObjectToTouch(TouchInput&, engine::Transform*) override;
    void ChangeTouchToCameraScroll(TouchInput&) override;
};

}  // namespace PetsRacing

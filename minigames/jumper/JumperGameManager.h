#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/save/SaveDataContainer.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/ISceneTouchController.h"
#include "minigames/frame/BaseMinigameController.h"
#include "minigames/jumper/JumperWorld.h"

namespace JumperV3 {

class JumperUI;
class JumperView;

/// The jumper scene's controller: computes the level's height from the saved progress, installs
/// the scene's touch controller, keeps the booster stock and the wheel's progress, ticks the
/// playfield, records the win and opens the win window once every fly-in and window has finished.
/// There is no losing end.
class GameManager : public BaseMinigameController, public IJumperHost {
public:
    GameManager() : BaseMinigameController(Minigame::Jumper) {}

    static inline engine::Ref<GameManager> Instance;
    static constexpr const char* CompletedLevelsDataString = "Jumper_Completed_Levels";
    static constexpr const char* BoostersDataString = "Boosters_Collected";
    static constexpr const char* BoosterTokensDataString = "BoosterTokens_Collected";
    static constexpr int platformsPerLevel = 5;

    /// Currency of the finish row (3 of it).
    std::string finalReward = "star";
    /// The level's catalogues, from the scene's data (the defaults when it gives none).
    std::vector<PlatformPrefab> platforms;
    std::vector<PlatformItemPrefab> platformItems;
    bool hasCatalogues = false;
    /// The scenery and sky, from the scene's data.
    std::vector<BackgroundTypeOffsets> backgroundLayout;
    std::vector<BackgroundPrefab> backgroundPrefabs;
    std::vector<engine::Gradient> skyGradients;
    int changeSkyGradient = 30;
    engine::Ref<JumperUI> ui;
    engine::Ref<JumperView> view;
    /// The playfield's sounds by the names it plays them under ("jump", "itemCollect", ...).
    std::map<std::string, SoundItem> sounds;
    /// Lines of the run for the scenario log ("WIN!", falls, level).
    static inline engine::Event<const std::string&> OnLog{true};

    JumperWorld* world() { return world_.get(); }
    bool isGameRunning() const { return world_ && world_->isGameRunning; }
    int loadedLevel() const { return world_ ? world_->loadedLevel : 0; }
    int currentLevelHeight() const { return world_ ? world_->currentLevelHeight : 0; }
    bool leaving() const { return leaving_; }
    bool IsGameCompleted() const { return world_ && world_->gameWon; }

    void Init();
    /// A tap on the playfield (not on the HUD): the left or right half of the screen.
    void ClickScreen(TouchInput& touch);
    void ClickJumpButton(int side);
    void PauseGame(bool pause);
    void UseMagnet(bool use);
    int GetBoosterAmount(Booster booster) override;
    void SetBoosterAmount(Booster booster, int uses);
    void ChangeBoosterAmount(Booster booster, int amount) override;
    float GetBoosterTokenAmount() const;
    void SetBoosterTokenAmount(float value);
    int GetCollectedCurrency(const std::string& currency) const;
    void SaveData(int currentLevel);
    int LoadSavedData() const;
    void DebugLevelPlay(int levelNumber);
    void StopCameraFollow();
    void NextLevel();

    // IJumperHost
    void EndGame(bool win) override { BaseMinigameController::EndGame(win); }
    void AddReceivedAward(const std::string& currency, int amount) override;
    void AddBoosterProgress(float value) override;
    void FlyToHud(HudTarget target, const std::string& sprite, engine::Vec3 from,
                  std::function<void()> onArrive) override;
    bool IsAdShowing() const override;
    void PlaySound(const std::string& name) override;
    void PlayParticle(JumperParticle particle, engine::Vec3 at) override;
    void OpenWatchAd() override;

    // The base controller's operations.
    void OnWinGame() override;
    void OnLoseGame() override;
    void EnableControls(bool) override {}
    void ExitMiniGame() override;
    void PartialRestart() override { NotSupported("PartialRestart"); }
    void Restart() override { NotSupported("Restart"); }
    void ShowWatchAdPopUp() override { NotSupported("ShowWatchAdPopUp"); }
    void HideWatchAdPopUp() override { NotSupported("HideWatchAdPopUp"); }
    void ShowAd() override { NotSupported("ShowAd"); }
    void ShowGameLostPopUp() override { NotSupported("ShowGameLostPopUp"); }
    void ShowGameWinPopUp() override { NotSupported("ShowGameWinPopUp"); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void NotSupported(const char* operation) const;
    void Log(const std::string& line);
    SaveDataContainer<int>& Boosters();

    std::unique_ptr<JumperWorld> world_;
    std::unique_ptr<SaveDataContainer<int>> boosters_;
    bool leaving_ = false;
    bool winWindowOpened_ = false;
};

/// The jumper's fingers: one on the HUD belongs to the HUD, any other is a tap on the playfield
/// when it lifts. The jumper has no drags and no camera scroll.
class JumperTouchController : public ISceneTouchController {
public:
    void TouchBegin(TouchInput& touch) override;
    void TouchContinue(TouchInput&, engine::TouchPhase) override {}
    void TouchEnd(TouchInput& touch) override;
    void TouchCancel(TouchInput&) override {}
    void AssignDragObjectToTouch(TouchInput&, engine::Transform*) override;
    void ChangeTouchToCameraScroll(TouchInput&) override;
};

}  // namespace JumperV3

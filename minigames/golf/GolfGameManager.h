#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/ISceneTouchController.h"
#include "foundation/window/UserInterfaceBase.h"
#include "minigames/frame/BaseMinigameController.h"
#include "minigames/golf/GolfLevel.h"

namespace engine {
class Camera;
class GameObject;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine
class SoundObject;

namespace Golf {

class Reward;
class GolfLoseUI;
class GolfWinUI;
class Interactable;

/// The root of a live level: its spawn area, camera bounds, pick-ups in intro order and parts.
class LevelManager : public engine::Behaviour {
public:
    engine::Vec2 spawnCenter, spawnSize;
    engine::Vec2 boundsMin, boundsMax;
    std::vector<engine::Ref<Reward>> rewards;
    std::string levelBackgroundSprite;
    bool isBackgroundRepeating = false;
    std::vector<engine::Ref<Interactable>> interactables;

    /// Fills `interactables` from the direct children tagged "GolfInteractable", in child order.
    void CollectInteractables();
    engine::Bounds GetPlayerSpawnBounds() const;
    std::vector<engine::Ref<Reward>>& GetRewards() { return rewards; }
    void SetRewards(std::vector<engine::Ref<Reward>> list) { rewards = std::move(list); }
    bool IsColorActive(InteractableColor color) const;
};

/// The golf scene's controller: the level choice from the save, the level's set-up and intro,
/// pick-ups, the win and lose windows, the respawn offer and the gravity switches.
class GameManager : public BaseMinigameController {
public:
    GameManager() : BaseMinigameController(Minigame::Golf) {}

    static inline engine::Ref<GameManager> Instance;
    static constexpr int INDEX_TO_REPEAT_LEVELS_FROM = 6;
    static constexpr const char* completedLevelSaveData = "Golf_Completed_Levels";
    static constexpr float INTRO_MOVE_SECONDS = 2.5f;
    static constexpr float INTRO_CUT_SECONDS = 0.5f;
    /// Lines of the run for the scenario log.
    static inline engine::Event<const std::string&> OnLog{true};

    // Set up by the scene.
    std::vector<std::optional<GolfLevel>> gameLevels;
    engine::Ref<engine::Transform> defaultCameraFollowTransform;
    engine::Ref<engine::SpriteRenderer> backgroundSpriteRenderer;
    engine::Ref<GolfLoseUI> loseUI;
    engine::Ref<GolfWinUI> winUI;
    SoundItem mainSoundtrack{"IntroSoundtrackLoop"};
    SoundItem winSound{"WindowOpen"};
    /// The coloured buttons by colour (red, blue, green, yellow).
    std::map<InteractableColor, engine::Ref<engine::GameObject>> colorButtons;

    // Run-time state.
    std::vector<int> repeatingLevels;
    int loadedLevel = 0;
    engine::Ref<engine::GameObject> levelObject;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<engine::GameObject> playerBall;
    engine::TweenHandle cameraMoveDescr;
    bool introActive = false;
    float levelDuration = 0;
    bool gameRunning = false;
    bool isRepeating = false;
    std::map<InteractableType, engine::Ref<SoundObject>> interactableSounds;
    /// The camera follows this (the follow object, the ball, or nothing).
    engine::Ref<engine::Transform> cameraFollow;
    /// The level could not be set up (refused or missing): the game has gone back to the house.
    bool levelRefused = false;
    /// The level was won (a second win, the debug one after play, changes nothing).
    bool won = false;

    void SetUpLevel(int level);
    void DebugLevelPlay(int level);
    void CollectedReward(const std::string& currencyName, int amount);
    bool CheckIfAllRequiredRewardsCollected() const;
    LevelManager* GetLevelManager() const { return levelManager.get(); }
    void SetSoundObject(InteractableType type, SoundObject* soundObject);
    SoundObject* GetSoundObject(InteractableType type) const;
    void ChangeBallGravity();
    void ResetGravity();
    void OnBallFallIntoLava();
    void OnFallOutOfBounds();
    void OnBallFinishLevel();
    void TrackEventOnce(const std::string& key, const std::string& action, const std::optional<std::string>& label,
                        int value);
    /// The level the next start plays, from the saved progress and the restart flag.
    int ChooseLevel(bool restarted) const;
    /// The win window's next button.
    void NextLevel();
    const std::string& levelName() const { return levelName_; }

    // The base controller's operations.
    void OnWinGame() override;
    void OnLoseGame() override;
    void EnableControls(bool) override {}
    void ExitMiniGame() override;
    void PartialRestart() override;
    void Restart() override;
    void ShowWatchAdPopUp() override;
    void HideWatchAdPopUp() override {}
    void ShowAd() override {}
    void ShowGameLostPopUp() override {}
    void ShowGameWinPopUp() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void StartIntro();
    void IntroMove(size_t rewardIndex);
    void StartLevel();
    void PlaceCamera();
    void Log(const std::string& line);
    void Leave(const std::string& why);

    std::string levelName_;
    bool leaving_ = false;
};

/// The golf scene's fingers: the coloured buttons and windows take their own presses.
class GolfTouchController : public ISceneTouchController {
public:
    void TouchBegin(TouchInput&) override {}
    void TouchContinue(TouchInput&, engine::TouchPhase) override {}
    void TouchEnd(TouchInput&) override {}
    void TouchCancel(TouchInput&) override {}
    void AssignDragObjectToTouch(TouchInput&, engine::Transform*) override {}
    void ChangeTouchToCameraScroll(TouchInput&) override {}
};

/// The window after a win: the pick-ups taken, home, try again and next.
class GolfWinUI : public UserInterfaceBase {
public:
    engine::Ref<engine::Text> rewardText;
    std::vector<engine::Ref<engine::GameObject>> rewardObjects;

    void Open() override;
    void OnClickExitButton();
    void OnClickTryAgain();
    void OnClickNext();
    void UpdateRewardText();
    void ClearObjects();
};

/// The window after a fall: a respawn for an ad, or home.
class GolfLoseUI : public UserInterfaceBase {
public:
    void OnClickExitButton();
    void OnClickWatchAd();
    /// The respawn offer (the ad).
    void OnClickRespawn();
};

/// A coloured button: press and release raise its colour's events and squeeze its picture.
class GolfButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    InteractableColor color = InteractableColor::NONE;
    engine::TweenHandle activeTween;
    engine::Ref<engine::Transform> child;

    void OnPointerDown(engine::PointerEventData&) override { Press(); }
    void OnPointerUp(engine::PointerEventData&) override { Release(); }
    void Press();
    void Release();
    bool pressed() const { return pressed_; }

private:
    bool pressed_ = false;
};

}  // namespace Golf

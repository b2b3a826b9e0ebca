/*
 * Connects the race simulation to the game's shared services. Start reads the saved level counter,
 * and SetUpGame creates a RacingWorld, fills in its scene data, then hands it the player's runner
 * and a pool of rivals. After that Update passes in the ad state and the pointer before it ticks
 * the world, and refreshes the UI last, so the screen shows the state of the same frame. The world
 * calls back through IRacingHost for coins, sounds, windows and saving. Restart, next level and
 * exit share Leave, which acts once per controller.
 */
#include "minigames/racing/RacingGameManager.h"

#include <algorithm>

#include "ads/AdServices.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/GameManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/racing/RacingUI.h"
#include "platform/Log.h"

namespace PetsRacing {

namespace {

// Without a catalogue the racer still gets its key, but counts as no bird and has a speed trait of
// 0. If SLOW_FAST is listed more than once, the last entry wins.
RacerInfo Racer(const AnimalManagerData* animals, const std::string& key) {
    RacerInfo racer{key, false, 0};
    if (!animals) return racer;
    const AnimalData data = animals->GetValue(key);
    racer.bird = data.type == AnimalData::AnimalType::Bird;
    for (const AnimalParamKVP& param : data.animalParams)
        if (param.parameter == ANIMAL_PARAMS::SLOW_FAST) racer.speedTrait = param.value;
    return racer;
}

bool IsAdult(const std::string& key) { return AnimalManager::GetAnimalStage(key) == AnimalManager::AnimalStage::Adult; }

}  // namespace

void GameManager::Awake() {
    if (Instance && Instance.get() != this) {
        platform::Log::Warning("PetsRacing.GameManager: a second controller in the scene destroys itself");
        engine::Destroy(gameObject());
        // The base Awake is skipped for the extra controller, and Instance stays with the first
        // one.
        return;
    }
    Instance = this;
    BaseMinigameController::Awake();
}

void GameManager::OnDestroy() {
    BaseMinigameController::OnDestroy();
    // Only the registered controller clears the reference. A duplicate destroyed by Awake also
    // comes through here and must leave the survivor's registration alone.
    if (Instance.get() == this) Instance.reset();
}

void GameManager::Start() {
    // Asked before the base marks the race played.
    if (MinigameManager* frame = MinigameManager::Instance.get()) firstRace_ = !frame->IsMinigameBeenPlayed(Minigame::PetsRacing);
    BaseMinigameController::Start();  // marks the race played
    if (TouchControls* hub = TouchControls::Instance.get()) hub->SetInterface(std::make_shared<PetsRacingTouchController>());
    const int counter = LoadSavedData();
    // With nothing saved the counter is -1 and is passed on unchanged; otherwise the race after
    // the saved one is set up, so a saved 4 starts 5.
    SetUpGame(counter == -1 ? -1 : counter + 1);
    MinigameManager* frame = MinigameManager::Instance.get();
    // A restart loads the scene again but is not counted as another page view. Without a frame the
    // view is counted.
    if (!frame || !frame->DidMinigameRestart()) Plumora::GoogleAnalytics::TrackPageview("Pets Racing");
}

void GameManager::SetUpGame(int level) {
    world_ = std::make_unique<RacingWorld>(*this, seed);
    RacingWorld& w = *world_;
    w.startingLevelData = startingLevelData;
    w.repeatingLevelData = repeatingLevelData;
    w.podium.winCurrencies = winCurrencies;
    w.earnCurrency = earnCurrency;
    w.backgroundLanesToggle = lanesToggle;
    if (engine::Camera* camera = engine::Camera::main()) {
        // The orthographic size is half the visible height, so half the width follows from the
        // aspect: size 5 at aspect 1.6 gives 8.
        w.cameraHalfHeight = camera->orthographicSize;
        w.cameraHalfWidth = camera->orthographicSize * camera->aspect();
        w.cameraPos = {camera->transform()->position().x, camera->transform()->position().y};
        // The camera's place at set-up is also the leftmost centre it is given.
        w.cameraMinCentreX = w.cameraPos.x;
    }
    MinigameManager* frame = MinigameManager::Instance.get();
    std::vector<std::string> travellers = frame ? frame->travellingFluffins : std::vector<std::string>{};
    if (frame) {
        w.debugSelectedLevel = frame->debugSelectedLevel;
        // The debug choice is used up here, so that the next race falls back to the saved counter.
        frame->debugSelectedLevel = -1;
    }
    // The creature that came along runs, when it is grown up.
    std::string key = travellers.empty() ? AnimalManager::FirstAnimalKey : travellers.front();
    // A companion that is not grown up is replaced by the first animal, whose own stage is not
    // checked.
    if (!IsAdult(key)) key = AnimalManager::FirstAnimalKey;
    // Rivals: every other grown creature that did not come along.
    // The house's catalogue when it is still live, else the game's file.
    const std::shared_ptr<AnimalManagerData> animals = AnimalManagerData::LiveOrLoad(AnimalManagerData::DEFAULT_PATH);
    // Without a catalogue the rival pool stays empty and the race is still set up.
    if (animals) {
        for (const std::string& candidate : animals->Keys()) {
            if (candidate == AnimalManagerData::AnyKey || !IsAdult(candidate)) continue;
            if (std::find(travellers.begin(), travellers.end(), candidate) != travellers.end()) continue;
            w.rivalPool.push_back(Racer(animals.get(), candidate));
        }
    }
    // This call comes after all the fields above are filled in, and before the UI's Init, which
    // receives a controller whose world is ready.
    w.SetUpGame(level, Racer(animals.get(), key));
    if (ui) ui->Init(*this);
}

void GameManager::Update() {
    if (!world_) return;
    // Refreshed before the tick, so the world does not run a frame on an outdated ad state.
    world_->adShowing = Plumora::AdServices::state == Plumora::AdServices::STATE_SHOWING_AD;
    ReadFinger();
    world_->Tick(engine::Time::deltaTime());
    if (firstRace_ && ui) {
        // The first race shows how to swipe once the player stands on its first raft, again
        // after a short rest each time the hand has slid, until the child first jumps.
        PlayerFluffin* player = world_->player.get();
        // A missing player or one whose game has ended counts as having jumped, which closes the
        // hint for good instead of leaving the hand on screen.
        const bool jumped = !player || player->jumpsAsked > 0 || player->gameEnded;
        if (world_->gameStarted && !hintDone_) {
            if (jumped) {
                hintDone_ = true;
                ui->HideHint();
            } else if (!ui->IsHintShown() && (hintAgainIn_ -= engine::Time::deltaTime()) <= 0) {
                // The rest only counts down while the hint is hidden, because the condition stops
                // at IsHintShown. It starts at 0, so the first hint comes in the first frame after
                // the race has started, and later ones 1.5 seconds after the hand has gone.
                hintAgainIn_ = kHintRest;
                CallHint();
            }
        }
    }
    if (ui) ui->Refresh();
}

void GameManager::CallHint() {
    if (ui) ui->ShowHint();
}

void GameManager::ReadFinger() {
    // Finger 0, or the mouse's button: a drag up or down is a swipe.
    PlayerFluffin* player = world_->player.get();
    // The phases sent to the player are 0 for down, 1 for moved and 3 for lifted. A lift or a hold
    // counts only if this controller saw the press.
    const engine::Vec2 at = engine::Input::primaryPointerPosition();
    if (engine::Input::primaryPointerPressed()) {
        fingerDown_ = true;
        if (player) player->OnTouch(0, at);
    } else if (engine::Input::primaryPointerReleased() && fingerDown_) {
        fingerDown_ = false;
        if (player) {
            // The last position goes in as a move first, because the lift itself judges the
            // distance stored by the latest move. Without it a quick flick with no held frame
            // between would measure nothing.
            player->OnTouch(1, at);
            player->OnTouch(3, at);
        }
        // Once the world is ready to leave, lifting the finger anywhere goes home, with or without
        // a swipe.
        if (world_->readyToLeave) ExitMiniGame();
    } else if (fingerDown_ && engine::Input::primaryPointerHeld()) {
        if (player) player->OnTouch(1, at);
    }
}

void GameManager::OnPressButton(JumpDirection direction) {
    if (world_ && world_->player) world_->player->OnPressButton(direction);
}

// The default of -1 keeps "nothing saved" apart from a stored level 0.
int GameManager::LoadSavedData() const { return SavedData::GetInt(completedLevelSaveData, -1); }

void GameManager::SaveLevel(int level) { SavedData::SetInt(completedLevelSaveData, level); }

void GameManager::ChangeCurrency(const std::string& currency, int amount) {
    if (CurrencyManager* currencies = CurrencyManager::Instance.get()) currencies->ChangeCurrency(currency, amount, false);
    else platform::Log::Error("PetsRacing.GameManager: no currency manager to pay " + currency);
}

void GameManager::SetRewardsText(const std::string& text) {
    if (MinigameManager* frame = MinigameManager::Instance.get()) frame->minigameRewards = text;
    // Listeners get the player's place, after the frame has its reward text; without a world they
    // get 0.
    OnWinGameEvent.Invoke(world_ ? world_->playerPlace : 0);
}

void GameManager::PlaySound(const std::string& name) {
    auto found = sounds.find(name);
    // Sounds are handed over by address. Entries of a std::map stay where they are when others are
    // added, so the pointer holds until this entry is removed. An unknown name plays nothing.
    if (found != sounds.end()) SoundManager::Play(&found->second);
}

void GameManager::PlayLoop(const std::string& name) {
    auto found = sounds.find(name);
    if (found != sounds.end()) SoundManager::Play(&found->second, true);
}

void GameManager::OpenLoseWindow() {
    if (ui) ui->OpenLoseWindow();
    // The event fires even without a UI, and after the window was asked to open. ShowWatchAdPopUp
    // takes this path too.
    OnLoseGameEvent.Invoke();
}

void GameManager::CloseLoseWindow() {
    if (ui) ui->CloseLoseWindow();
}

void GameManager::OpenWinWindow() {
    if (ui) ui->OpenWinWindow(world_ ? world_->GetTotalEarnedCurrencyAmount() : 0);
}

void GameManager::EnableHUD(bool enable) {
    if (ui) ui->EnableHUD(enable);
}

void GameManager::OnLoseGame() {
    if (world_) world_->OnLoseGame();
}

// Puts the player back into the running world, whereas Restart loads the whole scene again.
void GameManager::PartialRestart() {
    if (world_) world_->RespawnPlayer();
}

void GameManager::Restart() {
    // The flag is left alone once the scene is being left; otherwise a late tap on restart would
    // mark a trip to the house as a restart. Start reads it in the next scene.
    if (MinigameManager* frame = MinigameManager::Instance.get(); frame && !leaving_) frame->minigameRestarted = true;
    Leave("PetsRacing", "restart", false);
}

// The next race is the one after the saved counter: the scene is built again.
void GameManager::NextLevel() { Leave("PetsRacing", "next level", true); }

void GameManager::ExitMiniGame() { Leave("House", "home", true); }

void GameManager::Leave(const std::string& scene, const std::string& line, bool click) {
    if (leaving_) return;
    // Set before the scene change is asked for, so that a second tap or a finger lift in the
    // following frames cannot start another one. It is not reset; the next scene has its own
    // controller.
    leaving_ = true;
    if (click) PlaySound("uiClick");
    Log(line);
    // The leading colons are needed: inside this namespace the plain name means the racing
    // controller.
    if (::GameManager* game = ::GameManager::Instance.get()) game->ChangeScene(scene);
}

void GameManager::DebugLevelPlay(int level) {
    MinigameManager* frame = MinigameManager::Instance.get();
    if (!frame) return;
    // Levels are entered from 1 but stored from 0: 3 becomes 2, and 0 is raised to 1 and becomes
    // 0. SetUpGame picks the value up after the reload.
    frame->debugSelectedLevel = std::clamp(level, 1, 9999) - 1;
    frame->LoadMinigame(Minigame::PetsRacing, "", false);
}

void GameManager::OnMinigameDebugComplete() {
    if (world_) world_->DebugComplete();
}

void GameManager::Log(const std::string& line) {
    platform::Log::Info("Racing: " + line);
    OnLog.Invoke(line);
}

void PetsRacingTouchController::AssignDragObjectToTouch(TouchInput&, engine::Transform*) {
    platform::Log::Error("PetsRacingTouchController.AssignDragObjectToTouch: the race has no draggable objects");
}

void PetsRacingTouchController::ChangeTouchToCameraScroll(TouchInput&) {
    platform::Log::Error("PetsRacingTouchController.ChangeTouchToCameraScroll: the race has no camera scroll");
}

}  // namespace PetsRacing

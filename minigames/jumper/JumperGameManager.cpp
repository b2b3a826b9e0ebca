/*
 * Connects the jumper's playfield to the scene, the saved data, the HUD and the minigame frame.
 * Awake creates the world, Start installs the touch controller and calls Init, which fills the
 * world from the scene's data and the saved progress, and Update then ticks it. Taps and arrow
 * keys both end in ClickJumpButton, while the world reports back through the IJumperHost calls. A
 * win is saved at once, but its window opens from Update later. The HUD, view and frame may be
 * absent, so calls to them are guarded.
 */
#include "minigames/jumper/JumperGameManager.h"

#include <cmath>

#include "ads/AdServices.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/JumperDropEventSO.h"
#include "foundation/scene/JumperDropTracker.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/touch/TouchInput.h"
#include "foundation/window/CanvasReferences.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/jumper/JumperScene.h"
#include "minigames/jumper/JumperUI.h"
#include "minigames/jumper/JumperView.h"
#include "platform/Log.h"

namespace JumperV3 {

namespace {
// A step of the first-run funnel; the tracker sends each only where it continues the chain.
void TrackFunnel(const char* step) { JumperDropTracker::TrackJumperDropEventOnce(JumperDropEventSO::Load(step)); }
}  // namespace

void GameManager::Awake() {
    // A duplicate returns before creating its world, so its world_ stays null; Init and Update
    // check for that.
    if (Instance && Instance.get() != this) {
        platform::Log::Warning("JumperV3.GameManager: a second controller in the scene destroys itself");
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    BaseMinigameController::Awake();
    world_ = std::make_unique<JumperWorld>(*this);
    Boosters();
}

void GameManager::OnDestroy() {
    BaseMinigameController::OnDestroy();
    // Only the registered controller clears Instance, so destroying a duplicate leaves the first
    // one reachable.
    if (Instance.get() == this) Instance.reset();
}

SaveDataContainer<int>& GameManager::Boosters() {
    // Created on first use, so a booster query gets the same container whether or not Awake has
    // run.
    if (!boosters_) boosters_ = std::make_unique<SaveDataContainer<int>>(BoostersDataString, 0, '|', true, true);
    return *boosters_;
}

void GameManager::Start() {
    BaseMinigameController::Start();  // marks the jumper played
    if (TouchControls* hub = TouchControls::Instance.get()) hub->SetInterface(std::make_shared<JumperTouchController>());
    RaiseTutorialToFirstMinigame();
    MinigameManager* frame = MinigameManager::Instance.get();
    // A restart within the frame is not counted as a new page view; a scene running without a
    // frame is.
    if (!frame || !frame->DidMinigameRestart()) Plumora::GoogleAnalytics::TrackPageview("Jumper");
    // The music lives on the controller's object, so it ends with the scene.
    for (const char* loop : {"backgroundMusic", "backgroundAmbienceMusic"})
        if (auto found = sounds.find(loop); found != sounds.end()) SoundManager::Play(transform(), &found->second, true);
    Init();
}

// Catalogues, scenery, camera size and landing log are all in place before the world's Init and
// the first GeneratePlatforms, so the opening platforms are built from this scene's data.
void GameManager::Init() {
    if (!world_) return;
    const int completed = LoadSavedData();
    if (hasCatalogues) {
        world_->levelGenerator.platforms = platforms;
        world_->levelGenerator.platformItems = platformItems;
    } else {
        world_->UseDefaultCatalogues();
    }
    world_->finalReward = finalReward;
    world_->backgroundGeneration.backgroundElementPositions = backgroundLayout;
    world_->backgroundGeneration.backgroundElements = backgroundPrefabs;
    world_->backgroundGeneration.skyGradients = skyGradients;
    world_->backgroundGeneration.changeSkyGradient = changeSkyGradient;
    if (engine::Camera* camera = engine::Camera::main()) {
        world_->cameraHalfHeight = camera->orthographicSize;
        // A half-height of 9 at a 16:9 aspect gives a half-width of 16.
        world_->cameraHalfWidth = camera->orthographicSize * camera->aspect();
    }
    world_->player.log = [this](const std::string& line) { Log(line); };
    world_->player.OnJump.Add([this](int row) { Log("landed on row " + std::to_string(row)); });
    // Each level has its own seed: a level played again looks the same.
    world_->Init(completed, static_cast<std::uint64_t>(completed) + 1);
    world_->levelGenerator.GeneratePlatforms();
    Log("level " + std::to_string(completed + 1) + ", finish row " + std::to_string(world_->currentLevelHeight));
    if (ui) ui->Init(*this);
    TrackFunnel("started_jumper");
    TrackFunnel("started_jumper_again");
}

void GameManager::Update() {
    if (!world_) return;
    if (world_->isGameRunning && !world_->gameWon) {
        if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) ClickJumpButton(0);
        if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) ClickJumpButton(1);
    }
    // Read again every frame, ahead of Tick, so a change in the window's shape reaches the world
    // in the same frame.
    if (engine::Camera* camera = engine::Camera::main()) world_->cameraHalfWidth = camera->orthographicSize * camera->aspect();
    world_->Tick(engine::Time::deltaTime());
    if (ui) ui->SetProgress(world_->player.playerHeight);
    // The win window waits for every fly-in and window.
    if (world_->gameWon && !winWindowOpened_ && ui && !ui->IsBoosterUIOpen() && !ui->IsWatchAdUIOpen() &&
        !ui->AreItemsMoving()) {
        // Set before opening, so later frames, in which gameWon still holds, don't open the window
        // again.
        winWindowOpened_ = true;
        ui->OpenWinWindow();
    }
}

void GameManager::ClickScreen(TouchInput& touch) {
    if (!isGameRunning()) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vec3 viewport = camera->ScreenToViewportPoint({touch.touch.position.x, touch.touch.position.y, 0});
    // Viewport x runs from 0 to 1 across the camera's view; the exact middle, 0.5, counts as
    // right.
    ClickJumpButton(viewport.x >= 0.5f ? 1 : 0);
}

void GameManager::ClickJumpButton(int side) {
    if (world_) world_->player.PLayerInput(side);
}

void GameManager::PauseGame(bool pause) {
    if (world_) world_->PauseGame(pause);
}

void GameManager::UseMagnet(bool use) {
    if (world_) world_->UseMagnet(use);
}

int GameManager::GetBoosterAmount(Booster booster) {
    SaveDataContainer<int>& stock = Boosters();
    const int index = static_cast<int>(booster);
    // A stock shorter than the enum reads as 0 for the boosters it lacks.
    return index < stock.Length() ? stock[index] : 0;
}

void GameManager::SetBoosterAmount(Booster booster, int uses) { Boosters().SetValue(static_cast<int>(booster), uses); }

// The amount is signed: Collect passes 1, and Use passes -1 after checking that the stock is above
// zero. The button is refreshed after the write so that it can show the new count.
void GameManager::ChangeBoosterAmount(Booster booster, int amount) {
    SetBoosterAmount(booster, GetBoosterAmount(booster) + amount);
    if (ui) ui->UpdateBoosterButton(booster);
}

float GameManager::GetBoosterTokenAmount() const {
    // Progress is stored as whole hundredths, so a saved 75 reads back as 0.75.
    return static_cast<float>(SavedData::GetInt(BoosterTokensDataString, 0)) / 100.0f;
}

void GameManager::SetBoosterTokenAmount(float value) {
    // A hair of slack so that 0.75 is kept as 75, not 74.
    SavedData::SetInt(BoosterTokensDataString, static_cast<int>(value * 100.0f + 1e-3f));
}

int GameManager::GetCollectedCurrency(const std::string& currency) const {
    return world_ ? world_->GetCollectedCurrency(currency) : 0;
}

// The stored number is the count of levels completed, not the level being played: winning level
// index 0 stores 1, and the next Init loads index 1.
void GameManager::SaveData(int currentLevel) { SavedData::SetInt(CompletedLevelsDataString, currentLevel); }

int GameManager::LoadSavedData() const { return std::max(0, SavedData::GetInt(CompletedLevelsDataString, 0)); }

void GameManager::DebugLevelPlay(int levelNumber) {
    // Level numbers start at 1 here: 3 stores two completed levels, and anything below 1 plays the
    // first. This overwrites the player's saved progress, which the reloaded scene then reads.
    SaveData(std::max(1, levelNumber) - 1);
    if (MinigameManager* frame = MinigameManager::Instance.get()) frame->LoadMinigame(Minigame::Jumper, "", false);
}

void GameManager::StopCameraFollow() {
    if (world_) world_->cameraFollows = false;
}

void GameManager::AddReceivedAward(const std::string& currency, int amount) {
    if (MinigameManager* frame = MinigameManager::Instance.get()) frame->AddReceivedAward(currency, amount);
    else platform::Log::Error("JumperV3.GameManager: no minigame frame to pay " + currency);
    Log("collected " + currency + " " + std::to_string(amount));
}

void GameManager::AddBoosterProgress(float value) {
    if (ui) ui->AddBoosterProgress(value);
    else SetBoosterTokenAmount(std::min(1.0f, GetBoosterTokenAmount() + value));
}

void GameManager::FlyToHud(HudTarget target, const std::string& sprite, engine::Vec3 from,
                           std::function<void()> onArrive) {
    if (ui) ui->VisualItemMove(target, sprite, from, std::move(onArrive));
    else if (onArrive) onArrive();
}

void GameManager::OnWinGame() {
    // gameWon makes the win count once; a repeated call would otherwise save and track again.
    if (!world_ || world_->gameWon) return;
    world_->isGameRunning = false;
    world_->gameWon = true;
    Log("WIN!");
    if (world_->loadedLevel == 0) TrackFunnel("finished_jumper");
    // Saved here rather than when the window opens, so leaving during the last fly-ins keeps the
    // win.
    SaveData(world_->loadedLevel + 1);
    world_->levelGenerator.SetGeneration(false);
}

void GameManager::OnLoseGame() {
    if (!world_) return;
    world_->isGameRunning = false;
    world_->gameWon = true;
}

void GameManager::NextLevel() {
    // Shared with ExitMiniGame: the first of the two buttons pressed decides, and further presses
    // are ignored while the scene changes.
    if (leaving_) return;
    leaving_ = true;
    PlaySound("uiClick");
    Log("next level");
    if (MinigameManager* frame = MinigameManager::Instance.get()) frame->LoadMinigame(Minigame::Jumper, "", false);
}

void GameManager::ExitMiniGame() {
    if (leaving_) return;
    leaving_ = true;
    PlaySound("uiClick");
    TrackFunnel("clicked_home_during_jumper");
    Log("home");
    // The leading colons pick the game-wide GameManager; the plain name would mean this class.
    if (::GameManager* game = ::GameManager::Instance.get()) game->ChangeScene("House");
}

void GameManager::PlaySound(const std::string& name) {
    // Looking up with find leaves the map unchanged, and a name the scene gives no sound for is
    // simply silent.
    auto found = sounds.find(name);
    if (found != sounds.end()) SoundManager::Play(&found->second);
}

void GameManager::PlayParticle(JumperParticle particle, engine::Vec3 at) {
    if (view) view->PlayParticle(particle, at);
}

void GameManager::OpenWatchAd() {
    if (ui) ui->OpenWatchAd();
}

bool GameManager::IsAdShowing() const {
    return showingAd || Plumora::AdServices::state == Plumora::AdServices::STATE_SHOWING_AD;
}

void GameManager::NotSupported(const char* operation) const {
    platform::Log::Error(std::string("JumperV3.GameManager.") + operation + ": not supported in the jumper");
}

void GameManager::Log(const std::string& line) {
    platform::Log::Info("Jumper: " + line);
    OnLog.Invoke(line);
}

// --- touches ---

void JumperTouchController::TouchBegin(TouchInput& touch) {
    engine::EventSystem* events = nullptr;
    // The canvas's own event system is preferred; the current one is the fallback.
    if (CanvasReferences* canvas = CanvasReferences::Instance.get()) events = canvas->eventSystem.get();
    if (!events) events = engine::EventSystem::current();
    // The touch is classified once, as it begins, so a finger that starts on the HUD and slides
    // off it still causes no jump.
    if (events && !events->RaycastAll(touch.touch.position).empty()) touch.type = TOUCH_TYPE::UI;
}

void JumperTouchController::TouchEnd(TouchInput& touch) {
    if (touch.type == TOUCH_TYPE::UI) return;
    if (GameManager* game = GameManager::Instance.get()) game->ClickScreen(touch);
}

void JumperTouchController::AssignDragObjectToTouch(TouchInput&, engine::Transform*) {
    platform::Log::Error("JumperTouchController.AssignDragObjectToTouch: the jumper has no draggable objects");
}

void JumperTouchController::ChangeTouchToCameraScroll(TouchInput&) {
    platform::Log::Error("JumperTouchController.ChangeTouchToCameraScroll: the jumper has no camera scroll");
}

}  // namespace JumperV3

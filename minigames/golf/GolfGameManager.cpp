/*
 * Runs one golf level from choice to exit. Start picks a level from the saved progress, SetUpLevel
 * builds the course and a still ball, and a chain of camera tweens shows the pick-ups before
 * StartLevel releases the ball. Collected rewards report back here, and once the required ones are
 * in, the game ends as won and the progress is saved for the next choice. Falls open a window
 * whose respawn plays an ad and puts the ball back. The windows and coloured buttons hold no game
 * state of their own: they reach the controller through Instance or raise colour events, and
 * leaving_ lets one scene change through per controller.
 */
#include "minigames/golf/GolfGameManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdLocation.h"
#include "ads/AdServices.h"
#include "ads/AdsOverTimeTracker.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/GameManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "foundation/touch/TouchControls.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/golf/GolfCourse.h"
#include "platform/Log.h"

namespace Golf {

namespace {

using engine::Vec2;
using engine::Vec3;

// ResetGravity writes this fixed value instead of one read at start-up, so a flip already in force
// can't be taken for the normal pull.
constexpr Vec2 kGravity{0, -9.81f};

/// Whole numbers, halves to the even neighbour.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

// ---- the level root ----

void LevelManager::CollectInteractables() {
    // Emptied first so that a second call doesn't list the parts twice.
    interactables.clear();
    engine::Transform* root = transform();
    for (int i = 0; i < root->childCount(); ++i) {
        engine::GameObject* child = root->GetChild(i)->gameObject();
        if (!child->CompareTag(kInteractableTag)) continue;
        // A tagged child without an Interactable is passed over, so the list gets no empty entries
        // here.
        if (auto* part = child->GetComponent<Interactable>()) interactables.emplace_back(part);
    }
}

engine::Bounds LevelManager::GetPlayerSpawnBounds() const {
    // The area is given by centre and full size: centre x 2 with width 4 spans 0 to 4. Depth is
    // zero because play is in the plane.
    return engine::Bounds({spawnCenter.x, spawnCenter.y, 0}, {spawnSize.x, spawnSize.y, 0});
}

bool LevelManager::IsColorActive(InteractableColor color) const {
    // Empty refs are skipped, so a part that is gone no longer keeps its colour active.
    for (const auto& part : interactables)
        if (part && part->GetInteractableColor() == color) return true;
    return false;
}

// ---- the controller ----

void GameManager::Awake() {
    // The first controller keeps Instance. A later one leaves before touching any shared state,
    // and Start and OnDestroy repeat the check so that it neither builds a level nor clears the
    // live controller's Instance and gravity.
    if (Instance && Instance.get() != this) {
        platform::Log::Warning("Golf.GameManager: a second controller in the scene destroys itself");
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    interactableSounds.clear();
    BaseMinigameController::Awake();  // the debug win
}

void GameManager::OnDestroy() {
    BaseMinigameController::OnDestroy();
    if (Instance.get() != this) return;
    Instance.reset();
    // Gravity is one setting for the whole program: a flip left in force would send the next
    // level's ball up from its start, where no press can reach it.
    ResetGravity();
}

int GameManager::ChooseLevel(bool restarted) const {
    // The save holds the index of the level last won, with -1 standing for none. With 3 saved, a
    // restart replays 3 and a normal start plays 4; with nothing saved both give 0. The result may
    // be past the end of the list, which SetUpLevel handles.
    const int saved = SavedData::HasKey(completedLevelSaveData) ? SavedData::GetInt(completedLevelSaveData, -1) : -1;
    if (restarted) return std::max(saved, 0);
    return saved < 0 ? 0 : saved + 1;
}

void GameManager::Start() {
    BaseMinigameController::Start();  // marks golf played
    if (Instance.get() != this) return;
    // Collects the indices that may be drawn once the numbered levels run out. With nine entries
    // of which 7 is empty, the list becomes 6 and 8. It must be filled before SetUpLevel, which
    // draws from it.
    repeatingLevels.clear();
    for (int n = INDEX_TO_REPEAT_LEVELS_FROM; n < static_cast<int>(gameLevels.size()); ++n) {
        if (gameLevels[n]) repeatingLevels.push_back(n);
        else platform::Log::Info("cycle " + std::to_string(n) + " buvo null'");
    }
    if (TouchControls* hub = TouchControls::Instance.get()) hub->SetInterface(std::make_shared<GolfTouchController>());
    // The intro moves this object and the camera trails it; StartLevel later hands the camera over
    // to the ball.
    cameraFollow = defaultCameraFollowTransform;
    MinigameManager* frame = MinigameManager::Instance.get();
    const bool restarted = frame && frame->DidMinigameRestart();
    if (!restarted) Plumora::GoogleAnalytics::TrackPageview("Golf");
    int level = ChooseLevel(restarted);
    // -1 means no debug choice. The value is put back to -1 once read, so it overrides the saved
    // progress for this start and not for the following ones.
    if (frame && frame->debugSelectedLevel != -1) {
        level = frame->debugSelectedLevel;
        frame->debugSelectedLevel = -1;
    }
    SetUpLevel(level);
    // After a refusal the scene is already on its way back to the house, so the music stays off.
    if (!levelRefused) SoundManager::Play(&mainSoundtrack, true);
}

void GameManager::SetUpLevel(int level) {
    // Whatever an earlier call built goes first, and the refs are cleared with it, so a refusal
    // further down leaves no ref to an old level.
    if (levelObject) engine::Destroy(levelObject.get());
    levelObject.reset();
    levelManager.reset();
    if (playerBall) engine::Destroy(playerBall.get());
    playerBall.reset();
    isRepeating = false;
    level = std::max(level, 0);
    const int count = static_cast<int>(gameLevels.size());
    if (count == 0) return Leave("no golf levels in the content");
    // An index inside the list is taken as it is, even if its entry is empty; that case is caught
    // below by Leave. With nine levels, 8 is direct and 9 goes to the random draw.
    if (level < count) {
        loadedLevel = level;
    } else if (!repeatingLevels.empty()) {
        // The draw indexes the list without a check, so it relies on the integer Range leaving out
        // its upper bound.
        loadedLevel = repeatingLevels[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(repeatingLevels.size())))];
        isRepeating = true;
    } else {
        // Reached when no entry from INDEX_TO_REPEAT_LEVELS_FROM on is usable, for example with
        // four levels in all: the last one repeats.
        loadedLevel = count - 1;
        isRepeating = true;
    }
    const std::optional<GolfLevel>& chosen = gameLevels[static_cast<size_t>(loadedLevel)];
    if (!chosen) return Leave("level " + std::to_string(loadedLevel) + " could not be read");
    const GolfLevel& data = *chosen;
    levelName_ = data.name;

    // A level left in the scene goes first.
    for (LevelManager* left : engine::FindObjectsOfType<LevelManager>(true)) engine::Destroy(left->gameObject());

    engine::Engine& engine = engine::Engine::Current();
    // Every early return lies above this line. A new one placed before EndBatch would leave the
    // batch open.
    engine.BeginBatch();
    engine::GameObject* root = engine::GameObject::Create(data.name);
    auto* manager = root->AddComponent<LevelManager>();
    manager->spawnCenter = data.spawnCenter;
    manager->spawnSize = data.spawnSize;
    manager->boundsMin = data.boundsMin;
    manager->boundsMax = data.boundsMax;
    manager->levelBackgroundSprite = data.background;
    manager->isBackgroundRepeating = data.repeatingBackground;
    int index = 0;
    for (const CourseElement& element : data.elements) {
        engine::GameObject* piece = BuildCourseElement(element, root->transform(), index++);
        // Rewards are listed in element order, which is also the order in which the intro camera
        // visits them.
        if (element.kind == ElementKind::Reward)
            if (auto* reward = piece->GetComponent<Reward>()) manager->rewards.emplace_back(reward);
    }
    // Has to follow the loop, since it reads the children the loop has just put under the root.
    manager->CollectInteractables();
    // The ball hangs still at a random point of the spawn area until play starts.
    const engine::Bounds spawn = manager->GetPlayerSpawnBounds();
    const Vec3 at{engine::Random::Range(spawn.min().x, spawn.max().x), engine::Random::Range(spawn.min().y, spawn.max().y),
                  0};
    engine::GameObject* ball = BuildBall(at);
    engine.EndBatch();
    levelObject = root;
    levelManager = manager;
    playerBall = ball;
    // Kinematic keeps gravity from pulling the ball down during the intro; StartLevel makes it
    // Dynamic.
    if (auto* body = ball->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    for (const auto& reward : manager->rewards)
        if (reward) reward->SetCurrency(reward->currencyKey);

    // The backdrop fills the view.
    if (backgroundSpriteRenderer) {
        backgroundSpriteRenderer->SetSprite(engine::Sprite::Create(data.background, nullptr, {0, 0, 2048, 1536}));
        if (engine::Camera* camera = engine::Camera::main()) {
            // orthographicSize is half the view's height in world units. With 5 on a 1600 by 900
            // screen the view is 17.78 by 10, so a picture of 20 by 16 gets scales 0.889 and
            // 0.625. The axes are scaled apart: the picture fills the view but may be stretched.
            const float s = camera->orthographicSize;
            const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
            const Vec2 size = backgroundSpriteRenderer->sprite()->size();
            if (size.x > 0 && size.y > 0 && h > 0)
                backgroundSpriteRenderer->transform()->SetLocalScale({2 * s / h * w / size.x, 2 * s / size.y, 1});
        }
    }
    // A button shows just when the level has a part of its colour, so this needs the interactables
    // collected above.
    for (auto& [color, button] : colorButtons)
        if (button) button->SetActive(manager->IsColorActive(color));

    // The intro reads levelManager and its rewards, so it starts after the refs are stored.
    StartIntro();
    Log("track golf level start: " + data.name + " isRepeating: " + (isRepeating ? "True" : "False"));
    // The first event is sent once per level name on this save, the second at each start, marked
    // Endless for a repeated level.
    TrackEventOnce("Golf Level " + data.name + " Start", "Level " + data.name + " Started First Time", std::nullopt, 0);
    Plumora::GoogleAnalytics::TrackEvent("Golf", "Level " + data.name + " Started" + (isRepeating ? " Endless" : ""),
                                         std::nullopt, 0);
}

void GameManager::Leave(const std::string& why) {
    // The flag is set before leaving because Start checks it as soon as SetUpLevel returns.
    levelRefused = true;
    platform::Log::Error("Golf: " + why + "; back to the house");
    ExitMiniGame();
}

// ---- intro ----

void GameManager::StartIntro() {
    introActive = true;
    IntroMove(0);
}

void GameManager::IntroMove(size_t rewardIndex) {
    // Each call makes one camera move, and its completion calls the next index. Two rewards give
    // three moves, 7.5 seconds in all: reward 0, reward 1, then the spawn centre. Without rewards
    // the single move goes to the spawn centre.
    if (!introActive || !levelManager || !defaultCameraFollowTransform) return;
    const auto& rewards = levelManager->rewards;
    Vec3 to{levelManager->spawnCenter.x, levelManager->spawnCenter.y, 0};
    const bool last = rewardIndex >= rewards.size();
    // An empty reward ref keeps the spawn centre as its goal, and the chain still goes on to the
    // next index.
    if (!last && rewards[rewardIndex]) {
        const Vec3 at = rewards[rewardIndex]->transform()->position();
        to = {at.x, at.y, 0};
    }
    cameraMoveDescr = engine::Tweens().Move(
        defaultCameraFollowTransform.get(), to,
        {.duration = INTRO_MOVE_SECONDS, .ease = engine::Ease::InSine, .target = this, .onComplete = [this, rewardIndex, last] {
             // The intro can end while this move is running, by a tap or a win; the chain then
             // stops here instead of starting play.
             if (!introActive) return;
             if (last) StartLevel();
             else IntroMove(rewardIndex + 1);
         }});
}

void GameManager::StartLevel() {
    // Shared end of the full and the cut intro. The clock starts from zero here, so intro time is
    // not part of the reported duration.
    introActive = false;
    if (playerBall)
        if (auto* body = playerBall->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    if (playerBall) cameraFollow = playerBall->transform();
    levelDuration = 0;
    gameRunning = true;
    Log("play");
}

void GameManager::Update() {
    // A lifted first finger cuts the intro short. Clearing introActive before the cancel keeps the
    // old chain from going on, and further taps from starting the cut again.
    if (introActive && engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended) {
        introActive = false;
        cameraMoveDescr.Cancel();
        Log("intro cut");
        if (defaultCameraFollowTransform && levelManager) {
            const Vec3 to{levelManager->spawnCenter.x, levelManager->spawnCenter.y, 0};
            cameraMoveDescr = engine::Tweens().Move(
                defaultCameraFollowTransform.get(), to,
                {.duration = INTRO_CUT_SECONDS, .ease = engine::Ease::InSine, .target = this, .onComplete = [this] { StartLevel(); }});
        } else {
            StartLevel();
        }
    }
    if (gameRunning) levelDuration += engine::Time::deltaTime();
}

void GameManager::LateUpdate() { PlaceCamera(); }

void GameManager::PlaceCamera() {
    engine::Camera* camera = engine::Camera::main();
    // With nothing to follow, as after a win or a loss, the camera stays where it last stood.
    if (!camera || !cameraFollow) return;
    const Vec3 goal = cameraFollow->position();
    Vec2 at{goal.x, goal.y};
    if (levelManager) {
        // The view stays inside the level's bounds (centred where the level is smaller).
        const float halfH = camera->orthographicSize, halfW = halfH * camera->aspect();
        const Vec2 lo = levelManager->boundsMin, hi = levelManager->boundsMax;
        // The centre is held half a view away from each edge. For bounds 0 to 30 and halfW 8 it
        // stays between 8 and 22, so a ball at 3 gives 8. A level 12 wide is narrower than the 16
        // of the view and is centred at 6; this case must come first, as std::clamp is undefined
        // when its low limit exceeds its high one.
        at.x = hi.x - lo.x <= 2 * halfW ? (lo.x + hi.x) / 2 : std::clamp(at.x, lo.x + halfW, hi.x - halfW);
        at.y = hi.y - lo.y <= 2 * halfH ? (lo.y + hi.y) / 2 : std::clamp(at.y, lo.y + halfH, hi.y - halfH);
    }
    engine::Transform* t = camera->transform();
    // The camera keeps its own depth; taking the goal's z would move it into the plane of play.
    t->SetPosition({at.x, at.y, t->position().z});
}

// ---- pick-ups and the end ----

void GameManager::CollectedReward(const std::string& currencyName, int amount) {
    if (MinigameManager* frame = MinigameManager::Instance.get()) frame->AddReceivedAward(currencyName, amount);
    else platform::Log::Error("Golf.GameManager: no minigame frame to pay " + currencyName);
    Log("collected " + currencyName + " " + std::to_string(amount));
    // The check asks each reward for IsCollected, so a pick-up has to be marked as collected
    // before it reports here, or the last required one would not end the level.
    if (CheckIfAllRequiredRewardsCollected()) EndGame(true);
}

bool GameManager::CheckIfAllRequiredRewardsCollected() const {
    if (!levelManager) return false;
    // Optional rewards don't hold up the win. If none has mustCollect set, this is true at once
    // and the first pick-up of any kind ends the level.
    for (const auto& reward : levelManager->rewards)
        if (reward && reward->mustCollect && !reward->IsCollected()) return false;
    return true;
}

void GameManager::OnWinGame() {
    // A repeated win would open the window, save and send the events again.
    if (won) return;
    won = true;
    gameRunning = false;
    introActive = false;
    cameraFollow.reset();
    ShowGameWinPopUp();
    // Stores the index really played, not the one asked for. ChooseLevel reads it back: after
    // winning 3, try again gives 3 and next gives 4.
    SavedData::SetInt(completedLevelSaveData, loadedLevel);
    // Takes the ball out of the physics so that it can't fall or touch anything behind the win
    // window.
    if (playerBall)
        if (auto* body = playerBall->GetComponent<engine::Rigidbody2D>()) body->SetSimulated(false);
    const int seconds = RoundEven(levelDuration);
    Log("track golf level end: " + levelName_ + "  duration: " + std::to_string(seconds));
    // Whole minutes, rounded down: a total of 150 gives 2.
    const int minutes = static_cast<int>(std::floor(SavedData::total_play_time / 60.0));
    TrackEventOnce("Golf Level " + levelName_ + " Completed", "Level " + levelName_ + " Completed First Time",
                   std::to_string(minutes), minutes);
    Plumora::GoogleAnalytics::TrackEvent("Golf", "Level " + levelName_ + " Completed" + (isRepeating ? " Endless" : ""),
                                         std::to_string(seconds), seconds);
}

void GameManager::OnLoseGame() {
    // Stops the clock and frees the camera; no progress is saved, so the next choice is unchanged.
    gameRunning = false;
    cameraFollow.reset();
}

void GameManager::ShowGameWinPopUp() {
    SoundManager::Play(&winSound, false);
    if (winUI) winUI->Open();
}

void GameManager::ShowWatchAdPopUp() {
    EnableControls(false);
    if (loseUI) loseUI->Open();
}

void GameManager::OnBallFallIntoLava() {
    // A fall doesn't pass through OnLoseGame: gameRunning and the camera's target stay as they
    // are, so a respawn can carry on in the same level.
    Log("ball fallen in lava");
    ShowWatchAdPopUp();
}

void GameManager::OnFallOutOfBounds() {
    Log("ball fall out of level");
    ShowWatchAdPopUp();
}

void GameManager::OnBallFinishLevel() { Log("ball finish level"); }

void GameManager::ChangeBallGravity() {
    const Vec2 g = engine::Physics2D::gravity();
    // Only the sign of y changes, so a second call undoes the first: -9.81, 9.81, -9.81. Any
    // sideways pull is dropped. The setting is shared, so other bodies under 2D gravity turn with
    // the ball.
    engine::Physics2D::SetGravity({0, -g.y});
    Log("gravity flipped");
}

void GameManager::ResetGravity() { engine::Physics2D::SetGravity(kGravity); }

void GameManager::PartialRestart() {
    const bool started = Plumora::AdServices::ShowAd(Plumora::AdLocation::KEYWORD_PURCHASE_LIVE, [this](bool completed) {
        // Touches come back before the result is looked at, so both the exit and the respawn leave
        // the controls working.
        if (TouchControls* hub = TouchControls::Instance.get()) hub->EnableTouches(true);
        if (!completed) {
            Log("respawn ad not completed");
            ExitMiniGame();
            return;
        }
        Plumora::AdsOverTimeTracker::TrackRewardAdWatched();
        // The child goes on: the ball is back at the start and the window closes.
        Log("respawn");
        if (playerBall && levelManager) {
            // The respawn uses the centre of the spawn area, not a new random point. Rewards
            // already collected stay collected, since the level is not rebuilt.
            playerBall->transform()->SetPosition({levelManager->spawnCenter.x, levelManager->spawnCenter.y, 0});
            if (auto* body = playerBall->GetComponent<engine::Rigidbody2D>()) {
                // Without this the ball would carry its falling speed and spin into the new try.
                body->SetVelocity({0, 0});
                body->SetAngularVelocity(0);
            }
        }
        if (loseUI && loseUI->isOpen()) loseUI->Close();
    });
    // With no ad to show, the callback's work is not waited for: touches were never switched off
    // and the window stays open for another choice.
    if (!started) {
        Log("no respawn ad");
        return;
    }
    AnalyticsWrapper::Firebase_TrackAdLocationEvent("respawn_golf");
    // Touches are off while the ad runs. The callback switches them on again, so it has to come
    // after this line.
    if (TouchControls* hub = TouchControls::Instance.get()) hub->EnableTouches(false);
}

void GameManager::Restart() {
    // leaving_ is shared with NextLevel and ExitMiniGame: the first of them to run wins, and a
    // double press can't ask for two scene loads.
    if (leaving_) return;
    leaving_ = true;
    levelDuration = 0;
    ResetGravity();
    Log("try again");
    // The last argument marks a restart. The next Start reads it through DidMinigameRestart and
    // replays the saved level instead of going one further.
    if (MinigameManager* frame = MinigameManager::Instance.get()) frame->LoadMinigame(Minigame::Golf, "", true);
}

void GameManager::NextLevel() {
    if (leaving_) return;
    leaving_ = true;
    Log("next level");
    // Without the restart flag the next Start takes the level after the saved one.
    if (MinigameManager* frame = MinigameManager::Instance.get()) frame->LoadMinigame(Minigame::Golf, "", false);
}

void GameManager::DebugLevelPlay(int level) {
    MinigameManager* frame = MinigameManager::Instance.get();
    if (!frame) return;
    // Must be set before the load, as the next Start reads it; passing -1 leaves the choice to the
    // saved progress.
    frame->debugSelectedLevel = level;
    frame->LoadMinigame(Minigame::Golf, "", false);
}

void GameManager::ExitMiniGame() {
    if (leaving_) return;
    leaving_ = true;
    Log("home");
    // The leading colons pick the program-wide GameManager, which changes scenes; without them the
    // name would mean this class.
    if (::GameManager* game = ::GameManager::Instance.get()) game->ChangeScene("House");
}

void GameManager::SetSoundObject(InteractableType type, SoundObject* soundObject) {
    // Null removes the entry, so GetSoundObject gives null for that type again.
    if (soundObject) interactableSounds[type] = soundObject;
    else interactableSounds.erase(type);
}

SoundObject* GameManager::GetSoundObject(InteractableType type) const {
    // Uses find because the square brackets would add an empty entry for an unknown type, and
    // can't be used on a const map.
    auto found = interactableSounds.find(type);
    return found == interactableSounds.end() ? nullptr : found->second.get();
}

void GameManager::TrackEventOnce(const std::string& key, const std::string& action,
                                 const std::optional<std::string>& label, int value) {
    // The mark is stored under a name made from the key, which holds the level's name: a renamed
    // level counts as new and sends its first-time events again.
    const std::string saved = "tracked " + key;
    if (SavedData::HasKey(saved)) return;
    Plumora::GoogleAnalytics::TrackEvent("Golf", action, label, value);
    SavedData::SetInt(saved, 1);
}

void GameManager::Log(const std::string& line) {
    platform::Log::Info("Golf: " + line);
    OnLog.Invoke(line);
}

// ---- windows ----

void GolfWinUI::Open() {
    // A call during the window's own movement is ignored. If it is already open, only the count is
    // refreshed.
    if (isMoving()) return;
    if (!isOpen()) TweenOpen();
    UpdateRewardText();
}

void GolfWinUI::UpdateRewardText() {
    int taken = 0;
    // Counts each collected pick-up, required or not: two taken out of three show as x2. With no
    // controller or level it shows x0.
    if (GameManager* game = GameManager::Instance.get())
        if (LevelManager* level = game->GetLevelManager())
            for (const auto& reward : level->rewards) taken += reward && reward->IsCollected();
    if (rewardText) rewardText->SetText("x" + std::to_string(taken));
}

void GolfWinUI::ClearObjects() {
    for (auto& object : rewardObjects)
        if (object) engine::Destroy(object.get());
    // The refs go together with the objects, so a second call finds nothing to destroy.
    rewardObjects.clear();
}

void GolfWinUI::OnClickExitButton() {
    if (GameManager* game = GameManager::Instance.get()) game->ExitMiniGame();
}
void GolfWinUI::OnClickTryAgain() {
    if (GameManager* game = GameManager::Instance.get()) game->Restart();
}
void GolfWinUI::OnClickNext() {
    if (GameManager* game = GameManager::Instance.get()) game->NextLevel();
}

void GolfLoseUI::OnClickExitButton() {
    if (GameManager* game = GameManager::Instance.get()) game->ExitMiniGame();
}
void GolfLoseUI::OnClickWatchAd() {
    if (GameManager* game = GameManager::Instance.get()) game->ShowAd();
}
void GolfLoseUI::OnClickRespawn() {
    // The lose window stays open at this point; the ad's callback closes it once the ball is back.
    if (GameManager* game = GameManager::Instance.get()) game->PartialRestart();
}

// ---- buttons ----

void GolfButton::Press() {
    pressed_ = true;
    InteractablesHandler::CallEventDown(color);
    // The running tween is stopped first, or a quick tap would leave two of them pulling the same
    // scale in opposite directions.
    activeTween.Cancel();
    if (child) activeTween = engine::Tweens().Scale(child.get(), {0.85f, 0.85f, 0.85f}, {.duration = 0.15f, .ease = engine::Ease::OutBack});
}

void GolfButton::Release() {
    // A release without a press before it is ignored, so each up event from this button follows a
    // down event.
    if (!pressed_) return;
    pressed_ = false;
    InteractablesHandler::CallEventUp(color);
    activeTween.Cancel();
    if (child) activeTween = engine::Tweens().Scale(child.get(), {1, 1, 1}, {.duration = 0.15f, .ease = engine::Ease::OutBack});
}

}  // namespace Golf

/*
 * Runs a scene change as a chain of routines and engine callbacks. LoadScene starts a background
 * load with activation held back and starts LoadRoutine, which plays the cover and then releases
 * the activation. The engine's scene-loaded event starts the uncover, whose end clears
 * isTransitionActive_ and so admits the next LoadScene. The load's completion separately logs the
 * time taken and may show an interstitial. AnimateTransition plays the same two animations without
 * a load and keeps its own handle, so stopping one kind of animation leaves the other alone.
 */
#include "foundation/scene/SceneTransitionManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdLocation.h"
#include "ads/AdsOverTimeTracker.h"
#include "engine/format/Culture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/camera/Screen.h"
#include "engine/core/Time.h"
#include "foundation/common/GlobalConstants.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/JumperDropTracker.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "platform/Log.h"

namespace {

// One slot shared by the setter and both ad calls below; empty means AdServices. As a
// function-local static it is constructed on first use, so start-up order does not matter.
std::optional<SceneTransitionManager::AdMediation>& MediationOverride() {
    static std::optional<SceneTransitionManager::AdMediation> mediation;
    return mediation;
}

bool CanShowAd(const Plumora::AdLocationKeyword& location) {
    auto& mediation = MediationOverride();
    return mediation ? mediation->CanShowAd(location) : Plumora::AdServices::CanShowAd(location);
}

bool ShowAd(const Plumora::AdLocationKeyword& location, Plumora::AdServices::OnAdFinished onFinished) {
    auto& mediation = MediationOverride();
    return mediation ? mediation->ShowAd(location, std::move(onFinished))
                     : Plumora::AdServices::ShowAd(location, std::move(onFinished));
}

// A scene may have no touch hub, in which case there is nothing to switch.
void EnableTouches(bool enable) {
    if (TouchControls* touches = TouchControls::Instance.get()) touches->EnableTouches(enable);
}

bool IsInterstitialScene(const std::string& name) {
    const auto& names = SceneTransitionManager::MINIGAME_SCENE_NAMES_INTERSTITIAL;
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void SceneTransitionManager::SetAdMediation(std::optional<AdMediation> mediation) {
    MediationOverride() = std::move(mediation);
}

void SceneTransitionManager::Awake() {
    if (Instance && Instance.get() != this) {
        // The extra copy leaves before it subscribes to anything. Its OnDestroy finds that it is
        // not the live manager and so leaves Instance alone.
        engine::DestroyImmediate(gameObject());
        return;
    }
    screenSize = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    engine::KeepAcrossScenes(gameObject());
    Instance = this;
    if (logo && v2) {
        if (auto* image = logo->gameObject()->GetComponent<engine::Image>()) {
            image->SetSprite(v2);
            image->SetNativeSize();
        }
    }
    // The engine's event is static and outlives this object, so the token is kept for OnDestroy to
    // remove the handler. The state event below is a member and goes away with the manager.
    sceneLoadedToken_ = engine::SceneManager::sceneLoaded.Add(
        this, [this](engine::Scene* scene, engine::LoadSceneMode mode) { OnEngineSceneLoaded(scene, mode); });
    OnSceneTransitionStateChanged.Add(this, &SceneTransitionManager::OnStateChanged);
}

void SceneTransitionManager::OnDestroy() {
    if (!IsLive()) return;
    engine::SceneManager::sceneLoaded.Remove(sceneLoadedToken_);
    Instance.reset();
}

bool SceneTransitionManager::LoadScene(const std::string& sceneName) {
    if (isTransitionActive_) return false;
    // Checked before anything changes: a refused name must not leave the transition marked active,
    // which would refuse every later change.
    if (engine::SceneList::IndexOf(sceneName) < 0) {
        platform::Log::Error("SceneTransitionManager: cannot load scene \"" + sceneName +
                             "\" because it is not in the scene list");
        return false;
    }
    auto operation = engine::SceneManager::LoadSceneAsync(sceneName);
    // Still nothing changed at this point, so a load that does not start leaves the manager ready
    // for the next call.
    if (!operation) return false;
    isTransitionActive_ = true;
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // Names are copied because CheckInterstitial needs them after the old scene has been replaced.
    sceneLeft_ = active ? active->name() : std::string();
    sceneLoading_ = sceneName;
    startTime = engine::Time::realtimeSinceStartup();
    operation->priority = engine::ThreadPriority::Low;
    // Holds the loaded scene back until LoadRoutine has finished the cover; otherwise it could
    // appear while the borders are still closing.
    operation->allowSceneActivation = false;
    operation->completed.Add(this, [this](engine::AsyncOperation& done) { OnLoadCompleted(done); });
    loadOperation_ = operation;
    ++loadsStarted_;
    // An uncover still running (the scene appeared a moment ago) must not end this transition. A
    // blackout that AnimateTransition started runs on: its callback is owed exactly once.
    if (sceneUncover_) StopRoutine(sceneUncover_);
    sceneUncover_ = 0;
    StartRoutine(LoadRoutine(sceneName));
    return true;
}

// Takes the name by value: the routine outlives the LoadScene call, and a reference could dangle
// once it suspends. The blackout event is raised as the cover's callback, so its subscribers run
// before the new scene is allowed to activate.
engine::Routine SceneTransitionManager::LoadRoutine(std::string sceneName) {
    // Made before the await: temporaries inside a co_await expression are not safe with g++ 12.
    engine::Routine cover = AnimateOut([this, sceneName] { OnSceneBlackOut.Invoke(sceneName); });
    co_await std::move(cover);
    if (loadOperation_) loadOperation_->allowSceneActivation = true;
}

void SceneTransitionManager::AnimateTransition(bool state, Callback callback) {
    // A stopped animation never reaches its end, so its callback is not called.
    if (animationCoroutine) StopRoutine(animationCoroutine);
    // Cleared before the new start, since starting a routine already raises events and a handler
    // that calls back in here must not find the stopped handle.
    animationCoroutine = 0;
    animationCoroutine = StartAnimation(state ? AnimateOut(std::move(callback)) : AnimateIn(std::move(callback)));
}

engine::RoutineHandle SceneTransitionManager::StartAnimation(engine::Routine routine) {
    // With an animationTime of 0 the animation loop never waits, so the routine is over when
    // StartRoutine returns and 0 is stored.
    engine::RoutineHandle handle = StartRoutine(std::move(routine));
    // A routine that finished synchronously has no handle worth keeping.
    return engine::Engine::Current().IsRoutineRunning(handle) ? handle : 0;
}

void SceneTransitionManager::OnEngineSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
    if (!IsLive() || !scene) return;
    OnSceneLoadedEvent.Invoke(scene->name());
    // Two uncovers running together would both set the logo's scale each frame, so a second scene
    // arriving quickly restarts the uncover.
    if (sceneUncover_) StopRoutine(sceneUncover_);
    sceneUncover_ = 0;
    sceneUncover_ = StartAnimation(AnimateIn(nullptr));
}

void SceneTransitionManager::OnLoadCompleted(engine::AsyncOperation&) {
    loadOperation_.reset();
    // The cover's length is taken off because activation waits for it. A load begun at 10.0 s and
    // completed at 12.5 s with a 0.6 s cover logs 1.9 seconds.
    float seconds = static_cast<float>(engine::Time::realtimeSinceStartup() - startTime - animationTime);
    platform::Log::Warning("Scene Load Time - " +
                           engine::NumberFormat::Format(seconds, "G", engine::Culture::Invariant()) + " seconds");
    CheckInterstitial();
}

void SceneTransitionManager::CheckInterstitial() {
    if (!IsInterstitialScene(sceneLeft_)) return;
    // Only replaying the same minigame or going home qualifies: Golf to Golf or to House goes on,
    // Golf to Drawing stops here.
    if (sceneLoading_ != sceneLeft_ && sceneLoading_ != HOUSE_SCENE_NAME) return;
    // Whole minutes, cut down: a total of 299 counts as 4 minutes, 300 as 5.
    auto minutesPlayed = static_cast<long long>(std::floor(SavedData::total_play_time / 60.0));
    if (minutesPlayed < GlobalConstants::MINUTES_UNTIL_ADS_SHOWN) return;
    const Plumora::AdLocationKeyword& location = Plumora::AdLocation::KEYWORD_BETWEEN_SCENES;
    if (!CanShowAd(location)) return;

    const bool fromJumper = sceneLeft_ == JUMPER_SCENE_NAME;
    // The ad's end may come in the same call as its start; touches then stay on.
    auto finished = std::make_shared<bool>(false);
    // The callback captures copies and not `this`, so it does not depend on the manager still
    // existing when the ad ends.
    auto finishedStep = finishedAdEventSO;
    bool started = ShowAd(location, [finished, fromJumper, finishedStep](bool) {
        // A repeated end report is ignored, so the ad is tracked once.
        if (*finished) return;
        *finished = true;
        Plumora::AdsOverTimeTracker::TrackInterstitialAdWatched();
        if (fromJumper) JumperDropTracker::TrackJumperDropEventOnce(finishedStep);
        EnableTouches(true);
    });
    if (started) {
        if (fromJumper) JumperDropTracker::TrackJumperDropEventOnce(gotAdEventSO);
        // Touches go off only for an ad that is still showing; the callback above turns them on
        // again.
        if (!*finished) EnableTouches(false);
    } else if (fromJumper) {
        JumperDropTracker::TrackJumperDropEventOnce(didNotGetAdEventSO);
    }
}

engine::Routine SceneTransitionManager::AnimateOut(Callback callback) {
    OnSceneTransitionStateChanged.Invoke(TransitionState::AnimateOutStart);
    // Read again for each animation, as the screen may have changed size since the last one.
    screenSize = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    SetActive(true);
    SetLogoScale(startScale);
    float timer = 0;
    PlaySound(transitionEndSound);
    while (timer < animationTime) {
        // Scale falls from startScale to 0 as the curve rises: with startScale 1, a curve value of
        // 0.25 gives 0.75. The clamp keeps a curve that overshoots from giving a negative or
        // oversized logo.
        SetLogoScale(startScale + (0 - startScale) * engine::Mathf::Clamp01(curve.Evaluate(timer / animationTime)));
        AnimateBorders();
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends once the timer reaches animationTime without sampling the curve there, so the
    // final scale is set explicitly.
    SetLogoScale(0);
    // Closes the last gap, so the screen is fully black while the scene changes behind it.
    AnimateBorders();
    OnSceneTransitionStateChanged.Invoke(TransitionState::AnimateOutDone);
    if (callback) callback();
}

engine::Routine SceneTransitionManager::AnimateIn(Callback callback) {
    // Remembers which load this uncover belongs to, for the check at its end.
    const int load = loadsStarted_;
    OnSceneTransitionStateChanged.Invoke(TransitionState::AnimateInStart);
    screenSize = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    SetLogoScale(0);
    float timer = 0;
    PlaySound(transitionStartSound);
    while (timer < animationTime) {
        // Plays the cover's curve backwards. At 0.15 s of 0.6 s it is sampled at 0.75; a value of
        // 0.8 there gives a scale of 0.2 for startScale 1.
        SetLogoScale(startScale +
                     (0 - startScale) * engine::Mathf::Clamp01(curve.Evaluate(1 - timer / animationTime)));
        AnimateBorders();
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    SetLogoScale(startScale);
    SetActive(false);
    // Here the callback comes before the done state, the reverse of the cover.
    if (callback) callback();
    OnSceneTransitionStateChanged.Invoke(TransitionState::AnimateInDone);
    // An uncover begun by AnimateTransition can still be running when LoadScene is called. It
    // remembered 0, the counter is now 1, and so its end leaves the new transition active.
    // Clearing the flag last also means that LoadScene is refused from handlers of this change's
    // AnimateInDone.
    if (load == loadsStarted_) isTransitionActive_ = false;
}

void SceneTransitionManager::SetActive(bool active) {
    for (const auto& part : {logo, top, bottom, left, right})
        if (part) part->gameObject()->SetActive(active);
}

// Splits the space the scaled logo leaves equally between opposite borders. On a 2048×1536 screen,
// a 1024×1024 logo at scale 0.5 covers 512×512, so the sides are 768 wide and the caps 512 high.
// At scale 0 they are 1024 and 768, and opposite borders meet in the middle.
void SceneTransitionManager::AnimateBorders() {
    if (!logo) return;
    engine::Rect rect = logo->rect();
    engine::Vec3 scale = logo->transform()->localScale();
    float logoWidth = rect.width * scale.x;
    float logoHeight = rect.height * scale.y;
    // A logo wider than the screen leaves no room for a border, rather than a negative one.
    float sideWidth = std::max(0.0f, (screenSize.x - logoWidth) / 2);
    float capHeight = std::max(0.0f, (screenSize.y - logoHeight) / 2);
    // The flag picks the axis: true sets the width, false the height.
    if (left) left->SetSizeWithCurrentAnchors(true, sideWidth);
    if (right) right->SetSizeWithCurrentAnchors(true, sideWidth);
    if (top) top->SetSizeWithCurrentAnchors(false, capHeight);
    if (bottom) bottom->SetSizeWithCurrentAnchors(false, capHeight);
}

void SceneTransitionManager::SetLogoScale(float scale) {
    if (logo) logo->transform()->SetLocalScale({scale, scale, 1});
}

void SceneTransitionManager::PlaySound(SoundItem& item) {
    // A sound left unset in the scene has no name and is skipped.
    if (item.name.empty()) return;
    SoundManager::Play(&item);
}

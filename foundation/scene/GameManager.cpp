/*
 * Keeps one program-wide manager that holds the settings toggles, passes on scene changes and runs
 * the fade of the main canvas. Awake claims the instance, creates the settings container and
 * subscribes to the transition manager, which must therefore exist already. Start then reads the
 * toggles and applies them to the sound manager. OnDisable gives the subscription back, and
 * OnDestroy frees the instance for the live manager alone.
 */
#include "foundation/scene/GameManager.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/window/CanvasReferences.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/sound/SoundManager.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "platform/Log.h"

void GameManager::Awake() {
    // A second copy leaves before it creates settings or subscribes, so the first one's state is
    // not disturbed.
    if (Instance && Instance.get() != this) {
        engine::DestroyImmediate(gameObject());
        return;
    }
    Instance = this;
    engine::KeepAcrossScenes(gameObject());
    settingsData = std::make_unique<SaveDataContainer<int>>(SETTINGS_SAVED_DATA_STRING, 1, '|', true, true);
    if (SceneTransitionManager* transition = SceneTransitionManager::Instance.get())
        sceneLoadedToken_ = transition->OnSceneLoadedEvent.Add(
            this, [this](const std::string& sceneName) { OnSceneLoaded(sceneName); });
    else
        platform::Log::Error("GameManager: the scene transition manager must be created before the game manager");
}

void GameManager::Start() {
    // A second copy has no settings container, and GetSettingState would dereference a null
    // pointer.
    if (!IsLive()) return;
    bool sounds = GetSettingState(Setting::Sounds);
    bool music = GetSettingState(Setting::Music);
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->EnableSounds(sounds);
        sound->EnableMusic(music);
    }
    AnalyticsWrapper::TrackEventOnce("Started the game", "Started");
}

void GameManager::OnDisable() {
    if (!sceneLoadedToken_) return;
    if (SceneTransitionManager* transition = SceneTransitionManager::Instance.get())
        transition->OnSceneLoadedEvent.Remove(sceneLoadedToken_);
    // A token of 0 means "not subscribed", so a repeated call returns at once.
    sceneLoadedToken_ = 0;
}

void GameManager::OnDestroy() {
    // The check keeps a second copy's destruction from clearing the reference to the live manager.
    if (IsLive()) Instance.reset();
}

bool GameManager::ChangeScene(const std::string& sceneName) {
    SceneTransitionManager* transition = SceneTransitionManager::Instance.get();
    if (!transition) {
        platform::Log::Error("GameManager: cannot change to scene " + sceneName + " without a scene transition manager");
        return false;
    }
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // Taken before the load is requested, while the house is still the active scene.
    if (active && active->name() == SceneTransitionManager::HOUSE_SCENE_NAME) SaveCameraPosition();
    if (transition->LoadScene(sceneName)) return true;
    // An unknown name is refused (and logged) by the transition itself.
    if (transition->IsTransitionActive())
        platform::Log::Warning("Cannot start loading scene " + sceneName + " because there is an ongoing transition");
    return false;
}

bool GameManager::GetSavedCameraPosition(engine::Vec3& cameraPosition) {
    const engine::Vec3& saved = savedCameraPosition;
    const engine::Vec3& invalid = INVALID_CAMERA_POSITION;
    // Exact comparison of floats works because the marker is only ever copied, never computed. All
    // three parts must match, so a real position with z at -255 alone still counts as saved.
    if (saved.x == invalid.x && saved.y == invalid.y && saved.z == invalid.z) {
        cameraPosition = {0, 0, 0};
        return false;
    }
    cameraPosition = saved;
    savedCameraPosition = INVALID_CAMERA_POSITION;
    return true;
}

void GameManager::SaveCameraPosition() {
    if (engine::Camera* camera = engine::Camera::main()) savedCameraPosition = camera->transform()->position();
}

bool GameManager::GetSettingState(Setting setting) { return settingsData->GetValue(static_cast<int>(setting)) != 0; }

void GameManager::SetSettingState(Setting setting, bool state) {
    settingsData->SetValue(static_cast<int>(setting), state ? 1 : 0);
}

engine::Routine GameManager::Fade(bool fadeIn, std::function<void()> onComplete) {
    CanvasReferences* canvas = CanvasReferences::Instance.get();
    engine::Ref<engine::Image> box = canvas ? canvas->fadeBox : engine::Ref<engine::Image>();
    if (!box) {
        platform::Log::Error("GameManager.Fade: the main canvas has no fade box");
        // Called even without a box, so a caller that waits for the fade to end still goes on.
        if (onComplete) onComplete();
        co_return;
    }
    engine::Color color = box->color();
    // The start value is set outright, so the fade does not depend on the alpha left by an earlier
    // one.
    color.a = fadeIn ? 1.0f : 0.0f;
    box->SetColor(color);
    // The last step may overshoot past 0 or 1; nothing reads the alpha beyond the fade.
    while (box && (fadeIn ? box->color().a > 0 : box->color().a < 1)) {
        color = box->color();
        // A full fade takes about half a second. With frames of 0.25 s a fade in goes 1, 0.5, 0;
        // the loop ends on the frame after that, and then onComplete runs.
        color.a += (fadeIn ? -2.0f : 2.0f) * engine::Time::deltaTime();
        box->SetColor(color);
        // The box may be gone after the wait, so the loop condition tests it again first; in that
        // case the fade stops early and onComplete still runs.
        co_await engine::NextFrame{};
    }
    if (onComplete) onComplete();
}

void GameManager::OnSceneLoaded(const std::string&) {}

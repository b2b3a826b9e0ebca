#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AsyncOperation;
class AudioClip;
class AudioSource;
class GameObject;
class SkeletonGraphic;
class TrackEntry;
struct SkeletonEvent;
}  // namespace engine
class ProgressBar;

/// The intro scene's loader: plays the maker's animated intro, loads the game's first real scene
/// in the background meanwhile, shows a progress bar from the intro's "loader" event on, and lets
/// the new scene appear only once the load sits at its held point, the bar is full and has
/// reported done, and the intro has entered its idle loop.
class Loader : public engine::Behaviour {
public:
    static constexpr const char* SPINE_EVENT_SOUND = "sound";
    static constexpr const char* SPINE_EVENT_LOADER = "loader";
    static constexpr const char* SPINE_EVENT_WINK = "wink";

    /// Holds the bar; hidden until the intro asks for it.
    engine::Ref<engine::GameObject> progressBarHolder;
    engine::Ref<ProgressBar> progressBar;
    /// The background load, once started.
    std::shared_ptr<engine::AsyncOperation> asyncOperation;
    /// The bar has reported done.
    bool scene_loaded = false;
    /// Scene to load; empty loads the scene at build index 1 (the start screen).
    std::string sceneToLoad;
    /// The load's progress as the bar should show it, 0..1.
    float progressValue = 0;
    /// Seconds since the load reached its held point (0 before).
    float timer = 0;
    /// Plays `intro` at the intro's "sound" event.
    engine::Ref<engine::AudioSource> audioPlayer;
    std::shared_ptr<engine::AudioClip> intro;
    /// The intro animation.
    engine::Ref<engine::SkeletonGraphic> spine_animation;
    /// The idle loop played once the intro's first animation completes.
    std::string loop_animation = "introLoop";

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Starts the background load of `sceneName` (empty: build index 1, the start screen). A name
    /// the scene list lacks is logged as an error and the start screen is loaded instead, so the
    /// intro never waits for a load that cannot come.
    static std::shared_ptr<engine::AsyncOperation> LoadNextScene(const std::string& sceneName);

private:
    engine::Routine LoadRoutine();
    void OnAnimationComplete(engine::TrackEntry& entry);
    void OnAnimationEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& event);

    int completeToken_ = 0;
    bool loopStarted_ = false;
};

#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdLocationKeyword.h"
#include "ads/AdServices.h"
#include "engine/curve/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/sound/SoundItem.h"

namespace engine {
class AsyncOperation;
class Image;
class RectTransform;
class Scene;
struct Sprite;
enum class LoadSceneMode;
}  // namespace engine
struct JumperDropEventSO;

/// A step of the cover transition. "Out" is the cover (the screen goes black), "In" the uncover.
enum class TransitionState { AnimateInStart = 0, AnimateInDone = 1, AnimateOutStart = 2, AnimateOutDone = 3 };

/// Changes scenes behind a full-screen cover: a logo in the middle shrinks while four black borders
/// close in until the screen is black, the next scene (loaded in the background meanwhile) is
/// activated behind it, and the cover opens again the reverse way. After a minigame it asks the
/// ads mediation for an interstitial. Program-lifetime; a second copy destroys its own object.
///
/// A change raises, in order: OnSceneTransitionStateChanged(AnimateOutStart), (AnimateOutDone),
/// OnSceneBlackOut, OnSceneLoadedEvent, (AnimateInStart), (AnimateInDone).
class SceneTransitionManager : public engine::Behaviour {
public:
    static constexpr const char* HOUSE_SCENE_NAME = "House";
    static constexpr const char* JUMPER_SCENE_NAME = "JumperV3";
    static constexpr const char* PETS_RACING_SCENE_NAME = "PetsRacing";
    static constexpr const char* GOLF_SCENE_NAME = "Golf";
    static constexpr const char* DRAWING_SCENE_NAME = "Drawing";
    /// Scenes after which an interstitial may be shown, when going home or playing again.
    static constexpr std::array<const char*, 4> MINIGAME_SCENE_NAMES_INTERSTITIAL{
        PETS_RACING_SCENE_NAME, GOLF_SCENE_NAME, JUMPER_SCENE_NAME, DRAWING_SCENE_NAME};

    using Callback = std::function<void()>;

    /// The live manager.
    static inline engine::Ref<SceneTransitionManager> Instance;

    /// Raised when any scene has been loaded (also those loaded without LoadScene), with its name.
    engine::Event<const std::string&> OnSceneLoadedEvent;
    /// Raised at every step of the cover and uncover.
    engine::Event<TransitionState> OnSceneTransitionStateChanged;
    /// Raised when the cover is complete, with the name of the scene about to be activated.
    engine::Event<const std::string&> OnSceneBlackOut;

    // Authored on the scene object.
    /// The logo picture, put into the logo's image at its native size.
    std::shared_ptr<engine::Sprite> v2;
    /// The logo's rectangle on the overlay canvas (with an Image).
    engine::Ref<engine::RectTransform> logo;
    /// The four black borders, anchored to the screen edges.
    engine::Ref<engine::RectTransform> top, bottom, left, right;
    /// Seconds of scaled time each animation takes.
    float animationTime = 0.6f;
    /// Easing over 0..1 of the logo's shrink.
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    /// The logo's full scale (uncovered).
    float startScale = 1;
    /// Played as the uncover starts and as the cover starts.
    SoundItem transitionStartSound;
    SoundItem transitionEndSound;
    /// First-run funnel steps after leaving the jumper: an interstitial started, none could,
    /// the interstitial ended.
    std::shared_ptr<const JumperDropEventSO> gotAdEventSO, didNotGetAdEventSO, finishedAdEventSO;

    // Run-time state.
    /// Screen size in pixels, read when an animation starts.
    engine::Vec2 screenSize;
    /// The running cover or uncover that AnimateTransition started; 0 for none.
    engine::RoutineHandle animationCoroutine = 0;
    /// Real seconds since start-up when the last load began.
    double startTime = 0;

    /// From LoadScene until the end of its uncover.
    bool IsTransitionActive() const { return isTransitionActive_; }
    /// The last reported state.
    TransitionState State() const { return state_; }

    /// Starts a change to `sceneName`: the cover plays while the scene loads in the background, then
    /// the scene is activated and uncovered. False, with nothing changed, while a transition runs
    /// or (logged as an error) when the name is not in the scene list.
    bool LoadScene(const std::string& sceneName);
    /// Stops the animation the last call started, then plays the cover (`state` true) or the
    /// uncover (false), calling `callback` at its end. Blacks the screen out and in without a
    /// scene change (story time).
    void AnimateTransition(bool state, Callback callback);
    /// The cover as a routine: the logo shrinks to nothing, the borders close.
    engine::Routine AnimateOut(Callback callback);
    /// The uncover as a routine: the logo grows back, then the logo and borders are hidden.
    engine::Routine AnimateIn(Callback callback);
    /// Shows or hides the logo and the four borders together.
    void SetActive(bool active);
    /// Sizes the borders around the logo's current size so that together they cover the screen.
    void AnimateBorders();

    /// How the transition reaches the ads mediation (Plumora::AdServices unless a test sets one).
    struct AdMediation {
        std::function<bool(const Plumora::AdLocationKeyword&)> CanShowAd;
        std::function<bool(const Plumora::AdLocationKeyword&, Plumora::AdServices::OnAdFinished)> ShowAd;
    };
    /// Replaces the ads mediation; nullopt restores AdServices.
    static void SetAdMediation(std::optional<AdMediation> mediation);

    void Awake() override;
    void OnDestroy() override;

private:
    /// Starts the routine; its handle while it still runs, else 0.
    engine::RoutineHandle StartAnimation(engine::Routine routine);
    engine::Routine LoadRoutine(std::string sceneName);
    void OnEngineSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    void OnLoadCompleted(engine::AsyncOperation& operation);
    void CheckInterstitial();
    void OnStateChanged(TransitionState state) { state_ = state; }
    void SetLogoScale(float scale);
    void PlaySound(SoundItem& item);
    bool IsLive() const { return Instance.get() == this; }

    bool isTransitionActive_ = false;
    /// The uncover started when a scene appeared; 0 for none. LoadScene stops only this one.
    engine::RoutineHandle sceneUncover_ = 0;
    /// Counts LoadScene calls: an uncover started before the latest one does not end its transition.
    int loadsStarted_ = 0;
    TransitionState state_ = TransitionState::AnimateInDone;
    std::string sceneLeft_;
    std::string sceneLoading_;
    std::shared_ptr<engine::AsyncOperation> loadOperation_;
    int sceneLoadedToken_ = 0;
};

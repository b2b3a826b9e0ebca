/*
 * Awake collapses and deactivates the logo and buttons; Start plays the intro that grows them
 * back, and the last step of the intro starts the play button's endless pulse. The button's scaler
 * stops and restarts that pulse around a press, with playButtonDescr as the shared handle. Start
 * also begins the music and fits the background, and LateUpdate fits it again whenever the
 * screen's size differs from fittedFor_.
 */
#include "screens/StartUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/GameManager.h"
#include "foundation/sound/SoundManager.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "kit/browser/PrivacyPolicyController.h"
#include "platform/Log.h"
#include "screens/UIButtonScaler.h"

namespace {

// Both names are registered during static initialisation, before a button can look them up; the
// second is tried only if the first succeeds.
const bool registered = engine::MethodRegistry<>::Register<StartUI>("Play", &StartUI::Play) &&
                        engine::MethodRegistry<>::Register<StartUI>("PrivacyPolicy", &StartUI::PrivacyPolicy);

constexpr engine::Vec3 kHidden{0, 0, 1};
constexpr engine::Vec3 kShown{1, 1, 1};

struct IntroTimes {
    float logo;  // 0: set at once
    float privacy, settings, play;
};
constexpr IntroTimes kLongIntro{0.5f, 0.2f, 0.2f, 0.3f};
constexpr IntroTimes kFastIntro{0.0f, 0.1f, 0.1f, 0.2f};

engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->transform() : nullptr;
}

}  // namespace

void StartUI::Awake() {
    (void)registered;
    UserInterfaceBase::Awake();
    for (const auto& element : {logo, settingsButton, privacyButton, playButton}) {
        if (!element) continue;
        // PlayIntro undoes both steps: it activates the elements and then grows them from this
        // scale.
        element->transform()->SetLocalScale(kHidden);
        element->SetActive(false);
    }
    canvas = rectTransform();
}

void StartUI::Start() {
    PlayIntro(SavedData::first_run);
    if (UIButtonScaler* scaler = playButtonScaler.get()) {
        // The scaler and the pulse drive the scale of the same button, so the pulse has to rest
        // from the scaler's animation in until its animation out.
        scaler->OnAnimateOut.Add(this, [this](int) { StartPlayButtonPulse(); });
        scaler->OnAnimateIn.Add(this, [this](int) { StopPlayButtonPulse(); });
    }
    FitBackground();
    SoundManager::Play(&introSoundtrackIntro);
    SoundManager::PlayDelayed(&introSoundtrackLoop, kLoopMusicDelay, true);
    Plumora::GoogleAnalytics::TrackPageview("Start");
    AnalyticsWrapper::Firebase_TrackTimeEventOnce("FB_Start", "start_scene", true);
}

void StartUI::PlayIntro(bool longIntro) {
    const IntroTimes& times = longIntro ? kLongIntro : kFastIntro;
    for (const auto& element : {logo, settingsButton, privacyButton, playButton})
        if (element) element->SetActive(true);

    engine::TweenManager& tweens = engine::Tweens();
    engine::TweenSequence intro = tweens.Sequence({.target = gameObject()});
    if (engine::Transform* logoTransform = TransformOf(logo)) {
        if (times.logo > 0)
            intro.Append(tweens.Scale(logoTransform, kShown, {.duration = times.logo, .ease = engine::Ease::OutBounce}));
        else
            logoTransform->SetLocalScale(kShown);
    }
    struct Step {
        engine::Transform* transform;
        float time;
        engine::Ease ease;
    };
    // An unset button gives a null transform and drops out of the chain; the others still play in
    // order.
    for (const Step& step : {Step{TransformOf(privacyButton), times.privacy, engine::Ease::InCirc},
                             Step{TransformOf(settingsButton), times.settings, engine::Ease::InCirc},
                             Step{TransformOf(playButton), times.play, engine::Ease::InCubic}})
        if (step.transform) intro.Append(tweens.Scale(step.transform, kShown, {.duration = step.time, .ease = step.ease}));
    // The callback fires when the last step ends, by which time the screen may be gone, so it
    // tests a reference.
    engine::Ref<StartUI> self(this);
    intro.AppendCallback([self] {
        if (StartUI* screen = self.get()) screen->StartPlayButtonPulse();
    });
}

void StartUI::StartPlayButtonPulse() {
    engine::Transform* play = TransformOf(playButton);
    if (!play) return;
    // A second endless tween would fight the first over the same scale, and the first one's handle
    // would be lost.
    if (playButtonDescr) engine::Tweens().Cancel(playButtonDescr);
    playButtonDescr = engine::Tweens().Scale(play, {kPulseScale, kPulseScale, 1},
                                             {.duration = kPulseTime,
                                              .ease = engine::Ease::InCirc,
                                              .loops = engine::TweenDef::kInfiniteLoops,
                                              .pingPong = true,
                                              .target = playButton.get()});
}

void StartUI::StopPlayButtonPulse() {
    if (playButtonDescr) engine::Tweens().Cancel(playButtonDescr);
    // An empty handle tells the next start that there is no pulse to cancel.
    playButtonDescr = {};
}

void StartUI::FitBackground() {
    engine::RectTransform* background = backGround.get();
    engine::RectTransform* screen = canvas.get();
    if (!background || !screen) return;
    auto* image = background->gameObject()->GetComponent<engine::Image>();
    const engine::Sprite* sprite = image ? image->sprite().get() : nullptr;
    if (!sprite) return;
    // A vector-art sprite has no texture; its cut has the picture's proportions.
    float spriteWidth = sprite->texture ? static_cast<float>(sprite->texture->width()) : sprite->rect.width;
    float spriteHeight = sprite->texture ? static_cast<float>(sprite->texture->height()) : sprite->rect.height;
    engine::Rect area = screen->rect();
    // Noted before the size check, so an unusable size is not tried again every frame. The returns
    // above leave it unchanged, so LateUpdate keeps trying until there is a sprite.
    fittedFor_ = area.size();
    if (spriteWidth <= 0 || spriteHeight <= 0 || area.width <= 0 || area.height <= 0) return;
    const float d = spriteWidth / spriteHeight;
    const float w = area.width, h = area.height;
    // The larger fit is chosen so that no edge stays bare. A 2000 by 1000 picture has d = 2: on a
    // 1600 by 1200 screen the height decides and it becomes 2400 by 1200; on a 2400 by 1000 screen
    // the width decides, again giving 2400 by 1200.
    background->SetSizeDelta(w / h < d ? engine::Vec2{d * h, h} : engine::Vec2{w, w / d});
}

void StartUI::LateUpdate() {
    engine::RectTransform* screen = canvas.get();
    if (screen && screen->rect().size() != fittedFor_) FitBackground();
}

void StartUI::Play() {
    AnalyticsWrapper::TrackEventOnce("Clicked Play", "Clicked Play");
    SoundManager::Play(&uiClickSound);
    GameManager* game = GameManager::Instance.get();
    // Without a manager the click has still sounded and been passed to analytics; only the scene
    // change is left out.
    if (!game) {
        platform::Log::Error("StartUI: there is no game manager to change to the house");
        return;
    }
    game->ChangeScene(HOUSE_SCENE);
}

void StartUI::PrivacyPolicy() {
    SoundManager::Play(&uiClickSound);
    Plumora::PrivacyPolicyController::Show();
}

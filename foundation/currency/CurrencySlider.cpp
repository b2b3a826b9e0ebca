/*
 * Keeps a star bar in step with the star balance and turns each full bar into a reward unit. A
 * higher balance reaches the bar either with a flying star, whose arrival starts the fill, or,
 * when none is in the air, through a catch-up one frame later. Both lead to
 * AnimateCurrencyBarValue, which repeats until the bar shows what is held and too few stars for
 * another unit are left. CurrencyManager owns the balances; the bar reads them and asks for
 * changes. A separate part shows a badge when the free-reward timer is done.
 */
#include "foundation/currency/CurrencySlider.h"

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/ICurrencySlot.h"
#include "foundation/currency/IHatchingWindowState.h"
#include "foundation/common/IMinigameFrame.h"
#include "foundation/common/MathExtensions.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/timer/Timer.h"
#include "foundation/timer/TimerManager.h"

namespace {

// A star reaches the bar about 0.2 + 0.1 + 0.6 = 0.9 seconds after launch: the wait, the growth
// and the move. Shrinking away takes the scale time once more.
constexpr float kFlightDelay = 0.2f;
constexpr float kScaleTime = 0.1f;
constexpr float kMoveTime = 0.6f;
constexpr int kSortingOverHatching = 10;
constexpr float kFreeRewardSetUpDelay = 0.3f;

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

engine::Template PlainStar() {
    engine::Template star;
    star.name = "FlyingStar";
    star.build = [](engine::Transform* parent) {
        engine::GameObject* object = engine::GameObject::Create("FlyingStar", parent);
        object->AddComponent<engine::SpriteRenderer>();
        return object;
    };
    return star;
}

}  // namespace

// ---- life ----

void CurrencySlider::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void CurrencySlider::Start() {
    if (Instance.get() != this) return;
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance.get())
        transitionToken_ = transitions->OnSceneTransitionStateChanged.Add(
            this, [this](TransitionState state) { OnTransitionStateChanged(state); });
    currencyToken_ = CurrencyManager::OnCurrencyUpdated.Add(
        this, [this](const std::string& key, int amount) { OnCurrencyUpdated(key, amount); });
    // Without this starting value the first announcement of an unchanged balance could look like
    // newly arrived stars.
    lastStarBalance_ = static_cast<int>(HeldStars());
    SetCurrencyItem(mainCurrency.name, ItemType::Currency, false);
    SetCurrencyBarMaxValue(static_cast<float>(NeededStars()));
    IMinigameFrame* minigames = engine::Service<IMinigameFrame>::Get();
    CurrencyManager* currencies = CurrencyManager::Instance.get();
    if (!minigames || IsBlank(minigames->MinigameRewards())) {
        SetCurrencyBarValue(HeldStars());
    } else {
        // Back from a minigame: the bar resumes where it was, and the new stars fly in once the
        // scene is uncovered.
        SetCurrencyBarValue(currencies ? static_cast<float>(currencies->GetCollectedStarsDisplayed()) : 0.0f);
        // Cleared once used, so a later Start does not take itself for another return from a
        // minigame.
        minigames->ClearMinigameRewards();
    }
    StopFillParticle();
    UpdateSliderEndPoint();
    DelayedCall(kFreeRewardSetUpDelay, [this] {
        if (!freeRewardSetUp_) SetUpFreeRewardHint();
    });
}

void CurrencySlider::OnDestroy() {
    if (Instance.get() != this) return;
    Instance.reset();
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance.get())
        transitions->OnSceneTransitionStateChanged.Remove(transitionToken_);
    if (currencyToken_) CurrencyManager::OnCurrencyUpdated.Remove(currencyToken_);
    // The fill's callbacks hold a plain pointer to this object, so the fill must not outlive it.
    valueDescr.Cancel();
}

void CurrencySlider::OnTransitionStateChanged(TransitionState state) {
    if (state == TransitionState::AnimateInDone) AddStarsAnim({});
}

// ---- helpers ----

bool CurrencySlider::HatchingWindowOpen() {
    const IHatchingWindowState* window = engine::Service<IHatchingWindowState>::Get();
    return window && window->IsHatchingWindowOpen();
}

int CurrencySlider::NeededStars() {
    CurrencyManager* currencies = CurrencyManager::Instance.get();
    return currencies ? currencies->GetNeededStarsForNextReward() : CurrencyManager::NeededStarsForReward(0);
}

float CurrencySlider::HeldStars() {
    CurrencyManager* currencies = CurrencyManager::Instance.get();
    return currencies ? currencies->GetStarsCollected() : 0.0f;
}

void CurrencySlider::SetCurrencyBarMaxValue(float value) {
    if (engine::Slider* slider = currencySlider.get()) slider->SetMaxValue(value);
}

void CurrencySlider::SetCurrencyBarValue(float value) {
    if (engine::Slider* slider = currencySlider.get()) slider->SetValue(value);
}

void CurrencySlider::UpdateSliderEndPoint() {
    engine::Slider* slider = currencySlider.get();
    engine::ParticleSystem* particle = sliderFillParticle.get();
    if (!slider || !particle) return;
    // An empty range would divide by zero; the particle then sits at the start.
    remapValue = slider->maxValue() > 0 ? MathExtensions::Remap(slider->value(), 0, slider->maxValue(), 0, 1) : 0.0f;
    // For example, 6 of 24 stars on a fill area 200 wide puts the particle at x = 50. Without a
    // fill area it stays at 0.
    const float width = fillRect ? fillRect->rect().width : 0.0f;
    if (auto* rect = particle->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({width * remapValue, 0});
}

engine::GameObject* CurrencySlider::SetCurrencyItem(const std::string& key, ItemType type, bool) {
    engine::GameObject* slot = currencySlot.get();
    if (!slot) return nullptr;
    if (auto* cell = slot->GetComponent<ICurrencySlot>()) {
        cell->SetCurrencyName(key);
        cell->Init(type, slot->transform()->GetSiblingIndex(), {});
    }
    return slot;
}

void CurrencySlider::PlayFillParticle() {
    if (sliderFillParticle && !HatchingWindowOpen()) sliderFillParticle->Play();
}

void CurrencySlider::StopFillParticle() {
    if (sliderFillParticle) sliderFillParticle->Stop();
}

// ---- flying stars ----

void CurrencySlider::AddStarsAnim(engine::Vec3 scenePos) {
    engine::Slider* slider = currencySlider.get();
    if (!slider || HeldStars() == slider->value()) return;
    // An inactive bar cannot run the flight, so it makes no star that nothing would remove.
    if (!gameObject()->activeInHierarchy()) return;
    if (!starUIPrefab.build) starUIPrefab = PlainStar();
    engine::GameObject* star = engine::Instantiate(starUIPrefab, transform()->root());
    if (!star) return;
    if (auto* renderer = star->GetComponent<engine::SpriteRenderer>()) {
        renderer->SetSprite(starCurrency.sprite());
        renderer->SetSortingOrder(flyingCurrencySortingID);
    }
    if (scenePos == engine::Vec3{}) {
        star->transform()->SetLocalPosition({});
    } else if (engine::Camera* camera = star->GetComponent<engine::RectTransform>() ? engine::Camera::main() : nullptr) {
        // A star of the canvas starts where the world point shows on the screen.
        const engine::Vec3 screen = camera->WorldToScreenPoint(scenePos);
        star->transform()->SetPosition({screen.x, screen.y, 0});
    } else {
        star->transform()->SetPosition(scenePos);
    }
    engine::Transform* target = sliderFillParticle ? sliderFillParticle->transform() : transform();
    // Counted before the routine starts, because the payment that led here may also have queued
    // CatchUpNextFrame, which must find a star in the air and leave the bar to it.
    ++*flightsInAir_;
    StartRoutine(Flight(star, target));
}

// The star can be destroyed during any wait, so it is tested after each one before use. The
// parameters are taken by value so that the coroutine frame holds its own copies; references to
// the caller's objects could dangle after the first suspension.
engine::Routine CurrencySlider::Flight(engine::Ref<engine::GameObject> star, engine::Ref<engine::Transform> target) {
    // Each tween is made in a statement of its own: temporaries inside a co_await expression are
    // not safe with this compiler.
    engine::TweenHandle tween;
    // However the flight ends, the bar stops waiting for it.
    struct Landed {
        // A shared count, so the decrement still has somewhere to go if the routine is torn down
        // after the bar's own members.
        std::shared_ptr<int> count;
        ~Landed() { --*count; }
    } landed{flightsInAir_};
    star->transform()->SetLocalScale({0, 0, 0});
    co_await engine::WaitSeconds{kFlightDelay};
    if (!star) co_return;
    if (HatchingWindowOpen())
        if (auto* renderer = star->GetComponent<engine::SpriteRenderer>()) renderer->SetSortingOrder(kSortingOverHatching);
    float barScale = transform()->lossyScale().x;
    // A zero scale is replaced to keep the division below finite. A bar scaled to 0.5 gives the
    // star a local scale of 2, one scaled to 2 gives 0.5.
    if (barScale == 0) barScale = 1;
    const float up = 1.0f / barScale;
    tween = engine::Tweens().Scale(star->transform(), {up, up, up}, {.duration = kScaleTime, .ease = engine::Ease::InExpo});
    co_await engine::WaitWhile{[tween] { return tween.IsRunning(); }};
    if (!star) co_return;
    tween = MoveStar(star->transform(), target);
    co_await engine::WaitWhile{[tween] { return tween.IsRunning(); }};
    if (!star) co_return;
    // The bar can start to fill while the star is still shrinking; the flight counts as in the air
    // until that ends.
    OnStarArrived();
    tween = engine::Tweens().Scale(star->transform(), {0, 0, 0}, {.duration = kScaleTime, .ease = engine::Ease::InExpo});
    co_await engine::WaitWhile{[tween] { return tween.IsRunning(); }};
    if (star) engine::Destroy(star.get());
}

engine::TweenHandle CurrencySlider::MoveStar(engine::Transform* star, engine::Ref<engine::Transform> target) {
    // The destination follows the target while it moves; should it go, the last place it had.
    auto lastTarget = std::make_shared<engine::Vec3>(target ? target->position() : star->position());
    return engine::Tweens().MoveToward(
        star,
        [target, lastTarget] {
            if (target) *lastTarget = target->position();
            return engine::Vec3{lastTarget->x, lastTarget->y, 0};
        },
        {.duration = kMoveTime, .ease = engine::Ease::InOutSine});
}

void CurrencySlider::OnCurrencyUpdated(const std::string& key, int amount) {
    if (key != starCurrency.name) return;
    // Just a rise counts. MakeRewardUnit lowers the balance between two fills, and that drop must
    // not queue another one.
    const bool arrived = amount > lastStarBalance_;
    lastStarBalance_ = amount;
    // Stars taken away (a price slot, a conversion) leave the bar to the next arrival.
    if (arrived) StartRoutine("CatchUp", CatchUpNextFrame());
}

bool CurrencySlider::NeedsCatchUp() const {
    if (!currencySlider) return false;
    const float held = HeldStars();
    // The second test catches a bar that is level but full: with 3 shown, 3 held and 3 needed, a
    // reward unit is still due.
    return held != currencySlider->value() || held >= static_cast<float>(NeededStars());
}

engine::Routine CurrencySlider::CatchUpNextFrame() {
    // A star paid with a flight arrives with it; one paid without flies nowhere, so the bar
    // moves by itself a frame later.
    co_await engine::NextFrame{};
    // A star in the air starts the fill when it lands, and a fill already running checks again
    // when it ends, so neither case needs anything here.
    if (*flightsInAir_ == 0 && !valueDescr.IsRunning() && NeedsCatchUp()) AnimateCurrencyBarValue();
}

void CurrencySlider::OnStarArrived() {
    if (!valueDescr.IsRunning()) AnimateCurrencyBarValue();
    SoundManager::Play(&currencyFliesToBarSound);
}

// ---- the bar ----

void CurrencySlider::StartFillTween(float to, float time, std::function<void()> onComplete) {
    engine::Slider* slider = currencySlider.get();
    if (!slider) return;
    // The fill starts from what the bar shows, so an interrupted one goes on without a jump. With
    // no slider nothing starts and onComplete is not called.
    valueDescr = engine::Tweens().Value(
        slider->value(), to,
        [this](float value) {
            SetCurrencyBarValue(value);
            UpdateSliderEndPoint();
        },
        {.duration = time, .ease = engine::Ease::OutCubic, .target = this, .onComplete = std::move(onComplete)});
}

void CurrencySlider::AnimateCurrencyBarValue() {
    valueDescr.Cancel();
    if (!currencySlider) return;
    const int needed = NeededStars();
    const float held = HeldStars();
    PlayFillParticle();
    // Stars beyond the target cost one round per full bar. With 7 held, counter 0 and 3 needed:
    // fill to 3, pay 3, 4 remain; fill again, pay 3, 1 remains; then the bar settles at 1 with two
    // units made. Holding exactly the target goes to OnCaughtUp instead, which makes the unit
    // itself.
    if (held > needed)
        StartFillTween(currencySlider->maxValue(), FULL_FILL_TIME, [this, needed] { OnFullBar(needed); });
    else
        StartFillTween(held, FILL_TIME, [this, needed, held] { OnCaughtUp(needed, held); });
}

void CurrencySlider::MakeRewardUnit(int needed) {
    if (rewardCurrencyEarnedParticle && !HatchingWindowOpen()) rewardCurrencyEarnedParticle->Play();
    SetCurrencyBarValue(0);
    if (CurrencyManager* currencies = CurrencyManager::Instance.get()) {
        // The price is the target from the start of the fill, not a fresh reading: this change
        // raises the counter, and with it possibly the target, so reading it again could charge
        // more than the bar showed.
        currencies->ChangeCurrency(currencies->rewardCurrency.name, 1, true);
        currencies->ChangeCurrency(starCurrency.name, -needed, false);
    }
    SoundManager::Play(&currencyRewardIsGeneratedSound);
    // Follows the payment because the new target depends on the raised counter: going from 14 to
    // 15 moves it from 15 stars to 16.
    SetCurrencyBarMaxValue(static_cast<float>(NeededStars()));
}

void CurrencySlider::OnFullBar(int needed) {
    StopFillParticle();
    MakeRewardUnit(needed);
    UpdateSliderEndPoint();
    AnimateCurrencyBarValue();
}

void CurrencySlider::OnCaughtUp(int needed, float held) {
    SetCurrencyBarValue(held);
    StopFillParticle();
    if (held >= needed) MakeRewardUnit(needed);
    UpdateSliderEndPoint();
    if (CurrencyManager* currencies = CurrencyManager::Instance.get())
        currencies->SetCollectedStarsDisplayed(static_cast<int>(currencySlider ? currencySlider->value() : 0.0f));
    // Dropping the handle marks the bar as idle for OnStarArrived and CatchUpNextFrame.
    valueDescr = {};
    // Stars paid during the fill are not in the held value passed in, so the balance is compared
    // once more before the bar rests.
    if (currencySlider && NeedsCatchUp()) AnimateCurrencyBarValue();
}

// ---- free-reward badge ----

void CurrencySlider::UpdateFreeRewardHint() {
    // While the object is inactive and no timer is known, the refresh does nothing and the set-up
    // is left for a later call.
    if (freeRewardTimer || !gameObject()->activeInHierarchy())
        RefreshFreeRewardHint();
    else
        SetUpFreeRewardHint();
}

void CurrencySlider::SetUpFreeRewardHint() {
    freeRewardSetUp_ = true;
    if (TimerManager* timers = TimerManager::Instance.get()) freeRewardTimer = timers->GetTimer(FREE_REWARD_TIMER);
    // Started here whether or not the badge is active, because the refresh below begins a wait
    // just when the badge is.
    if (freeRewardTimer && !freeRewardTimer->IsDone()) StartFreeRewardWait();
    RefreshFreeRewardHint();
}

void CurrencySlider::RefreshFreeRewardHint() {
    if (!freeRewardTimer) return;
    if (freeRewardTimer->IsDone()) {
        SetBadge(true);
        StopRoutine(freeRewardCoroutine);
        freeRewardCoroutine = 0;
    } else if (shopFreeRewardHint && shopFreeRewardHint->activeInHierarchy()) {
        SetBadge(false);
        StartFreeRewardWait();
    }
}

void CurrencySlider::StartFreeRewardWait() {
    // The old wait is stopped first so that one at most is pending. Callers have checked that the
    // timer exists.
    StopRoutine(freeRewardCoroutine);
    freeRewardCoroutine = StartRoutine(WaitForFreeReward(static_cast<float>(freeRewardTimer->GetTimeLeft())));
}

engine::Routine CurrencySlider::WaitForFreeReward(float seconds) {
    co_await engine::WaitSeconds{seconds};
    // Zeroed before the refresh, which would otherwise stop the routine it is running in. If the
    // timer is still not done, the refresh can start a new wait for the rest.
    freeRewardCoroutine = 0;
    RefreshFreeRewardHint();
}

void CurrencySlider::SetBadge(bool show) {
    engine::GameObject* badge = shopFreeRewardHint.get();
    auto* animator = badge ? badge->GetComponent<engine::Animator>() : nullptr;
    if (!animator) return;
    if (show) animator->SetKeepAnimatorControllerStateOnDisable(true);
    animator->SetBool("Show", show);
}

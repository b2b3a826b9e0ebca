#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "foundation/common/ItemType.h"
#include "foundation/currency/CurrencyItem.h"
#include "foundation/sound/SoundItem.h"

namespace engine {
class GameObject;
class ParticleSystem;
class RectTransform;
class Slider;
}  // namespace engine
class Timer;
enum class TransitionState;

/// The star bar of the house HUD: a slider that fills with the stars the child holds, beside a
/// slot showing the balance of `mainCurrency`. Every star earned flies to the end of the filled
/// part, then the bar grows to the new balance; a full bar converts exactly the stars needed
/// into one reward unit, empties, takes the next (larger) target and goes on with the stars left
/// over. It also drives the shop button's free-reward badge. Lives in the house scene; a second
/// bar destroys its object.
///
/// Only one bar tween runs: stars arriving meanwhile are caught up when it ends. Flights run on
/// their own.
class CurrencySlider : public engine::Behaviour {
public:
    /// Seconds of a fill up to the full bar, and of a fill to the balance.
    static constexpr float FULL_FILL_TIME = 0.3f;
    static constexpr float FILL_TIME = 0.4f;
    /// The named timer of the free reward.
    static constexpr const char* FREE_REWARD_TIMER = "FreeReward";

    /// The live bar; none when no house HUD exists.
    static inline engine::Ref<CurrencySlider> Instance;
    // Authored on the scene object.
    /// Currency shown in the slot beside the bar.
    CurrencyItem mainCurrency;
    /// The stars (the flying sprite, and what a conversion takes).
    CurrencyItem starCurrency;
    /// Sorting order of the flying star.
    int flyingCurrencySortingID = 0;
    engine::Ref<engine::Slider> currencySlider;
    /// The slot object, with a component that is an ICurrencySlot (the inventory cell).
    engine::Ref<engine::GameObject> currencySlot;
    /// Sits at the end of the filled part and plays while the bar moves.
    engine::Ref<engine::ParticleSystem> sliderFillParticle;
    /// Plays when a reward unit is made.
    engine::Ref<engine::ParticleSystem> rewardCurrencyEarnedParticle;
    SoundItem currencyRewardIsGeneratedSound;
    SoundItem currencyFliesToBarSound;
    /// The bar's fill area.
    engine::Ref<engine::RectTransform> fillRect;
    /// The flying star (an object with a sprite renderer); a plain one when unset.
    engine::Template starUIPrefab;
    /// The slot's rectangle, the target of flying rewards.
    engine::Ref<engine::RectTransform> mainCurrencyRect;
    /// The shop button's badge (its animator has the bool "Show").
    engine::Ref<engine::GameObject> shopFreeRewardHint;

    // Run-time state.
    /// Fill fraction last placed, 0..1.
    float remapValue = 0;
    /// The running bar tween; empty when idle.
    engine::TweenHandle valueDescr;
    /// The timer "FreeReward", fetched on first use.
    std::shared_ptr<Timer> freeRewardTimer;
    /// The running wait for that timer; 0 for none.
    engine::RoutineHandle freeRewardCoroutine = 0;

    /// Flies one star from a world position (from the HUD root's origin for the zero vector), then
    /// animates the bar; nothing when the bar already shows the star balance or is inactive.
    void AddStarsAnim(engine::Vec3 scenePos);
    /// Animates the bar toward the star balance, converting full bars.
    void AnimateCurrencyBarValue();
    /// Set the slider's maximum / value.
    void SetCurrencyBarMaxValue(float value);
    void SetCurrencyBarValue(float value);
    /// Places the fill particle at the end of the filled part.
    void UpdateSliderEndPoint();
    /// Binds the slot's display to a currency key and sets it up for `type`; returns the slot.
    engine::GameObject* SetCurrencyItem(const std::string& key, ItemType type, bool isMovable);
    /// The slot's rectangle.
    engine::RectTransform* GetCurrencyPos() const { return mainCurrencyRect.get(); }
    /// Refreshes the shop badge (the shop calls it when the free reward is claimed or enabled).
    void UpdateFreeRewardHint();

    /// Becomes the instance, or destroys its object when a bar exists.
    void Awake() override;
    /// Shows the balance (or, back from a minigame, the count shown before it) and follows the
    /// transitions, so stars earned elsewhere fly in when the scene is uncovered.
    void Start() override;
    /// Stops following the transitions and cancels the bar tween.
    void OnDestroy() override;

private:
    engine::Routine Flight(engine::Ref<engine::GameObject> star, engine::Ref<engine::Transform> target);
    static engine::TweenHandle MoveStar(engine::Transform* star, engine::Ref<engine::Transform> target);
    void OnTransitionStateChanged(TransitionState state);
    void OnStarArrived();
    /// Stars changed by any path: once no star is flying and the bar is idle, it catches up.
    void OnCurrencyUpdated(const std::string& key, int amount);
    engine::Routine CatchUpNextFrame();
    bool NeedsCatchUp() const;
    void OnFullBar(int needed);
    void OnCaughtUp(int needed, float held);
    void MakeRewardUnit(int needed);
    void StartFillTween(float to, float time, std::function<void()> onComplete);
    void PlayFillParticle();
    void StopFillParticle();
    static bool HatchingWindowOpen();
    static int NeededStars();
    static float HeldStars();
    void SetUpFreeRewardHint();
    void RefreshFreeRewardHint();
    void StartFreeRewardWait();
    engine::Routine WaitForFreeReward(float seconds);
    void SetBadge(bool show);

    int transitionToken_ = 0;
    int currencyToken_ = 0;
    int lastStarBalance_ = 0;
    /// Stars on their way to the bar; the bar waits for them before it catches up by itself.
    std::shared_ptr<int> flightsInAir_ = std::make_shared<int>(0);
    bool freeRewardSetUp_ = false;
};

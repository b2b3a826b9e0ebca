#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "foundation/currency/ICurrencyFlight.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/TapTravel.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class Transform;
}  // namespace engine

/// A box over a locked item or an egg, opened with one unit of the house's reward currency.
/// Registered (hidden content) -> offered (`isSelected`) -> active (sparkles and shine, only with
/// currency) -> opening (a tap: touches off, a star flies into the lock, the lock drops, the unit is
/// spent and recorded for a refund) -> handed to the hatching window, which takes out the content.
class HatchableBox : public engine::Behaviour, public IClickable {
public:
    static constexpr float MAX_DRAG = 50.0f;
    /// Seconds of the star's flight from the currency counter into the lock, and of the lock's drop.
    static constexpr float STAR_FLIGHT_TIME = ICurrencyFlight::kCompleteTime;
    static constexpr float LOCK_DROP_TIME = 0.5f;
    /// Seconds of one shine sweep; the pause between sweeps is drawn from 5 to 19 whole seconds.
    static constexpr float SHINE_TIME = 0.7f;
    /// The first-run funnel step of the first box paid for.
    static constexpr const char* PURCHASED_ITEM_EVENT = "opened_first_box";

    bool isSelected = false;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float maxDrag = MAX_DRAG;
    /// Bool parameter "isActive" follows `isSelected`.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> lockGraphic;
    /// Where the star ends; hints and pop-ups attach here.
    engine::Ref<engine::Transform> starPosition;
    engine::Vec3 starScaleOverride{2, 2, 1};
    SoundItem boxUnlockedSound;
    SoundItem starGoesIntoLockSound;
    TapTravel tapTravel;
    /// Start and end of the shine sweep ("_ShinePos").
    engine::Vec2 shineSize{-0.4f, 0.4f};
    /// Seconds until the next shine.
    float randomTime = 0;
    engine::TweenHandle shineDescr;
    /// The sparkles while the box is active, made from `buyableParticlesPrefab` on first use.
    engine::Ref<engine::ParticleSystem> buyableParticles;
    std::optional<engine::Template> buyableParticlesPrefab;
    /// The floating hint while the box is offered (made by the house's hints).
    engine::Ref<engine::Component> itemHint;
    bool lockRemoved = false;
    /// Raised by every SetBoxState with the new activity.
    engine::Event<bool> OnBoxStateChange;
    /// Raised when the box picture comes on screen (true) or leaves it (false).
    engine::Event<bool> OnBoxVisible;

    bool isActive() const { return isActive_; }
    void SetActive(bool active) { SetBoxState(active); }
    /// Records the activity, drives the animation and the sparkles, raises OnBoxStateChange.
    virtual void SetBoxState(bool active);
    engine::Transform* GetStarPosition() const;
    bool IsVisible() const;
    /// Drops the lock over `animTime` seconds, then `OnComplete`.
    void RemoveLock(float animTime, std::function<void()> OnComplete);
    void StopBuyableParticles();
    void CancelShine();

    /// Lowers the picture by half its height (box pictures stand on their bottom edge); a box
    /// collider on the box is fitted over the picture.
    void PlacePicture();
    /// An opening that cannot go on: the spent unit comes back, touches and taps work again.
    void AbandonOpening();

    virtual void OpenHatching() {}
    virtual void OpenPurchasePopUp() {}

    // Taps: a press that moved less than `maxDrag` pixels opens the box; more scrolls the camera.
    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override;
    int GetPriority() override { return 50; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool isActive_ = false;
    bool wasVisible_ = false;
    engine::Vec3 lockStart_;
    engine::Color lockColour_{1, 1, 1, 1};
    int storyStartedToken_ = 0;
    int storyFinishedToken_ = 0;

    void PlayBuyableParticles();
    void Shine();
    /// The star has reached the lock: drop it, spend the unit and open.
    void FlyStar();
    void StarArrived();
    void SetShinePos(float value);
};

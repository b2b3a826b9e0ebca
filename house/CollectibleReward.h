#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "house/CollectibleData.h"
#include "items/ICollectable.h"

namespace engine {
class SpriteRenderer;
class Rigidbody;
}  // namespace engine

/// A currency token on the house floor: it drops in, pulses, and pays its currency when the child
/// taps it. An expiring one collects itself 15 s after it landed, never while a story plays. It
/// holds its own floor record, which the house records save, so a pickup left lying comes back on
/// the next visit. The house controller makes them (SpawnCollectableReward) and lists the live ones.
class CollectibleReward : public engine::Behaviour, public IClickable, public ICollectable {
public:
    /// Key and action of the once-per-install analytics event of a collection.
    static constexpr const char* COLLECTED_CURRENCY_SAVEDATA_KEY = "Collected Reward";
    /// Seconds after the drop until an expiring pickup collects itself.
    static constexpr int timeToAutomaticPickup = 15;
    /// Finger travel in screen pixels after which a press becomes a camera scroll.
    static constexpr float maxDrag = 50;
    /// Downward speed gain of the fall, world units per second squared.
    static constexpr float FALL_GRAVITY = 20.0f;
    /// Height of the token's centre above the floor when it rests.
    static constexpr float REST_HEIGHT = 0.45f;

    /// The burst of a collection (a plain sparkle when unset).
    std::optional<engine::Template> particle;
    SoundItem clickSound{"StarCollect"};
    SoundItem spawnSound;
    std::shared_ptr<CollectibleData> data = std::make_shared<CollectibleData>();
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::SpriteRenderer> spriteBorderRenderer;
    engine::Ref<engine::Rigidbody> rb;
    /// The size to grow to after an invisible start.
    engine::Vec3 scale = engine::Vec3::one();
    /// Velocity given at the drop.
    engine::Vec3 dropForce;
    engine::Vec3 lastPos;
    float distanceMoved = 0;
    /// Seconds since the drop; the expiry clock runs while `countTime`.
    float currentPickUpTime = 0;
    bool countTime = false;
    /// Falling under the drop's velocity toward the floor.
    bool falling = false;
    engine::Vec3 fallVelocity;

    /// A new pickup: its record is made, listed and saved; invisible ones start at scale zero. The
    /// expiry clock waits for the drop.
    void Init(const std::string& currencyName, int amount, bool startInvisible, engine::Vec3 force,
              bool showHintIfNotPickedUp, const std::string& id, bool expires, bool dropAnimated);
    /// A saved pickup back at its saved place, dropped again without saving.
    void Init(const std::shared_ptr<CollectibleData>& saved);
    /// The record's currency and its pictures.
    void SetCurrency(const std::string& currencyKey);
    /// Grows an invisible pickup to its size in 0.1 s, then drops it; a visible one drops at once.
    void StartDropAnimation();
    /// Starts the fall (drop-animated ones) and the expiry clock; with `save`, the records are saved.
    void Drop(bool save);
    /// After 5 s the tutorial points at a pickup that asks for it.
    void CheckForPlayableHint();
    /// Pays, bursts, forgets its record and goes.
    void CollectReward();
    void StartPulsating();
    void HidePulsating(bool hide);
    void StartFadeInAnimation(float seconds);
    void StartSlideInAnimation(engine::Vec3 startPosition, float seconds);
    void SetMaterialAlpha(float alpha);
    bool collected() const { return collected_; }

    CollectibleData GetData() override { return *data; }

    // Taps.
    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    int GetPriority() override { return 48; }
    engine::Transform* GetTransform() override { return transform(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Fall(float deltaTime);
    void Burst();
    engine::TweenHandle pulse_;
    bool collected_ = false;
};

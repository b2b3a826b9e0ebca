#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/curve/AnimationCurve.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"

namespace engine {
class SphereCollider;
class SpriteRenderer;
}  // namespace engine
class SoundObject;

/// One soap bubble of the bubble machine: it drifts sideways in a wave, rises at first, and pops
/// when tapped or when its life ends; a coin inside is paid only when a finger pops it. A popped
/// bubble goes back to its machine's pool.
class Bubble : public engine::Behaviour, public IClickable {
public:
    /// Seconds of the pop before the bubble is free again.
    static constexpr float POP_SECONDS = 0.25f;
    /// Half the drawn bubble in its own units: the tap area is `colliderRadiusMultiplier` times the
    /// bubble as drawn, whatever its scale (the bubble's scale applies to the collider too).
    static constexpr float PICTURE_RADIUS = 0.9f;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::SphereCollider> sphereCollider;
    float lifetimeRemaining = 0;
    float lifetimeVariance = 0.1f;
    float initialLocalScale = 0.55f, scaleVariance = 0.2f;
    float initialSpeed = 0.75f, speedVariance = 0.2f;
    float amplitudeVariance = 0.2f, periodVariance = 0.2f;
    float colliderRadiusMultiplier = 1.3f;
    float initialAmplitudeX = 1, initialPeriodX = 4;
    float initialAmplitudeY1 = 1, initialPeriodY1 = 4, initialAmplitudeY2 = 1, initialPeriodY2 = 4;
    bool useImpulseSpeed = false;
    float initialImpulseSpeed = 0.25f, impulseSpeedVariance = 0.15f;
    /// Push strength over the first second of a pushed life.
    engine::AnimationCurve ImpulseSpeedCurve;
    float m_speed = 1, m_amplitudeX = 1, m_amplitudeY1 = 1, m_amplitudeY2 = 1, m_periodX = 1, m_periodY1 = 1, m_periodY2 = 1,
          m_impulseSpeed = 1;
    SoundItem bubbleAppears, bubblePop;
    bool fadeInAnimationEnabled = true;
    float fadeInStartAlphaFrom = 0, fadeInAnimationTime = 1;
    bool scaleInAnimationEnabled = true;
    float scaleInAnimationTime = 1;
    bool bubblePopPlayed = false;
    engine::Ref<SoundObject> soundObject;
    engine::Vec3 m_centerPosition;
    float m_degreesX = 0, m_degreesY1 = 0, m_degreesY2 = 0;
    engine::Vec3 risingOffset;
    float initialRisingRemaining = 0;
    float initialImpulseTimer = 0;
    bool hasReward = false;
    std::string rewardName;
    engine::Ref<engine::SpriteRenderer> rewardGO;
    engine::Vec3 randomBubbleDepthModifier;
    engine::Vec3 rewardDepthModifier{0, 0, 0.001f};
    engine::Vec2 noRewardDepthRange{0, 0.5f}, withRewardDepthRange{0.51f, 0.7f};
    bool hasAttemptedToAnimate = false;

    void StartLifetime(float lifetimeDuration, float initialRisingLength, bool startingImpulse);
    /// Gives the bubble a coin of the currency, shown by `coin` (a child of the bubble).
    void SetReward(engine::SpriteRenderer* coin, const std::string& currency);
    /// Pops the bubble; a coin still inside is lost.
    void EndLifetime();
    /// The end of the pop: the bubble is free for the pool.
    void OnExplosionFinished();
    bool popping() const { return popping_; }

    void Update() override;

    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3) override {}
    void OnClickEnd(engine::Vec3) override {}
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 50; }

private:
    void Reveal();
    void DropCoin();
    bool popping_ = false;
    float popTime_ = 0;
    engine::Vec3 lifeScale_{1, 1, 1};
    float revealTime_ = 0;
    float alpha_ = 1;
};

/*
 * Runs a bubble's life in stages driven from Update: hidden until its first frame, then fading and
 * growing in while it drifts, then popping, then inactive and ready for reuse. StartLifetime rolls
 * fresh values from the public settings and must come first, with the transform already in place;
 * SetReward may follow it to add a coin. A tap and an expired lifetime both end in EndLifetime,
 * but the tap goes through DropCoin first, which is what pays out. The popping_ flag shared by
 * these paths keeps a bubble from being popped twice.
 */
#include "items/bubbles/Bubble.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "items/IHouseForItems.h"

namespace {
constexpr float kDegToRad = 3.14159265f / 180;

float Spread(float value, float variance) { return value * engine::Random::Range(1 - variance, 1 + variance); }

float Wrap(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0 ? degrees + 360 : degrees;
}

float EaseInOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2; }
}  // namespace

void Bubble::StartLifetime(float lifetimeDuration, float initialRisingLength, bool startingImpulse) {
    popping_ = false;
    // Update subtracts this depth from z. The default ranges do not overlap (up to 0.5 here, from
    // 0.51 in SetReward), so a bubble with a coin gets a lower z than an empty one at the same
    // centre.
    randomBubbleDepthModifier = {0, 0, engine::Random::Range(noRewardDepthRange.x, noRewardDepthRange.y)};
    if (spriteRenderer) {
        spriteRenderer->SetSortingOrder(0);
        // Stays hidden until Reveal in the first Update, which also moves it onto its wave, so it
        // is not drawn at the bare spawn point.
        spriteRenderer->SetEnabled(false);
    }
    lifetimeRemaining = Spread(lifetimeDuration, lifetimeVariance);
    initialRisingRemaining = initialRisingLength;
    risingOffset = {0, 0, 0};
    const float s = initialLocalScale * engine::Random::Range(1 - scaleVariance, 1 + scaleVariance);
    lifeScale_ = {s, s, 1};
    transform()->SetLocalScale(lifeScale_);
    if (sphereCollider) sphereCollider->SetRadius(colliderRadiusMultiplier * PICTURE_RADIUS);
    m_speed = Spread(initialSpeed, speedVariance);
    if (engine::Random::Range(0, 2) == 0) m_speed = -m_speed;
    m_amplitudeX = Spread(initialAmplitudeX, amplitudeVariance);
    m_amplitudeY1 = Spread(initialAmplitudeY1, amplitudeVariance);
    m_amplitudeY2 = Spread(initialAmplitudeY2, amplitudeVariance);
    m_periodX = Spread(initialPeriodX, periodVariance);
    m_periodY1 = Spread(initialPeriodY1, periodVariance);
    m_periodY2 = Spread(initialPeriodY2, periodVariance);
    if (startingImpulse) {
        useImpulseSpeed = true;
        m_impulseSpeed = Spread(initialImpulseSpeed, impulseSpeedVariance);
    }
    m_degreesX = static_cast<float>(engine::Random::Range(0, 360));
    m_degreesY1 = static_cast<float>(engine::Random::Range(0, 360));
    m_degreesY2 = static_cast<float>(engine::Random::Range(0, 360));
    // The wave is added around this point, so the caller has to place the bubble before starting
    // its life.
    m_centerPosition = transform()->position();
    if (soundObject) soundObject->Stop();
    soundObject = SoundManager::Play(transform(), &bubbleAppears);
    bubblePopPlayed = false;
    hasAttemptedToAnimate = false;
}

void Bubble::SetReward(engine::SpriteRenderer* coin, const std::string& currency) {
    // StartLifetime rerolls both depth and scale, so a reward has to be set after it. The scale
    // factor here starts at 1: with the defaults the result is 0.55 to 0.66, never below the base
    // size.
    randomBubbleDepthModifier.z = engine::Random::Range(withRewardDepthRange.x, withRewardDepthRange.y);
    if (coin) coin->transform()->SetLocalPosition(coin->transform()->localPosition() + rewardDepthModifier);
    const float s = initialLocalScale * engine::Random::Range(1.0f, 1 + scaleVariance);
    lifeScale_ = {s, s, 1};
    transform()->SetLocalScale(lifeScale_);
    rewardGO = coin;
    rewardName = currency;
    hasReward = true;
}

void Bubble::Reveal() {
    hasAttemptedToAnimate = true;
    revealTime_ = 0;
    if (spriteRenderer) {
        spriteRenderer->SetEnabled(true);
        // A finished pop leaves the colour at alpha 0. A reused bubble would then fade in to
        // nothing, so 0 is read as fully opaque.
        alpha_ = spriteRenderer->color().a > 0 ? spriteRenderer->color().a : 1;
        if (fadeInAnimationEnabled) {
            engine::Color colour = spriteRenderer->color();
            colour.a = fadeInStartAlphaFrom;
            spriteRenderer->SetColor(colour);
        }
    }
    if (rewardGO) rewardGO->SetEnabled(true);
    if (scaleInAnimationEnabled) transform()->SetLocalScale({0, 0, 1});
}

void Bubble::Update() {
    const float dt = engine::Time::deltaTime();
    if (popping_) {
        // The pop: a quick swell and fade, then the bubble is free again.
        popTime_ += dt;
        const float t = std::min(popTime_ / POP_SECONDS, 1.0f);
        transform()->SetLocalScale(lifeScale_ * (1 + 0.4f * t));
        if (spriteRenderer) {
            engine::Color colour = spriteRenderer->color();
            colour.a = alpha_ * (1 - t);
            spriteRenderer->SetColor(colour);
        }
        if (t >= 1) OnExplosionFinished();
        return;
    }
    lifetimeRemaining -= dt;
    if (!hasAttemptedToAnimate) Reveal();
    if (lifetimeRemaining <= 0) {
        EndLifetime();
        return;
    }
    // The reveal's tweens.
    revealTime_ += dt;
    // The extra dt lets the first frame past the end through, where the clamp to 1 sets the exact
    // final alpha. With a time of 1 and frames of 0.3, the frame at 1.2 still runs and the one at
    // 1.5 does not.
    if (spriteRenderer && fadeInAnimationEnabled && revealTime_ <= fadeInAnimationTime + dt) {
        engine::Color colour = spriteRenderer->color();
        colour.a = fadeInStartAlphaFrom + (alpha_ - fadeInStartAlphaFrom) * EaseInOutQuad(std::min(revealTime_ / fadeInAnimationTime, 1.0f));
        spriteRenderer->SetColor(colour);
    }
    if (scaleInAnimationEnabled && revealTime_ <= scaleInAnimationTime + dt)
        transform()->SetLocalScale(lifeScale_ * EaseInOutQuad(std::min(revealTime_ / scaleInAnimationTime, 1.0f)));

    if (initialRisingRemaining > 0) initialRisingRemaining -= dt;
    m_centerPosition.x += dt * m_speed;
    m_degreesX = Wrap(m_degreesX + dt * 360 / m_periodX);
    m_degreesY1 = Wrap(m_degreesY1 + dt * 360 / m_periodY1);
    m_degreesY2 = Wrap(m_degreesY2 + dt * 360 / m_periodY2);
    if (initialRisingRemaining > 0) {
        risingOffset.y += initialRisingRemaining * dt;
        initialRisingRemaining -= dt;
    }
    if (useImpulseSpeed && initialImpulseTimer < 1) {
        initialImpulseTimer += dt;
        m_centerPosition.x += (m_speed < 0 ? -1.0f : 1.0f) * m_impulseSpeed * ImpulseSpeedCurve.Evaluate(initialImpulseTimer);
    }
    const engine::Vec3 depth = randomBubbleDepthModifier;
    transform()->SetPosition({m_amplitudeX * std::sin(m_degreesX * kDegToRad) + m_centerPosition.x + risingOffset.x - depth.x,
                              m_amplitudeY1 * std::sin(m_degreesY1 * kDegToRad) + m_amplitudeY2 * std::sin(m_degreesY2 * kDegToRad) +
                                  m_centerPosition.y + risingOffset.y - depth.y,
                              m_centerPosition.z + risingOffset.z - depth.z});
}

void Bubble::EndLifetime() {
    if (popping_) return;
    popping_ = true;
    popTime_ = 0;
    // Fades from the alpha on screen now, which may still be partway through the fade-in.
    if (spriteRenderer) alpha_ = spriteRenderer->color().a;
    if (rewardGO) engine::Destroy(rewardGO->gameObject());
    rewardGO = nullptr;
    hasReward = false;
    if (!bubblePopPlayed) {
        bubblePopPlayed = true;
        if (soundObject) soundObject->Stop();
        soundObject = SoundManager::Play(transform(), &bubblePop);
    }
}

void Bubble::OnExplosionFinished() {
    popping_ = false;
    // An inactive object is what SpawnBubble looks for in its pool, so this hands the bubble back.
    gameObject()->SetActive(false);
}

void Bubble::DropCoin() {
    if (!hasReward) return;
    if (IHouseForItems* house = engine::Service<IHouseForItems>::Get())
        house->DropPickup(transform()->position(), rewardName, 1, {0, 0, 0}, true);
    if (rewardGO) engine::Destroy(rewardGO->gameObject());
    rewardGO = nullptr;
    hasReward = false;
}

void Bubble::OnClickStart(engine::Vec3) {
    if (popping_) return;
    // Must come before EndLifetime, which destroys the coin and clears hasReward without paying.
    DropCoin();
    EndLifetime();
}

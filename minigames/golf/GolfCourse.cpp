/*
 * Runs the moving parts, pick-ups, ball and trigger zones of a golf level. Button presses arrive
 * as colour events; Interactable subscribes in Start, keeps the events of its own colour and hands
 * them to the virtual OnButtonDown and OnButtonUp. Flippers and double doors turn the pressed
 * state into torque in each physics step, while the sliding door and the spring advance in Update.
 * Physics callbacks drive the rest: a Reward or GolfZone touched by the player-tagged ball ends in
 * a call to GameManager. A subclass overriding Awake or Start has to call the base version, or it
 * loses its tint or its events.
 */
#include "minigames/golf/GolfCourse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "minigames/golf/GolfGameManager.h"
#include "platform/Log.h"

namespace Golf {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// ---- the button events ----

void InteractablesHandler::Awake() {
    // The first handler to wake keeps the slot; a later one destroys its own game object and
    // returns before it can overwrite Instance.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void InteractablesHandler::OnDestroy() {
    // A rejected duplicate passes through here too, and must not clear the reference to the
    // surviving handler.
    if (Instance.get() == this) Instance.reset();
}

engine::Color ColorTint(InteractableColor color) {
    switch (color) {
        case InteractableColor::YELLOW: return {1, 0.922f, 0.016f, 1};
        case InteractableColor::GREEN: return {0, 1, 0, 1};
        case InteractableColor::RED: return {1, 0, 0, 1};
        case InteractableColor::BLUE: return {0, 0, 1, 1};
        case InteractableColor::NONE: break;
    }
    return {1, 1, 1, 0};
}

// ---- the base ----

void Interactable::Awake() {
    if (engine::SpriteRenderer* indicator = indicatorSprite.get()) {
        if (interactableColor == InteractableColor::NONE) indicator->gameObject()->SetActive(false);
        else indicator->SetColor(ColorTint(interactableColor));
    }
}

void Interactable::Start() {
    // The callbacks capture this, so the tokens are kept for OnDestroy to unsubscribe with.
    downToken_ = InteractablesHandler::OnButtonDown.Add(this, [this](InteractableColor c) { OnButtonDownEvent(c); });
    upToken_ = InteractablesHandler::OnButtonUp.Add(this, [this](InteractableColor c) { OnButtonUpEvent(c); });
}

void Interactable::OnDestroy() {
    // A token of 0 means not subscribed, as when the part is destroyed before its Start.
    if (downToken_) InteractablesHandler::OnButtonDown.Remove(downToken_);
    if (upToken_) InteractablesHandler::OnButtonUp.Remove(upToken_);
    downToken_ = upToken_ = 0;
}

void Interactable::OnButtonDownEvent(InteractableColor color) {
    if (color == interactableColor) OnButtonDown();
}

void Interactable::OnButtonUpEvent(InteractableColor color) {
    if (color == interactableColor) OnButtonUp();
}

SoundObject* Interactable::PlayKindSound(SoundItem& sound) {
    GameManager* game = GameManager::Instance.get();
    // The controller looks sounds up by kind, not by part: when two flippers share a colour, the
    // second stops the first one's click before playing its own. Without a GameManager the sound
    // still plays, but nothing is stopped or stored.
    if (game)
        if (SoundObject* last = game->GetSoundObject(interactableType)) last->Stop();
    SoundObject* played = SoundManager::Play(&sound);
    if (game) game->SetSoundObject(interactableType, played);
    return played;
}

void Interactable::OnButtonDown() { PlayKindSound(OnButtonDownSound); }
void Interactable::OnButtonUp() { PlayKindSound(OnButtonUpSound); }

// ---- flipper ----

void Flipper::Start() {
    Interactable::Start();
    if (hinge) hinge->SetUseLimits(true);
}

void Flipper::UpdateFlipperSide() {
    // Needs both the body and the hinge, so call it after they are assigned; otherwise it changes
    // nothing.
    if (!rotatingRigidBody || !hinge) return;
    engine::Transform* paddle = rotatingRigidBody->transform();
    if (side == FlipperSide::Right) {
        paddle->SetLocalEulerAngles({0, 0, 0});
        paddle->SetLocalScale({1, 1, 1});
        hinge->SetLimits({0, 90});
    } else {
        // A half turn plus a flipped y mirrors the paddle left to right: a point at (2, 0.1)
        // scales to (2, -0.1) and turns to (-2, 0.1), so its upper face stays up.
        paddle->SetLocalEulerAngles({0, 0, 180});
        paddle->SetLocalScale({1, -1, 1});
        hinge->SetLimits({-90, 0});
    }
}

void Flipper::OnButtonDown() {
    Interactable::OnButtonDown();
    // The impulse is a one-time kick; FixedUpdate then keeps pushing the same way while isPressed
    // holds. With power 5, a right flipper gets -5 for both and a left one +5.
    if (rotatingRigidBody) rotatingRigidBody->ApplyAngularImpulse(-power * Direction());
    isPressed = true;
}

void Flipper::OnButtonUp() {
    Interactable::OnButtonUp();
    if (rotatingRigidBody) rotatingRigidBody->ApplyAngularImpulse(power * Direction());
    isPressed = false;
}

void Flipper::FixedUpdate() {
    if (rotatingRigidBody) rotatingRigidBody->ApplyTorque((isPressed ? -power : power) * Direction());
}

// ---- double door ----

void DoubleDoor::Start() {
    Interactable::Start();
    if (hingeLeft) hingeLeft->SetUseLimits(true);
    if (hingeRight) hingeRight->SetUseLimits(true);
}

void DoubleDoor::OnButtonDown() {
    Interactable::OnButtonDown();
    isPressed = true;
}

void DoubleDoor::OnButtonUp() {
    Interactable::OnButtonUp();
    isPressed = false;
}

void DoubleDoor::FixedUpdate() {
    // The wings get opposite torques so that they move as mirror images: at power 3000, a press
    // gives +3000 left and -3000 right. Release reverses both, so the door is driven shut and not
    // left to swing.
    const float sign = isPressed ? 1.0f : -1.0f;
    if (rotatingRigidBodyLeft) rotatingRigidBodyLeft->ApplyTorque(sign * power);
    if (rotatingRigidBodyRight) rotatingRigidBodyRight->ApplyTorque(-sign * power);
}

// ---- sliding door ----

void SlidingDoor::Awake() {
    Interactable::Awake();
    // Update does nothing without slidingTransform, so slidingObject has to be set before Awake.
    // The state starts as OPENING; a slab already at the open stop becomes OPEN on its first
    // Update.
    if (slidingObject) slidingTransform = slidingObject->transform();
    target = openPosition;
    doorState = DoorState::OPENING;
    doorPosition = true;
}

void SlidingDoor::MoveDoor(bool open) {
    target = open ? openPosition : closedPosition;
    doorState = open ? DoorState::OPENING : DoorState::CLOSING;
    doorPosition = open;
}

void SlidingDoor::OnButtonUp() {
    Interactable::OnButtonUp();
    // doorPosition is the end last asked for, not the one reached, so a release in mid-travel
    // sends the door back from where it is.
    MoveDoor(!doorPosition);
}

void SlidingDoor::Update() {
    if (doorState != DoorState::OPENING && doorState != DoorState::CLOSING) return;
    if (!slidingTransform || !target) return;
    const float dt = engine::Time::deltaTime();
    const Vec3 goal = target->transform()->position();
    const Vec3 now = slidingTransform->position();
    // MoveTowards does not overshoot the goal. At speed 3 and a frame of 0.02 s the slab moves at
    // most 0.06 units, and a cog of speed 1 turns 1 * 100 * 0.02 = 2 degrees.
    const Vec3 step = Vec3::MoveTowards(now, goal, doorMoveSpeed * dt);
    slidingTransform->SetPosition(step);
    if (cogObject) {
        const float turn = cogMoveSpeed * 100 * dt * (doorState == DoorState::OPENING ? 1.0f : -1.0f);
        engine::Transform* cog = cogObject->transform();
        Vec3 euler = cog->localEulerAngles();
        cog->SetLocalEulerAngles({euler.x, euler.y, euler.z + turn});
    }
    // Snapping and leaving the moving state makes the first test of Update return from then on,
    // which stops the cog as well.
    if (Vec3::Distance(step, goal) < 0.001f) {
        slidingTransform->SetPosition(goal);
        doorState = doorState == DoorState::OPENING ? DoorState::OPEN : DoorState::CLOSED;
    }
}

// ---- spring ----

float Spring::GetCurrentSpringLength() const {
    if (!topPlatform || !basePlatform || !springJoint) return 0;
    const Vec3 top = topPlatform->transform()->localPosition();
    const Vec3 base = basePlatform->transform()->localPosition();
    // The result is the vertical gap beyond offset. With zero anchors, offset 0.5 and the top 2.5
    // above the base, it is 2; it turns negative once the gap is smaller than offset.
    return (top.y + springJoint->anchor().y) - (base.y + springJoint->connectedAnchor().y + offset);
}

float Spring::GetCurrentSpringDistance() const {
    if (!topPlatform || !basePlatform || !springJoint) return 0;
    const Vec3 top = topPlatform->transform()->localPosition();
    const Vec3 base = basePlatform->transform()->localPosition();
    // Anchors are added as plain offsets, without the platforms' rotation or scale. Unlike the
    // spring length, this distance leaves offset in, and moveLimit is built to match.
    const Vec2 a{base.x + springJoint->connectedAnchor().x, base.y + springJoint->connectedAnchor().y};
    const Vec2 b{top.x + springJoint->anchor().x, top.y + springJoint->anchor().y};
    return Vec2::Distance(a, b);
}

void Spring::Awake() {
    Interactable::Awake();
    // The pose at Awake counts as uncompressed, so platforms and joint must be in place by then.
    // If maxLength stays 0, the compression always reads 0.
    maxLength = GetCurrentSpringLength();
}

void Spring::Start() {
    Interactable::Start();
    defaultSpringFrequency = power;
    auto height = [](const engine::Ref<GameObject>& object) {
        auto* box = object ? object->GetComponent<engine::BoxCollider2D>() : nullptr;
        return box ? box->size().y * std::abs(object->transform()->localScale().y) : 0.0f;
    };
    // For platforms 0.4 and 0.3 high, zero anchors and offset 0.5, the limit is 0.5 + (0.2 + 0.15)
    // - 0.2 = 0.65.
    if (springJoint)
        moveLimit = offset + (height(basePlatform) / 2 + springJoint->connectedAnchor().y + height(topPlatform) / 2 +
                              springJoint->anchor().y) -
                    0.2f;
    if (springJoint) springJoint->SetFrequency(defaultSpringFrequency);
}

void Spring::CalculateSpringPositions() {
    currentDist = GetCurrentSpringLength();
    // With maxLength 2 and a current length of 1 the compression is 0.5, which halves the coil.
    // The clamp covers a top that overshoots its rest height or sinks below offset.
    completedDist = maxLength > 0 ? std::clamp(1.0f - currentDist / maxLength, 0.0f, 1.0f) : 0.0f;
    if (coil) {
        // The coil fills the gap between the platforms as it is squeezed.
        Vec3 scale = coil->localScale();
        coil->SetLocalScale({scale.x, coilRestHeight * std::max(0.15f, 1.0f - completedDist), scale.z});
    }
    curLength = GetCurrentSpringDistance();
    // Nudges the top off the base when the anchors nearly coincide, since two equal points give
    // the spring no direction to push in.
    if (curLength <= 0.002f && topPlatform) {
        engine::Transform* top = topPlatform->transform();
        Vec3 local = top->localPosition();
        top->SetLocalPosition({local.x, local.y + 0.005f, local.z});
    }
}

void Spring::Update() {
    CalculateSpringPositions();
    if (isSpringMoving && curLength <= moveLimit) {
        // Speed 0 with the motor still on holds the top down against the spring until release.
        SetMotor(0, true);
        OnReachEnd();
    }
}

void Spring::OnReachEnd() {
    // Update calls this every frame while the top is held at the limit; the flag lets one call
    // through per press, and OnButtonUp clears it.
    if (reachedEnd) return;
    ++reachedEndCount;
    if (currentSound) currentSound->Stop();
    reachedEnd = true;
}

void Spring::SetMotor(float speed, bool on) {
    motorSpeed = speed;
    if (!sliderJoint) return;
    sliderJoint->SetMotor({speed, motorMaxForce});
    sliderJoint->SetUseMotor(on);
}

void Spring::OnButtonDown() {
    // Replaces the base call, because the returned sound is needed for OnReachEnd to stop it;
    // calling the base as well would start the sound twice.
    currentSound = PlayKindSound(OnButtonDownSound);
    SetMotor(-3, true);
    if (springJoint) springJoint->SetFrequency(powerR);
    isSpringMoving = true;
    reachedEndCount = 0;
}

void Spring::OnButtonUp() {
    PlayKindSound(OnButtonUpSound);
    // Turning the motor off frees the top, and the spring, back at its default frequency, throws
    // it up.
    SetMotor(motorSpeed, false);
    if (springJoint) springJoint->SetFrequency(defaultSpringFrequency);
    isSpringMoving = false;
    reachedEnd = false;
}

// ---- pick-ups ----

void Reward::SetCurrency(const std::string& name) {
    CurrencyManagerData* table = CurrencyManagerData::Instance();
    // Checked before anything is written, so the key and the pictures stay those of one currency.
    if (!table || !table->ValueExists(name)) return;
    const CurrencyData data = table->GetValue(name);
    currencyKey = name;
    if (spriteRenderer && data.sprite) spriteRenderer->SetSprite(data.sprite);
    if (borderSpriteRenderer && data.spriteBorder) borderSpriteRenderer->SetSprite(data.spriteBorder);
    if (mustCollectSpriteRenderer) mustCollectSpriteRenderer->gameObject()->SetActive(false);
}

void Reward::OnTriggerEnter2D(engine::Collider2D* other) {
    if (collected || !other || !other->gameObject()->CompareTag(kPlayerTag)) return;
    CollectReward();
}

void Reward::CollectReward() {
    // The test for an earlier pick-up sits in OnTriggerEnter2D; calling this directly a second
    // time would count the reward again.
    collected = true;
    GameManager* game = GameManager::Instance.get();
    if (game && game->playerBall) playerBall = game->playerBall->transform();
    engine::Tweens().Scale(transform(), {1, 1, 1}, {.duration = 1, .ease = engine::Ease::InSine, .target = this});
    // A ring of sparkles where it was taken.
    GameObject* sparkle = GameObject::Create("CollectParticle");
    sparkle->transform()->SetPosition(transform()->position());
    auto* renderer = sparkle->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::Sprite::Create("golf/sparkle", nullptr, {0, 0, 160, 160}));
    renderer->SetSortingOrder(20);
    engine::Tweens().Scale(sparkle->transform(), {1.6f, 1.6f, 1}, {.duration = 1, .target = sparkle});
    engine::Destroy(sparkle, 1.0f);
    if (game) game->CollectedReward(currencyKey, 1);
    SoundManager::Play(&collectSound);
}

void Reward::FixedUpdate() {
    if (!collected) return;
    if (!playerBall) return;
    const Vec3 ball = playerBall->position();
    const Vec3 goal{ball.x, ball.y, ball.z + 0.01f};
    // The goal is read anew in each step, so the reward follows a moving ball. At speed 0.6 and a
    // step of 0.02 s it covers 0.012 units.
    const Vec3 step = Vec3::MoveTowards(transform()->position(), goal, moveSpeed * engine::Time::fixedDeltaTime());
    transform()->SetPosition(step);
    // Gone from sight, kept in the level's list so the win window still counts it.
    if (Vec3::Distance(step, goal) <= 0.05f) gameObject()->SetActive(false);
}

// ---- ball ----

float PlayerBall::KineticEnergy(const engine::Rigidbody2D& body) {
    const Vec2 v = body.velocity();
    return 0.5f * body.mass() * (v.x * v.x + v.y * v.y);
}

void PlayerBall::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider || !collision.collider->gameObject()->CompareTag(kWallTag)) return;
    if (!ballRigidBody || collision.contacts.empty()) return;
    // Both limits must be exceeded, and only the first contact's impulse counts. For a ball of
    // mass 1, speed 12 gives energy 72 and stays silent, while 13 gives 84.5 and can be heard.
    if (!IsLoudHit(KineticEnergy(*ballRigidBody), collision.contacts.front().normalImpulse)) return;
    ++loudHits;
    if (!onBallHitGroundSound.empty()) SoundManager::PlayRandom(transform()->position(), onBallHitGroundSound);
}

// ---- zones ----

void GolfZone::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(kPlayerTag)) return;
    GameManager* game = GameManager::Instance.get();
    if (!game) return;
    // Nothing here remembers an earlier entry: each time the ball enters, the call is made again.
    switch (call) {
        case ZoneCall::FallIntoLava: game->OnBallFallIntoLava(); break;
        case ZoneCall::FallOutOfBounds: game->OnFallOutOfBounds(); break;
        case ZoneCall::ChangeGravity: game->ChangeBallGravity(); break;
        case ZoneCall::ResetGravity: game->ResetGravity(); break;
        case ZoneCall::FinishLevel: game->OnBallFinishLevel(); break;
    }
}

}  // namespace Golf

#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "minigames/golf/GolfLevel.h"

namespace engine {
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
class SliderJoint2D;
class SpringJoint2D;
class SpriteRenderer;
class Transform;
class BoxCollider2D;
class Collider2D;
struct Collision2D;
}  // namespace engine
class SoundObject;

namespace Golf {

/// The colour events of the course's buttons: every part of the pressed colour reacts.
class InteractablesHandler : public engine::Behaviour {
public:
    static inline engine::Ref<InteractablesHandler> Instance;
    static inline engine::Event<InteractableColor> OnButtonDown{true};
    static inline engine::Event<InteractableColor> OnButtonUp{true};

    static void CallEventDown(InteractableColor color) { OnButtonDown.Invoke(color); }
    static void CallEventUp(InteractableColor color) { OnButtonUp.Invoke(color); }

    void Awake() override;
    void OnDestroy() override;
};

/// The tint of a colour's indicator (none for NONE).
engine::Color ColorTint(InteractableColor color);

/// Base of every course part and of the pick-ups: its colour, kind and press sounds, and its
/// registration with the button events from its first frame until it goes.
class Interactable : public engine::Behaviour {
public:
    InteractableColor interactableColor = InteractableColor::NONE;
    InteractableType interactableType = InteractableType::Flipper;
    engine::Ref<engine::SpriteRenderer> indicatorSprite;
    SoundItem OnButtonDownSound;
    SoundItem OnButtonUpSound;

    InteractableColor GetInteractableColor() const { return interactableColor; }
    InteractableType GetInteractableType() const { return interactableType; }

    void OnButtonDownEvent(InteractableColor color);
    void OnButtonUpEvent(InteractableColor color);
    /// Subclasses call the base first: it stops the kind's last press sound and plays its own.
    virtual void OnButtonDown();
    virtual void OnButtonUp();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    /// Stops the sound the controller holds for this kind, plays `sound` once and stores it.
    SoundObject* PlayKindSound(SoundItem& sound);

private:
    engine::Event<InteractableColor>::Token downToken_ = 0, upToken_ = 0;
};

/// A paddle on a hinge, held against one limit or the other by a steady torque.
class Flipper : public Interactable {
public:
    FlipperSide side = FlipperSide::Right;
    engine::Ref<engine::Rigidbody2D> rotatingRigidBody;
    engine::Ref<engine::HingeJoint2D> hinge;
    float power = 5;
    bool isPressed = false;

    void UpdateFlipperSide();
    void OnButtonDown() override;
    void OnButtonUp() override;
    void Start() override;
    void FixedUpdate() override;

private:
    float Direction() const { return side == FlipperSide::Right ? 1.0f : -1.0f; }
};

/// Two wings on hinges that swing apart while pressed.
class DoubleDoor : public Interactable {
public:
    float power = 3000;
    engine::Ref<engine::Rigidbody2D> rotatingRigidBodyLeft;
    engine::Ref<engine::HingeJoint2D> hingeLeft;
    engine::Ref<engine::Rigidbody2D> rotatingRigidBodyRight;
    engine::Ref<engine::HingeJoint2D> hingeRight;
    bool isPressed = false;

    void OnButtonDown() override;
    void OnButtonUp() override;
    void Start() override;
    void FixedUpdate() override;
};

/// A door that slides between two stops and toggles on every release of its button.
class SlidingDoor : public Interactable {
public:
    enum class DoorState { OPEN = 0, CLOSED = 1, CLOSING = 2, OPENING = 3 };
    engine::Ref<engine::GameObject> slidingObject;
    engine::Ref<engine::GameObject> cogObject;
    float doorMoveSpeed = 3;
    float cogMoveSpeed = 1;
    engine::Ref<engine::GameObject> openPosition, closedPosition;
    engine::Ref<engine::Transform> slidingTransform;
    engine::Ref<engine::GameObject> target;
    bool doorPosition = true;
    DoorState doorState = DoorState::OPENING;

    void MoveDoor(bool open);
    void OnButtonUp() override;
    void Awake() override;
    void Update() override;
};

/// A top platform on a slider above a base platform, pushed apart by a spring joint: held, a
/// motor pulls the top down to its limit; released, the spring launches what lies on it.
class Spring : public Interactable {
public:
    float power = 10;
    engine::Ref<engine::GameObject> topPlatform, basePlatform;
    engine::Ref<engine::SpringJoint2D> springJoint;
    engine::Ref<engine::SliderJoint2D> sliderJoint;
    float powerR = 10;
    float offset = 2;
    bool reachedEnd = false;
    float moveLimit = 0;
    float motorSpeed = 0, motorMaxForce = 1000;
    bool isSpringMoving = false;
    float defaultSpringFrequency = 10;
    engine::Ref<SoundObject> currentSound;
    float maxLength = 0, currentDist = 0, completedDist = 0, curLength = 0;
    /// The coil picture, stretched with the compression (the coil's "Blend").
    engine::Ref<engine::Transform> coil;
    float coilRestHeight = 1;
    /// Times the compression stop was met since the last press (the sound is stopped once).
    int reachedEndCount = 0;

    float GetCurrentSpringLength() const;
    float GetCurrentSpringDistance() const;
    void CalculateSpringPositions();
    void OnReachEnd();
    void OnButtonDown() override;
    void OnButtonUp() override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetMotor(float speed, bool on);
};

/// A pick-up the ball takes by touching it; it then flies to the ball and hides.
class Reward : public Interactable {
public:
    bool mustCollect = true;
    engine::Ref<engine::SpriteRenderer> spriteRenderer, borderSpriteRenderer, mustCollectSpriteRenderer;
    float moveSpeed = 0.6f;
    SoundItem collectSound;
    std::string currencyKey = "star";
    bool collected = false;
    engine::Ref<engine::Transform> playerBall;

    void CollectReward();
    bool IsCollected() const { return collected; }
    const std::string& GetCurrencyKey() const { return currencyKey; }
    /// Takes a currency of the currency table (its icon and border); an unknown key changes nothing.
    void SetCurrency(const std::string& name);

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void FixedUpdate() override;
};

/// The ball: impact sounds on hard hits against walls.
class PlayerBall : public engine::Behaviour {
public:
    std::vector<SoundItem> onBallHitGroundSound;
    engine::Ref<engine::Rigidbody2D> ballRigidBody;
    /// Hard hits heard so far (for tests and the log).
    int loudHits = 0;

    static float KineticEnergy(const engine::Rigidbody2D& body);
    /// Whether a hit of that energy and first impulse is loud enough to be heard.
    static bool IsLoudHit(float kineticEnergy, float normalImpulse) { return kineticEnergy > 80 && normalImpulse > 30; }
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

/// Calls of the level's zones, answered by the golf controller.
enum class ZoneCall { FallIntoLava, FallOutOfBounds, ChangeGravity, ResetGravity, FinishLevel };

/// A trigger zone of the level: when the ball enters it, its call reaches the controller.
class GolfZone : public engine::Behaviour {
public:
    ZoneCall call = ZoneCall::FallIntoLava;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

/// The tags and the ball's look that the course builder and the controller share.
inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kWallTag = "GolfWall";
inline constexpr const char* kInteractableTag = "GolfInteractable";
inline constexpr float kBallRadius = 0.4f;

/// Builds one element of a level under `root` (a direct child tagged "GolfInteractable" when it
/// is a part or pick-up).
engine::GameObject* BuildCourseElement(const CourseElement& element, engine::Transform* root, int index);
/// The ball template's copy at `position`.
engine::GameObject* BuildBall(engine::Vec3 position);

}  // namespace Golf

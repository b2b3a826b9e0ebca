#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "items/ballpit/BallPitPhysics.h"
#include "items/framework/FurnitureMoves.h"
#include "items/framework/ItemBase.h"
#include "items/framework/Slot.h"

namespace engine {
class BoneFollower;
class SkeletonComponent;
class SpriteRenderer;
class Transform;
}  // namespace engine
class GrownAnimal;

class BallpitSlot : public Slot {};

/// The sphere that follows a bouncing creature's body and pushes the balls about. It is a shape of
/// the pit's own ball physics, not an engine collider: one in the physics world would meet every
/// creature passing by, each frame.
class BallPitAnimalCollider : public engine::Behaviour {
public:
    /// The bone followed: the body's centre, else the body.
    static constexpr const char* BONE = "bodyCenter";
    static constexpr const char* FALLBACK_BONE = "body";

    /// The pushing sphere's radius, in world units.
    float radius = 0.8f;
    engine::Ref<engine::Transform> originalParent;
    engine::Ref<engine::BoneFollower> boneFollower;
    engine::Ref<engine::Transform> followTarget;

    void Start() override;
    void Update() override;
    void StartFollow(engine::SkeletonComponent* skeleton);
    void StopFollow();
    /// Pushing: it follows a creature.
    bool following() const;
};

/// A ball pit for adults, full of balls laid out in rows of seven when the pit comes into the
/// house. An adult jumps in (or is dropped in), bounces three to seven times while the balls fly
/// about it, and jumps back out. Balls that fly off are put back. Nothing of it is saved.
class Ballpit : public ItemBase {
public:
    static constexpr const char* ACTIVATE_BALLPIT = "ActivateBallpit";
    static constexpr int BALLS_PER_ROW = 7;
    static constexpr float BALL_SPACING = 0.425f;
    static constexpr float FIRST_BALL_X = -1, BALL_DEPTH = 0.3f;
    /// A ball farther than this from the pit goes back to the reset point.
    static constexpr float RESET_DISTANCE = 4;
    static constexpr engine::Vec3 RESET_OFFSET{0, 0.15f, 0.75f};
    static constexpr int MIN_BOUNCES = 3, MAX_BOUNCES = 7;
    static constexpr float BOUNCE_SPEED = 1, BOUNCE_HEIGHT = 2, BOUNCE_DELAY = 0.5f;
    static constexpr float DROP_SPEED = 50;
    /// Where a dropped adult gets out: this far in front of the pit.
    static constexpr float LEAVE_DEPTH = 1;

    std::vector<BallpitSlot> ballpitSlots;
    int ballCount = 0;
    engine::Template ballTemplate;
    engine::Ref<engine::Transform> ballParent;
    engine::Ref<BallPitAnimalCollider> animalCollider;
    /// The balls' pictures; each ball gets one at random.
    std::vector<std::string> ballMaterials;
    /// Canvas pixels of a ball's art.
    static constexpr float BALL_ART_SIZE = 40;
    std::vector<engine::Ref<engine::SpriteRenderer>> balls;
    engine::Ref<engine::Transform> hintTransform;
    /// The balls' motion inside the pit's walls (the box is relative to the pit's position).
    BallPitPhysics physics;
    BallPitPhysics::Box insideBox;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnBecameVisible() override { UpdateHints(); }
    void OnBecameInvisible() override;

    void ActivateBallpit(GrownAnimal* animal, Completion onComplete);

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    void InterruptAll(bool instant, const std::string& target, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    /// Only the child's finger takes a bouncing adult out.
    bool CanInterrupt(GrownAnimal*, bool isDrag) override { return isDrag; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    /// Makes balls until there are `ballCount`.
    void MakeBalls();
    /// Where ball `index` is laid out.
    static engine::Vec3 BallPosition(engine::Vec3 pit, int index);
    bool hintsShown() const { return hints_.shown(); }

private:
    void Bounce(BallpitSlot& slot);
    void Leave(BallpitSlot& slot);
    void End(BallpitSlot& slot, bool success);
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    void MoveBalls();

    engine::Event<std::string>::Token hatchingToken_ = 0;
    std::vector<engine::Vec3> ballPositions_, before_;
    bool waitingForBox_ = false;
    furniture::DropHints hints_;
};

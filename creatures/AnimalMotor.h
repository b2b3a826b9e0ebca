#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
class Collider;
class Renderer;
}  // namespace engine
class GrownAnimal;

/// Moves a grown creature by physics when no walk does: falls to the floor after a release and
/// flights into an item's slot.
class AnimalMotor : public engine::Behaviour {
public:
    enum class MOTOR_STATE { Idle = 0, Fall = 1, Fly = 2 };

    /// Depth band creatures land in.
    static constexpr float FRONT_Z = -7.75f;
    static constexpr float BACK_Z = 4.9f;
    static constexpr float MAX_FALL_SPEED = 10;

    MOTOR_STATE state = MOTOR_STATE::Idle;
    engine::Ref<GrownAnimal> animal;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> collider;
    /// Its bounds give the creature's height while falling.
    engine::Ref<engine::Renderer> bodyRenderer;
    /// The fall's own completion; an interruption takes its place.
    std::function<void()> fallCallback;
    /// Gentle interruptions waiting for the current fall, drag or flight to end; each runs once.
    std::vector<std::function<void()>> pendingInterrupts;
    engine::Vec3 flightTarget;
    float flightSpeed = 0;
    std::function<void(bool)> flightCallback;

    void Awake() override;
    /// Called by the creature every frame while it falls or is dragged.
    void ManualUpdate();
    /// A running flight is reported failed first.
    void StartFall(bool draggedOnMesh, std::function<void()> onComplete);
    /// A running flight is reported failed first.
    void StartFlightInto(engine::Vec3 target, std::function<void(bool)> callback, float speed);
    /// Instant: back to rest at once, then the waiting interruptions and `callback`. Otherwise
    /// `callback` waits for the landing (in place of the fall's own completion); with the motor
    /// at rest it runs at once.
    void InterruptFall(bool instant, std::function<void()> callback);
    /// Otherwise `callback` waits for the drag's end: the landing of the fall after it, the end of
    /// the flight into a slot, or `DragEnded`. Instant: a running flight is reported failed, the
    /// refusal logged, then the waiting interruptions and `callback` run so their callers go on.
    void InterruptDrag(bool instant, std::function<void()> callback);
    /// The finger let go without a fall (an item took the creature): unless a flight carries the
    /// drag on, the interruptions waiting for it are answered.
    void DragEnded();

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    /// Nobody waits for a creature that is gone.
    void OnDestroy() override;

private:
    void Rest();
    void ReleaseInterrupts();
    void FailFlight();
    void Touch(engine::Collider* other, bool entered);
    void Land();
};

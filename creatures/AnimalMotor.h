#pragma once
#include <functional>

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
    std::function<void()> fallCallback;
    engine::Vec3 flightTarget;
    float flightSpeed = 0;
    std::function<void(bool)> flightCallback;

    void Awake() override;
    /// Called by the creature every frame while it falls or is dragged.
    void ManualUpdate();
    void StartFall(bool draggedOnMesh, std::function<void()> onComplete);
    void StartFlightInto(engine::Vec3 target, std::function<void(bool)> callback, float speed);
    /// Instant: back to rest at once and call back; otherwise the callback runs at landing.
    void InterruptFall(bool instant, std::function<void()> callback);
    /// Otherwise the callback runs at the landing after the drag; instant: a running flight is
    /// reported failed, the refusal logged, and the callback still runs so the caller goes on.
    void InterruptDrag(bool instant, std::function<void()> callback);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

private:
    void Rest();
    void Touch(engine::Collider* other, bool entered);
    void Land();
};

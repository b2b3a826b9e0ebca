#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

/// How AddForce changes a body: Force (mass-aware, per second), Acceleration (per second),
/// Impulse (mass-aware, at once), VelocityChange (at once).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// A 3D body moved by the physics step: gravity, velocity, forces and contacts with other
/// colliders. It carries the colliders on its object and its children. Bodies do not turn:
/// contacts push them but never rotate them. A kinematic body moves only by MovePosition and
/// pushes dynamic bodies without being pushed.
class Rigidbody : public Behaviour {
public:
    /// World units per second.
    Vec3 velocity() const { return velocity_; }
    void SetVelocity(Vec3 velocity);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic) { isKinematic_ = kinematic; }
    /// Kilograms, above 0 (default 1).
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Linear damping per second, 0 or more (default 0).
    float drag() const { return drag_; }
    void SetDrag(float drag);

    /// The body's world position (its object's).
    Vec3 position() const;
    /// Moves the body there at once, without touching its velocity.
    void SetPosition(Vec3 position);
    /// Moves the body there at the next physics step; a kinematic body pushes what lies in its way.
    void MovePosition(Vec3 position);
    /// Adds to the forces of the next physics step.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    /// Joins the 3D world; leaves it again when disabled, deactivated or destroyed.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Vec3 velocity_;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    std::optional<Vec3> pendingMove_;
    Vec3 pendingForce_;          // Force and Acceleration, as acceleration
    Vec3 pendingVelocityChange_;  // Impulse and VelocityChange, as velocity
};

}  // namespace engine

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Physics2DWorld;

/// Dynamic bodies move under gravity, forces and contacts; kinematic ones move only by their
/// velocity; static ones never move.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// A 2D body simulated by the Box2D world. It carries the 2D colliders on its object and its
/// children and writes its position and z rotation back to its transform after every physics
/// step. Moving the transform by code teleports the body at the next step or query.
class Rigidbody2D : public Behaviour {
public:
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    /// A body that is not simulated takes part in nothing (no contacts, triggers or queries).
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    /// Kilograms, above 0 (default 1); spread over the colliders' area.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Linear damping per second (default 0).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular damping per second (default 0.05).
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    /// World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counterclockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// The body's world position and rotation (degrees) as last simulated.
    Vec2 position() const;
    float rotation() const;

    /// Changes the angular velocity at once by impulse / rotational inertia.
    void ApplyAngularImpulse(float impulse);
    /// Turns the body with this torque during the next physics step only (call it every step to hold it).
    void ApplyTorque(float torque);

    /// Joins the 2D world; leaves it again when disabled, deactivated or destroyed.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DWorld;
    friend class Joint2D;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    Vec2 velocity_;
    float angularVelocity_ = 0;  // radians per second, while there is no Box2D body

    void MassChanged();

    Physics2DWorld* world_ = nullptr;  // while registered
    bool syncPending_ = false;         // listed for the world's next sync
    b2Body* body_ = nullptr;
    Vec2 writtenPosition_;  // the pose last given to or taken from the transform
    float writtenAngle_ = 0;
    bool massDirty_ = true;
};

}  // namespace engine

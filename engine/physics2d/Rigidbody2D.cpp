/*
 * Keeps a body's settings in its own fields and passes accepted changes on to the Box2D body when
 * there is one; mass is only flagged, for the world to apply. Velocity and pose are read from
 * Box2D while the body exists, and otherwise from stored values or the transform. Numbers that
 * fail their check are logged and leave the old value in place. Enabling and disabling the
 * component joins and leaves the current engine's 2D world.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "platform/Log.h"

namespace engine {
namespace {

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// The flag on the body says that its own mass is stale, the one on the world that some body's is.
// Without a world only the first is set.
void Rigidbody2D::MassChanged() {
    massDirty_ = true;
    if (world_) world_->massPending_ = true;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (body_) {
        body_->SetType(ToBox2D(type));
        // Box2D recomputes the mass from the fixtures when the type changes, so the set mass has
        // to be applied again.
        MassChanged();
    }
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    if (body_) body_->SetEnabled(simulated);
}

void Rigidbody2D::SetMass(float mass) {
    // The negated comparison also refuses NaN, for which mass > 0 is false; infinity needs the
    // second test.
    if (!(mass > 0) || !Finite(mass)) {
        platform::Log::Error("Rigidbody2D on '" + name() + "': the mass must be above 0; it stays " +
                             std::to_string(mass_) + ".");
        return;
    }
    mass_ = mass;
    MassChanged();
}

void Rigidbody2D::SetDrag(float drag) {
    if (!(drag >= 0) || !Finite(drag)) {
        platform::Log::Error("Rigidbody2D on '" + name() + "': the drag must be 0 or more; it is not changed.");
        return;
    }
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!(drag >= 0) || !Finite(drag)) {
        platform::Log::Error("Rigidbody2D on '" + name() + "': the angular drag must be 0 or more; it is not changed.");
        return;
    }
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (!Finite(velocity.x) || !Finite(velocity.y)) {
        platform::Log::Error("Rigidbody2D on '" + name() + "': the velocity must be finite; it is not changed.");
        return;
    }
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Finite(degreesPerSecond)) {
        platform::Log::Error("Rigidbody2D on '" + name() + "': the angular velocity must be finite; it is not changed.");
        return;
    }
    // Kept in radians, as Box2D takes them: 180 degrees per second is stored as about 3.14.
    angularVelocity_ = degreesPerSecond * Mathf::Deg2Rad;
    if (body_) body_->SetAngularVelocity(angularVelocity_);
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform()->position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    // Without a body the angle comes from the pose last exchanged with the transform, while
    // position() reads the transform itself.
    if (!body_) return writtenAngle_ * Mathf::Rad2Deg;
    return body_->GetAngle() * Mathf::Rad2Deg;
}

void Rigidbody2D::ApplyAngularImpulse(float impulse) {
    if (!Finite(impulse)) {
        platform::Log::Error("Rigidbody2D on '" + name() + "': ApplyAngularImpulse needs a finite impulse.");
        return;
    }
    // Without a Box2D body the impulse is dropped, not stored for later; true wakes a sleeping
    // body.
    if (body_) body_->ApplyAngularImpulse(impulse, true);
}

void Rigidbody2D::ApplyTorque(float torque) {
    if (!Finite(torque)) {
        platform::Log::Error("Rigidbody2D on '" + name() + "': ApplyTorque needs a finite torque.");
        return;
    }
    // Box2D clears forces after each step, so the torque lasts exactly one step.
    if (body_) body_->ApplyTorque(torque, true);
}

void Rigidbody2D::OnEnable() { Engine::Current().Module<Physics2DWorld>().Register(this); }

void Rigidbody2D::OnDisable() { Engine::Current().Module<Physics2DWorld>().Unregister(this); }

}  // namespace engine

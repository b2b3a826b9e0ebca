/*
 * Body state is kept here between physics steps. Setters check a value and either store it or log
 * an error and keep the old one. Forces and MovePosition targets are only queued for the next
 * step, while SetPosition writes to the transform at once.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Log.h"

namespace engine {
namespace {
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (!Finite(velocity)) {
        platform::Log::Error("Rigidbody on '" + name() + "': the velocity must be finite; it is not changed.");
        return;
    }
    velocity_ = velocity;
}

void Rigidbody::SetMass(float mass) {
    // Negating the comparison also catches NaN, which fails every ordering test; infinity passes
    // it and needs the second check. A mass above 0 keeps the divisions in AddForce defined.
    if (!(mass > 0) || !std::isfinite(mass)) {
        platform::Log::Error("Rigidbody on '" + name() + "': the mass must be above 0; it stays " +
                             std::to_string(mass_) + ".");
        return;
    }
    mass_ = mass;
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        platform::Log::Error("Rigidbody on '" + name() + "': the drag must be 0 or more; it stays " +
                             std::to_string(drag_) + ".");
        return;
    }
    drag_ = drag;
}

Vec3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::SetPosition(Vec3 position) {
    if (!Finite(position)) {
        platform::Log::Error("Rigidbody on '" + name() + "': the position must be finite; the body stays.");
        return;
    }
    // Drops a target queued earlier by MovePosition, which would otherwise move the body away from
    // this position at the next step.
    pendingMove_.reset();
    transform()->SetPosition(position);
}

void Rigidbody::MovePosition(Vec3 position) {
    if (!Finite(position)) {
        platform::Log::Error("Rigidbody on '" + name() + "': MovePosition needs a finite position; the body stays.");
        return;
    }
    pendingMove_ = position;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!Finite(force)) {
        platform::Log::Error("Rigidbody on '" + name() + "': AddForce needs a finite force; nothing is added.");
        return;
    }
    // Mass is divided out at the time of the call, so a later SetMass does not rescale what is
    // queued. A Force of 10 on a mass of 2 adds 5 to the pending acceleration. Repeated calls add
    // up.
    switch (mode) {
        case ForceMode::Force: pendingForce_ += force / mass_; break;
        case ForceMode::Acceleration: pendingForce_ += force; break;
        case ForceMode::Impulse: pendingVelocityChange_ += force / mass_; break;
        case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
    }
}

void Rigidbody::OnEnable() { Engine::Current().Module<PhysicsWorld>().Register(this); }

void Rigidbody::OnDisable() { Engine::Current().Module<PhysicsWorld>().Unregister(this); }

}  // namespace engine

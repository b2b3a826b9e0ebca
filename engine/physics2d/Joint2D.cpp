/*
 * Turns the stored joint settings into Box2D joints and keeps a live joint in step with them. Each
 * Create builds from the fields with the connected body as A and this body as B, which gives
 * angles, travel and motor speeds their sign. Setters for what Box2D fixes at creation (bodies,
 * anchors, slider axis) only mark the joint for remaking; limit, motor and spring setters store
 * the value and also push it into `joint_` when there is one. Settings made before the joint
 * exists therefore take effect in Create.
 */
#include "engine/physics2d/Joint2D.h"

#include <box2d/box2d.h>

#include <cfloat>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "platform/Log.h"

namespace engine {
namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Returns void so that a setter can log and leave in one return statement. Setters call it before
// they assign anything, which is what keeps the old value.
void RejectValue(const Joint2D& j, const std::string& what) {
    platform::Log::Error(what + " of the joint on '" + j.name() + "' is not valid; the old value stays.");
}

}  // namespace

// ---- Joint2D ----

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    // A Box2D joint can't change its bodies or local anchors once made, so a new body takes effect
    // only through a remake.
    Rebuild();
}

void Joint2D::SetAnchor(Vec2 anchor) {
    if (!Finite(anchor)) return RejectValue(*this, "The anchor");
    anchor_ = anchor;
    Rebuild();
}

void Joint2D::SetConnectedAnchor(Vec2 anchor) {
    if (!Finite(anchor)) return RejectValue(*this, "The connected anchor");
    // Lasts only while autoConfigureConnectedAnchor is off; otherwise ResolveAnchors overwrites it
    // at the next remake.
    connectedAnchor_ = anchor;
    Rebuild();
}

void Joint2D::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Rebuild();
}

// Looks at this object only, unlike a collider, which also searches the parents for its body.
Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::ResolveAnchors(b2Body* connected, b2Body* own, Vec2& connectedLocal, Vec2& ownLocal) {
    ownLocal = anchor_;
    if (autoConfigureConnectedAnchor_) {
        // Carries the anchor through world space into the connected body's frame, so the two
        // anchors coincide in the current pose. With unrotated bodies at (3, 0) and (1, 1), anchor
        // (1, 0) is world (4, 0) and becomes connected anchor (3, -1). The result is stored, so
        // connectedAnchor() reports it afterwards.
        b2Vec2 world = own->GetWorldPoint({anchor_.x, anchor_.y});
        b2Vec2 local = connected->GetLocalPoint(world);
        connectedAnchor_ = {local.x, local.y};
    }
    connectedLocal = connectedAnchor_;
}

void Joint2D::OnEnable() { Engine::Current().Module<Physics2DWorld>().Register(this); }

void Joint2D::OnDisable() { Engine::Current().Module<Physics2DWorld>().Unregister(this); }

// ---- HingeJoint2D ----

void HingeJoint2D::SetUseLimits(bool use) {
    useLimits_ = use;
    // Changes the live joint in place. A remake would take a new reference angle and restart
    // jointAngle() from 0.
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableLimit(use);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    if (!std::isfinite(limits.min) || !std::isfinite(limits.max)) return RejectValue(*this, "The angle limits");
    if (limits.min > limits.max) {
        platform::Log::Error("HingeJoint2D on '" + name() + "': the lower limit " + std::to_string(limits.min) +
                             " lies above the upper limit " + std::to_string(limits.max) + "; they are swapped.");
        // Box2D requires lower <= upper, both here and in the definition that Create fills from
        // `limits_`.
        std::swap(limits.min, limits.max);
    }
    limits_ = limits;
    if (joint_)
        static_cast<b2RevoluteJoint*>(joint_)->SetLimits(limits.min * Mathf::Deg2Rad, limits.max * Mathf::Deg2Rad);
}

void HingeJoint2D::SetUseMotor(bool use) {
    useMotor_ = use;
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableMotor(use);
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
    // The negated comparison rejects NaN as well as negative torques, since a comparison with NaN
    // is false.
    if (!std::isfinite(motor.motorSpeed) || !(motor.maxMotorTorque >= 0)) return RejectValue(*this, "The motor");
    motor_ = motor;
    if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) {
        j->SetMotorSpeed(motor.motorSpeed * Mathf::Deg2Rad);
        j->SetMaxMotorTorque(motor.maxMotorTorque);
    }
}

float HingeJoint2D::jointAngle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

b2Joint* HingeJoint2D::Create(b2World& world, b2Body* connected, b2Body* own) {
    Vec2 connectedLocal, ownLocal;
    ResolveAnchors(connected, own, connectedLocal, ownLocal);
    b2RevoluteJointDef def;
    def.bodyA = connected;
    def.bodyB = own;
    def.localAnchorA = {connectedLocal.x, connectedLocal.y};
    def.localAnchorB = {ownLocal.x, ownLocal.y};
    // Makes the pose at creation angle zero, the pose from which the limits are measured. With
    // this body at 90 degrees and the connected one at 30, the reference is 60; turning this body
    // to 100 then reads as 10.
    def.referenceAngle = own->GetAngle() - connected->GetAngle();
    def.enableLimit = useLimits_;
    def.lowerAngle = limits_.min * Mathf::Deg2Rad;
    def.upperAngle = limits_.max * Mathf::Deg2Rad;
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
    def.maxMotorTorque = motor_.maxMotorTorque;
    def.collideConnected = enableCollision();
    return world.CreateJoint(&def);
}

// ---- SliderJoint2D ----

void SliderJoint2D::SetAngle(float degrees) {
    if (!std::isfinite(degrees)) return RejectValue(*this, "The angle");
    angle_ = degrees;
    Rebuild();
}

void SliderJoint2D::SetUseLimits(bool use) {
    useLimits_ = use;
    // The default limits are 0 to 0, so switching limits on without setting a range holds the
    // slider at zero travel.
    if (joint_) static_cast<b2PrismaticJoint*>(joint_)->EnableLimit(use);
}

void SliderJoint2D::SetLimits(JointTranslationLimits2D limits) {
    if (!std::isfinite(limits.min) || !std::isfinite(limits.max)) return RejectValue(*this, "The limits");
    if (limits.min > limits.max) {
        platform::Log::Error("SliderJoint2D on '" + name() + "': the lower limit lies above the upper one; they are swapped.");
        std::swap(limits.min, limits.max);
    }
    limits_ = limits;
    if (joint_) static_cast<b2PrismaticJoint*>(joint_)->SetLimits(limits.min, limits.max);
}

void SliderJoint2D::SetUseMotor(bool use) {
    useMotor_ = use;
    if (joint_) static_cast<b2PrismaticJoint*>(joint_)->EnableMotor(use);
}

void SliderJoint2D::SetMotor(JointMotor2D motor) {
    if (!std::isfinite(motor.motorSpeed) || !(motor.maxMotorTorque >= 0)) return RejectValue(*this, "The motor");
    motor_ = motor;
    if (auto* j = static_cast<b2PrismaticJoint*>(joint_)) {
        // Speed and force pass through without the degree conversion of the hinge, because a
        // slider works in world units; maxMotorTorque serves as the force.
        j->SetMotorSpeed(motor.motorSpeed);
        j->SetMaxMotorForce(motor.maxMotorTorque);
    }
}

float SliderJoint2D::jointTranslation() const {
    return joint_ ? static_cast<b2PrismaticJoint*>(joint_)->GetJointTranslation() : 0.0f;
}

float SliderJoint2D::jointSpeed() const {
    return joint_ ? static_cast<b2PrismaticJoint*>(joint_)->GetJointSpeed() : 0.0f;
}

b2Joint* SliderJoint2D::Create(b2World& world, b2Body* connected, b2Body* own) {
    Vec2 connectedLocal, ownLocal;
    ResolveAnchors(connected, own, connectedLocal, ownLocal);
    // The angle is relative to this body's rotation at creation: a body at 30 degrees with
    // `angle_` 60 gets the world axis (0, 1).
    float axisAngle = own->GetAngle() + angle_ * Mathf::Deg2Rad;
    b2Vec2 axisWorld{std::cos(axisAngle), std::sin(axisAngle)};
    b2PrismaticJointDef def;
    def.bodyA = connected;
    def.bodyB = own;
    def.localAnchorA = {connectedLocal.x, connectedLocal.y};
    def.localAnchorB = {ownLocal.x, ownLocal.y};
    // Box2D keeps the axis in the connected body's frame, so the rail turns with that body from
    // here on, not with this one.
    def.localAxisA = connected->GetLocalVector(axisWorld);
    def.referenceAngle = own->GetAngle() - connected->GetAngle();
    def.enableLimit = useLimits_;
    // Travel is measured between the two anchors along the axis, so it starts at 0 when the
    // connected anchor was auto-configured; otherwise the start depends on the anchors given.
    def.lowerTranslation = limits_.min;
    def.upperTranslation = limits_.max;
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed;
    def.maxMotorForce = motor_.maxMotorTorque;
    def.collideConnected = enableCollision();
    return world.CreateJoint(&def);
}

// ---- SpringJoint2D ----

void SpringJoint2D::SetDistance(float distance) {
    if (!(distance >= 0) || !std::isfinite(distance)) return RejectValue(*this, "The distance");
    distance_ = distance;
    // Without this, the next Create would replace the chosen distance with a measured one.
    autoConfigureDistance_ = false;
    if (auto* j = static_cast<b2DistanceJoint*>(joint_)) {
        j->SetLength(distance);
        ApplySpring();
    }
}

void SpringJoint2D::SetFrequency(float hertz) {
    if (!(hertz >= 0) || !std::isfinite(hertz)) return RejectValue(*this, "The frequency");
    frequency_ = hertz;
    ApplySpring();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
    if (!(ratio >= 0) || !std::isfinite(ratio)) return RejectValue(*this, "The damping ratio");
    dampingRatio_ = ratio;
    ApplySpring();
}

void SpringJoint2D::ApplySpring() {
    auto* j = static_cast<b2DistanceJoint*>(joint_);
    if (!j) return;
    if (frequency_ > 0) {
        float stiffness = 0, damping = 0;
        // Converts frequency and damping ratio to the stiffness and damping Box2D takes, using the
        // masses at this moment. A 2 kg body on a static one at 1 Hz and ratio 0.5 gets stiffness
        // of about 79 and damping of about 12.6. A later mass change has no effect until this runs
        // again.
        b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
        // Opens the length range, since the rod branch may have closed it and the spring could
        // then not stretch.
        j->SetMinLength(0);
        j->SetMaxLength(FLT_MAX);
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
    } else {
        // No spring: a rod that keeps the distance.
        j->SetStiffness(0);
        j->SetDamping(0);
        j->SetMinLength(j->GetLength());
        j->SetMaxLength(j->GetLength());
    }
}

b2Joint* SpringJoint2D::Create(b2World& world, b2Body* connected, b2Body* own) {
    Vec2 connectedLocal, ownLocal;
    ResolveAnchors(connected, own, connectedLocal, ownLocal);
    b2DistanceJointDef def;
    def.bodyA = connected;
    def.bodyB = own;
    def.localAnchorA = {connectedLocal.x, connectedLocal.y};
    def.localAnchorB = {ownLocal.x, ownLocal.y};
    if (autoConfigureDistance_) {
        // Measured after ResolveAnchors, so it uses the final connected anchor. World anchors at
        // (0, 0) and (3, 4) give a distance of 5, which distance() then reports.
        b2Vec2 a = connected->GetWorldPoint(def.localAnchorA), b = own->GetWorldPoint(def.localAnchorB);
        distance_ = (b - a).Length();
    }
    def.length = distance_;
    def.collideConnected = enableCollision();
    b2Joint* made = world.CreateJoint(&def);
    // Set before returning because ApplySpring works on `joint_` and would do nothing while it is
    // null.
    joint_ = made;
    ApplySpring();
    return made;
}

}  // namespace engine

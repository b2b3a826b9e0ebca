#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Rigidbody2D;

/// Motor of a hinge (degrees per second, torque) or a slider (units per second, force).
struct JointMotor2D {
    float motorSpeed = 0;
    float maxMotorTorque = 10000;
};

/// Angle range of a hinge, degrees.
struct JointAngleLimits2D {
    float min = 0;
    float max = 359;
};

/// Travel range of a slider, world units.
struct JointTranslationLimits2D {
    float min = 0;
    float max = 0;
};

/// Base of the 2D joints. A joint sits on an object with a Rigidbody2D and ties it to
/// `connectedBody`, or to the world when that is empty. Angles, travel and motor speeds are
/// those of this body relative to the connected one: a positive hinge speed turns this body
/// counterclockwise, a positive slider speed moves it along the slider's axis.
class Joint2D : public Behaviour {
public:
    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody2D* body);
    /// Where the joint holds this body, in its local units.
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 anchor);
    /// Where the joint holds the connected body, in its local units (world units without one).
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec2 anchor);
    /// When on (default), the connected anchor is placed under `anchor` when the joint is made.
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool on) { autoConfigureConnectedAnchor_ = on; }
    /// Whether the two bodies still collide with each other (default false).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);
    /// The Rigidbody2D on this joint's object, or nullptr.
    Rigidbody2D* attachedRigidbody() const;

    /// Joins the 2D world; leaves it again when disabled, deactivated or destroyed.
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Makes the Box2D joint between `connected` (the world's ground body when none) and `own`.
    virtual b2Joint* Create(b2World& world, b2Body* connected, b2Body* own) = 0;
    /// Remakes the joint before the next step.
    void Rebuild() { dirty_ = true; }
    /// Both anchors in their bodies' local units, configuring the connected anchor if asked.
    void ResolveAnchors(b2Body* connected, b2Body* own, Vec2& connectedLocal, Vec2& ownLocal);
    b2Joint* joint_ = nullptr;

private:
    friend class Physics2DWorld;
    Ref<Rigidbody2D> connectedBody_;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
    bool enableCollision_ = false;
    bool dirty_ = true;
    b2Body* madeOwn_ = nullptr;
    b2Body* madeConnected_ = nullptr;
    bool warnedNoBody_ = false;
};

/// A pin: this body turns about the anchor, optionally within angle limits and driven by a motor.
class HingeJoint2D : public Joint2D {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointAngleLimits2D limits() const { return limits_; }
    /// min above max is logged and the two are swapped.
    void SetLimits(JointAngleLimits2D limits);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D motor);
    /// Degrees turned since the joint was made (0 before it exists).
    float jointAngle() const;
    /// Degrees per second.
    float jointSpeed() const;

protected:
    b2Joint* Create(b2World& world, b2Body* connected, b2Body* own) override;

private:
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
    bool useMotor_ = false;
    JointMotor2D motor_;
};

/// A rail: this body slides along a line at `angle` degrees in its own frame (taken when the
/// joint is made), optionally within limits and driven by a motor (maxMotorTorque is the force).
class SliderJoint2D : public Joint2D {
public:
    float angle() const { return angle_; }
    void SetAngle(float degrees);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointTranslationLimits2D limits() const { return limits_; }
    void SetLimits(JointTranslationLimits2D limits);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D motor);
    /// Travel along the axis since the joint was made, world units.
    float jointTranslation() const;
    float jointSpeed() const;

protected:
    b2Joint* Create(b2World& world, b2Body* connected, b2Body* own) override;

private:
    float angle_ = 0;
    bool useLimits_ = false;
    JointTranslationLimits2D limits_;
    bool useMotor_ = false;
    JointMotor2D motor_;
};

/// A spring between the two anchors, resting at `distance`; `frequency` (Hz) sets its stiffness
/// for the bodies' masses, 0 makes it a rigid rod.
class SpringJoint2D : public Joint2D {
public:
    float distance() const { return distance_; }
    /// Setting the distance turns autoConfigureDistance off.
    void SetDistance(float distance);
    /// When on (default), `distance` is taken from the anchors when the joint is made.
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool on) { autoConfigureDistance_ = on; }
    float frequency() const { return frequency_; }
    void SetFrequency(float hertz);
    /// 0 (none, default) to 1 (critical).
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);

protected:
    b2Joint* Create(b2World& world, b2Body* connected, b2Body* own) override;

private:
    void ApplySpring();
    float distance_ = 1;
    bool autoConfigureDistance_ = true;
    float frequency_ = 0;
    float dampingRatio_ = 0;
};

}  // namespace engine

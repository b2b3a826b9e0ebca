/*
 * Moves a creature's body while it flies to a target or falls to the floor, as a small state
 * machine of Idle, Fly and Fall. StartFlightInto and StartFall enter a motion, ManualUpdate
 * advances it each frame, and a flight ends on its target while a fall ends when Touch meets the
 * floor. Callers who must wait for the creature to come to rest are queued in pendingInterrupts
 * and released once it does. Callbacks are moved out of their members before they run, since they
 * may start the next motion.
 */
#include "creatures/AnimalMotor.h"

#include <algorithm>

#include "creatures/GrownAnimal.h"
#include "creatures/IHouseForCreatures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "platform/Log.h"

// Only empty references are filled, so those assigned beforehand stay.
void AnimalMotor::Awake() {
    if (!animal) animal = gameObject()->GetComponent<GrownAnimal>();
    if (!rb) rb = gameObject()->GetComponent<engine::Rigidbody>();
    if (!collider) collider = gameObject()->GetComponent<engine::Collider>();
    if (!bodyRenderer) bodyRenderer = gameObject()->GetComponentInChildren<engine::Renderer>(true);
}

// Puts the body out of the physics simulation: it neither falls nor pushes others, yet still
// triggers contacts. StartFall reverses the trigger, gravity and kinematic settings.
void AnimalMotor::Rest() {
    if (collider) collider->SetIsTrigger(true);
    if (rb) {
        rb->SetUseGravity(false);
        rb->SetIsKinematic(true);
        rb->SetVelocity(engine::Vec3::zero());
    }
}

void AnimalMotor::ManualUpdate() {
    if (state == MOTOR_STATE::Fly) {
        engine::Vec3 p = rb ? rb->position() : transform()->position();
        const engine::Vec3 toTarget = flightTarget - p;
        const float step = flightSpeed * engine::Time::deltaTime();
        const float distance = toTarget.Magnitude();
        // Moves by at most one step and takes the target itself when it is within reach, so the
        // comparison below can succeed and the flight cannot overshoot. With a speed of 10 and a
        // frame of 0.1 s the step is 1; from a distance of 4 the body covers a quarter of the way.
        p = distance <= step || distance == 0 ? flightTarget : p + toTarget * (step / distance);
        if (rb) rb->MovePosition(p);
        transform()->SetPosition(p);
        if (p == flightTarget) {
            if (rb) rb->SetVelocity(engine::Vec3::zero());
            // Idle is set before the callback, so a fall or flight begun inside it is kept. The
            // check after the call then leaves the waiters queued until that new motion ends.
            state = MOTOR_STATE::Idle;
            auto callback = std::move(flightCallback);
            flightCallback = nullptr;
            if (callback) callback(true);
            // The item has the creature now; whoever waited for the drag to end hears of it.
            if (state == MOTOR_STATE::Idle) ReleaseInterrupts();
        }
    } else if (state == MOTOR_STATE::Fall) {
        const IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get();
        const std::optional<engine::Bounds> reachable = house ? house->ActiveAreaBounds() : std::nullopt;
        // With no known area there is nothing to clamp against, so physics alone carries the fall
        // this frame.
        if (!reachable) return;
        const engine::Bounds area = *reachable;
        const float h = bodyRenderer ? bodyRenderer->bounds().size().y : 0;
        engine::Vec3 p = transform()->position();
        engine::Vec3 v = rb ? rb->velocity() : engine::Vec3::zero();
        // Keeps 1.5 units from each side: an area from -10 to 10 allows -8.5 to 8.5. In an area
        // narrower than 3 the upper limit would drop below the lower one, which std::clamp does
        // not permit, so std::max raises it to the lower limit. The y line guards against a body
        // taller than the area in the same way.
        p.x = std::clamp(p.x, area.min().x + 1.5f, std::max(area.min().x + 1.5f, area.max().x - 1.5f));
        p.y = std::clamp(p.y, area.min().y, std::max(area.min().y, area.max().y - h));
        // A body thrown against the top loses its vertical speed, otherwise it would keep pressing
        // there until gravity used that speed up.
        if (p.y == area.max().y - h) v.y = 0;
        v.x = std::clamp(v.x, -MAX_FALL_SPEED, MAX_FALL_SPEED);
        v.y = std::clamp(v.y, -MAX_FALL_SPEED, MAX_FALL_SPEED);
        if (rb) rb->SetVelocity(v);
        transform()->SetPosition(p);
    }
}

// Turns a release into a physical fall. A flight still under way is failed first, so its owner
// hears false before the new state is set.
void AnimalMotor::StartFall(bool draggedOnMesh, std::function<void()> onComplete) {
    if (state == MOTOR_STATE::Fly) FailFlight();
    // An interruption registered while dragging takes the place of the fall's own completion.
    fallCallback = pendingInterrupts.empty() ? std::move(onComplete) : nullptr;
    if (collider) collider->SetIsTrigger(false);
    engine::Vec3 v;
    if (rb) {
        rb->SetUseGravity(true);
        rb->SetIsKinematic(false);
        const engine::Vec3 old = rb->velocity();
        // The throw from the drag is kept but limited, and its depth part is removed so that the
        // creature falls within its own z plane.
        v = {std::clamp(old.x, -MAX_FALL_SPEED, MAX_FALL_SPEED), std::clamp(old.y, -MAX_FALL_SPEED, MAX_FALL_SPEED), 0};
    }
    engine::Vec3 p = transform()->position();
    p.z = std::clamp(p.z, FRONT_Z, BACK_Z);
    transform()->SetPosition(p);
    // A creature released over the mesh drops straight down without the throw.
    if (draggedOnMesh) v = engine::Vec3::zero();
    if (rb) rb->SetVelocity(v);
    state = MOTOR_STATE::Fall;
}

// The earlier flight is failed before the new values are stored, because its callback runs at once
// and could otherwise be mixed up with the new one.
void AnimalMotor::StartFlightInto(engine::Vec3 target, std::function<void(bool)> callback, float speed) {
    if (state == MOTOR_STATE::Fly) FailFlight();
    flightCallback = std::move(callback);
    flightTarget = target;
    flightSpeed = speed;
    if (rb) rb->SetVelocity(engine::Vec3::zero());
    state = MOTOR_STATE::Fly;
}

// Stops in place and reports false. The state is already Idle when the callback runs, so it may
// start another motion.
void AnimalMotor::FailFlight() {
    if (rb) rb->SetVelocity(engine::Vec3::zero());
    state = MOTOR_STATE::Idle;
    auto flight = std::move(flightCallback);
    flightCallback = nullptr;
    if (flight) flight(false);
}

void AnimalMotor::ReleaseInterrupts() {
    // Taken out first: a callback may interrupt the creature again.
    auto waiting = std::move(pendingInterrupts);
    pendingInterrupts.clear();
    for (auto& callback : waiting)
        if (callback) callback();
}

// Without instant, a moving creature finishes its motion: the fall's own completion is dropped and
// the caller is queued, while a flight keeps its callback. With instant, the body stops where it
// is, without being set on the floor. In both the instant and the idle case earlier waiters are
// called before this caller.
void AnimalMotor::InterruptFall(bool instant, std::function<void()> callback) {
    if (!instant && state != MOTOR_STATE::Idle) {
        fallCallback = nullptr;
        pendingInterrupts.push_back(std::move(callback));
        return;
    }
    if (instant) {
        if (state == MOTOR_STATE::Fly) FailFlight();
        Rest();
        fallCallback = nullptr;
        state = MOTOR_STATE::Idle;
    }
    // Nothing is moving any more: whoever waited has nothing left to wait for.
    ReleaseInterrupts();
    if (callback) callback();
}

void AnimalMotor::InterruptDrag(bool instant, std::function<void()> callback) {
    // Queued even in Idle, because a drag is not a motor state; DragEnded, a landing or a finished
    // flight releases it.
    if (!instant) {
        pendingInterrupts.push_back(std::move(callback));
        return;
    }
    if (state == MOTOR_STATE::Fly) FailFlight();
    platform::Log::Error("AnimalMotor - Instant drag interruption not implemented.");
    // The callers (a story taking the creature) would otherwise wait forever.
    ReleaseInterrupts();
    if (callback) callback();
}

// If the drop led to a fall or a flight, the waiters stay queued until that motion is over.
void AnimalMotor::DragEnded() {
    if (state == MOTOR_STATE::Idle) ReleaseInterrupts();
}

// Waiters are still called, so nobody hangs on a destroyed creature; the fall's completion is
// dropped because no landing will come.
void AnimalMotor::OnDestroy() {
    fallCallback = nullptr;
    ReleaseInterrupts();
}

void AnimalMotor::OnCollisionEnter(const engine::Collision& collision) { Touch(collision.collider, true); }
// Stay events count too: a fall can begin while the body already touches the floor, and then no
// new enter event would arrive.
void AnimalMotor::OnCollisionStay(const engine::Collision& collision) { Touch(collision.collider, false); }
void AnimalMotor::OnTriggerEnter(engine::Collider* other) { Touch(other, true); }
void AnimalMotor::OnTriggerStay(engine::Collider* other) { Touch(other, false); }

void AnimalMotor::Touch(engine::Collider* other, bool entered) {
    if (!other) return;
    // Asked for on entering only, since one request per pair is enough.
    if (entered && other->gameObject()->CompareTag("CollisionIgnore") && collider)
        engine::Physics::IgnoreCollision(collider.get(), other, true);
    if (state == MOTOR_STATE::Fall && other->gameObject()->CompareTag("Floor")) Land();
}

void AnimalMotor::Land() {
    Rest();
    state = MOTOR_STATE::Idle;
    engine::Vec3 p = transform()->position();
    // Moves the landing point onto the navigation mesh if it has a point within 25 units;
    // otherwise the creature stays where it touched down.
    if (auto hit = engine::NavMesh::SamplePosition(p, 25, engine::NavMesh::AllAreas)) p = hit->position;
    const int animalLayer = engine::Layers::GetMask({"Animal"});
    // The ray runs from y = 25 down to y = -25 through the landing point and finds creatures
    // already there. Idle ones are shifted 0.1 towards the back, with their height recomputed for
    // the new z, so that they do not share the newcomer's depth. Busy ones are left to their own
    // movement.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll({p.x, 25, p.z}, {0, -1, 0}, 50, animalLayer,
                                                                     engine::QueryTriggerInteraction::Collide)) {
        auto* other = hit.collider->gameObject()->GetComponent<GrownAnimal>();
        if (!other || other == animal.get() || other->bodyState() != GrownAnimal::ANIMAL_BODY_STATE::Idle) continue;
        engine::Vec3 q = other->transform()->position();
        q.z += 0.1f;
        q.y = housefloor::GetFloorYFromZ(q.z);
        other->transform()->SetPosition(q);
    }
    if (collider) collider->SetEnabled(true);
    // The height is derived last, because the mesh sample may have changed z.
    p.y = housefloor::GetFloorYFromZ(p.z);
    transform()->SetPosition(p);
    // The fall's own completion runs before the waiters, who then find the landing fully handled.
    auto callback = std::move(fallCallback);
    fallCallback = nullptr;
    if (callback) callback();
    ReleaseInterrupts();
}

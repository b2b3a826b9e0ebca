/*
 * Walks an object along a stored polyline of corners, one animation step at a time. In each step
 * the navigation module re-places agents that need it, calls PlanVelocity, turns the preferred
 * velocity into desiredVelocity_ with avoidance, calls Integrate, pushes overlapping agents apart
 * and calls Finish. position_ is the working position throughout, and it reaches the transform
 * only through WritePosition. lastWritten_ remembers the transform's value, so a move made from
 * outside shows up as a difference.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavigationModule.h"
#include "platform/Log.h"

namespace engine {

namespace {
float FlatDistance(Vec3 a, Vec3 b) { return Vec2::Distance({a.x, a.z}, {b.x, b.z}); }
// Distance in x/z at which a corner counts as reached; Finish also uses it as the largest
// stoppingDistance that still ends the path on arrival.
constexpr float kArrived = 1e-3f;
}  // namespace

NavMeshAgent::NavMeshAgent(const NavMeshAgentDef& def)
    : speed(def.speed),
      acceleration(def.acceleration),
      stoppingDistance(def.stoppingDistance),
      radius(def.radius),
      avoidancePriority(def.avoidancePriority),
      areaMask(def.areaMask),
      updateRotation(def.updateRotation) {}

void NavMeshAgent::OnEnable() {
    NavigationModule& module = Engine::Current().Module<NavigationModule>();
    module.AddAgent(this);
    velocity_ = desiredVelocity_ = preferredVelocity_ = {};
    Place(module.Query(), NavMesh::kQueryExtents.horizontal);
}

void NavMeshAgent::OnDisable() {
    // The module is looked up and tested here because, unlike in OnEnable, it may no longer exist.
    if (auto* module = Engine::Current().FindModule<NavigationModule>()) module->RemoveAgent(this);
    ResetPath();
    onMesh_ = false;
    velocity_ = desiredVelocity_ = preferredVelocity_ = {};
}

int NavMeshAgent::ClampedPriority() const { return Mathf::Clamp(avoidancePriority, 0, 99); }

bool NavMeshAgent::isOnNavMesh() const { return onMesh_ && isActiveAndEnabled(); }

bool NavMeshAgent::Usable(const char* operation) {
    if (isActiveAndEnabled()) {
        // Pick up a move of the object made since the last step.
        if (!onMesh_ || transform()->position() != lastWritten_)
            Place(Engine::Current().Module<NavigationModule>().Query(), NavMesh::kQueryExtents.horizontal);
        if (onMesh_) return true;
    }
    platform::Log::Error("NavMeshAgent(" + name() + ") - " + operation +
                         " can only be called on an enabled agent that stands on the walkable area.");
    return false;
}

// Snaps the agent to the mesh around the transform's position. When nothing is in reach the path
// is dropped, so no later step walks from a point off the mesh.
void NavMeshAgent::Place(NavMeshBackend& mesh, float horizontalReach) {
    Vec3 p = transform()->position();
    NavMeshQueryExtents extents = NavMesh::kQueryExtents;
    extents.horizontal = horizontalReach;
    std::optional<Vec3> onMesh = mesh.FindOnMesh(p, extents, areaMask);
    // OnAnimate compares this with the module's generation to place the agent again after a
    // rebuild.
    meshGeneration_ = Engine::Current().Module<NavigationModule>().generation();
    if (!onMesh) {
        onMesh_ = false;
        ResetPath();
        velocity_ = {};
        position_ = p;
        lastWritten_ = p;
        return;
    }
    onMesh_ = true;
    position_ = *onMesh;
    // Only x/z is compared: an object that merely floats above the surface keeps its height until
    // the agent moves.
    if (FlatDistance(*onMesh, p) > 1e-6f) WritePosition();
    else lastWritten_ = p;
}

void NavMeshAgent::WritePosition() {
    transform()->SetPosition(position_);
    // Read back instead of copied from position_, so rounding inside the transform is not mistaken
    // for an outside move.
    lastWritten_ = transform()->position();
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!Usable("SetDestination")) return false;
    std::vector<Vec3> corners;
    NavMeshPathStatus status = Engine::Current().Module<NavigationModule>().Query().CalculatePath(
        position_, target, areaMask, NavMesh::kQueryExtents, corners);
    // Returns before path_ is touched, so a failed search keeps the path being followed, whereas
    // SetPath drops it.
    if (status == NavMeshPathStatus::PathInvalid) return false;
    path_.Assign(std::move(corners), status);
    corner_ = 0;
    hasPath_ = true;
    destination_ = target;
    return true;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (!Usable("SetPath")) return false;
    // Height is ignored. With the default extent of 0.5, a path starting 0.4 away is accepted and
    // one 0.6 away is refused.
    if (path.status() == NavMeshPathStatus::PathInvalid || path.corners().empty() ||
        FlatDistance(path.corners().front(), position_) > NavMesh::kQueryExtents.horizontal) {
        ResetPath();
        return false;
    }
    path_ = path;
    corner_ = 0;
    hasPath_ = true;
    destination_ = path.corners().back();
    return true;
}

// Keeps the rule that corner_ is a valid index whenever hasPath_ is true. The velocity is left
// alone, so a moving agent brakes at its acceleration instead of halting.
void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    path_.ClearCorners();
    corner_ = 0;
}

bool NavMeshAgent::CalculatePath(Vec3 target, NavMeshPath& path) {
    // Cleared before the check, so a refused call leaves the caller an empty Invalid path and not
    // an old one.
    path.ClearCorners();
    if (!Usable("CalculatePath")) return false;
    std::vector<Vec3> corners;
    NavMeshPathStatus status = Engine::Current().Module<NavigationModule>().Query().CalculatePath(
        position_, target, areaMask, NavMesh::kQueryExtents, corners);
    path.Assign(std::move(corners), status);
    return status != NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!isActiveAndEnabled()) {
        platform::Log::Error("NavMeshAgent(" + name() + ") - Warp can only be called on an enabled agent.");
        return false;
    }
    NavMeshBackend& mesh = Engine::Current().Module<NavigationModule>().Query();
    std::optional<Vec3> onMesh = mesh.FindOnMesh(position, NavMesh::kQueryExtents, areaMask);
    if (!onMesh) return false;
    onMesh_ = true;
    position_ = *onMesh;
    WritePosition();
    velocity_ = desiredVelocity_ = preferredVelocity_ = {};
    if (hasPath_) Repath(mesh);
    return true;
}

// Straight distance to the current corner plus the segments after it. At (0,0,0) with (3,0,0) and
// (3,0,4) ahead this gives 3 + 4 = 7.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    const auto& c = path_.corners();
    float total = Vec3::Distance(position_, c[corner_]);
    for (size_t i = corner_ + 1; i < c.size(); ++i) total += Vec3::Distance(c[i - 1], c[i]);
    return total;
}

Vec3 NavMeshAgent::steeringTarget() const {
    if (hasPath_) return path_.corners()[corner_];
    return onMesh_ ? position_ : transform()->position();
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return hasPath_ ? path_.status() : NavMeshPathStatus::PathComplete;
}

// Searches again from position_ to destination_, so a path given to SetPath is replaced by the
// shortest one to its last corner. It may drop the path; callers must test hasPath_ before using
// corners.
void NavMeshAgent::Repath(NavMeshBackend& mesh) {
    std::vector<Vec3> corners;
    NavMeshPathStatus status = mesh.CalculatePath(position_, destination_, areaMask, NavMesh::kQueryExtents, corners);
    if (status == NavMeshPathStatus::PathInvalid) {
        ResetPath();
        return;
    }
    path_.Assign(std::move(corners), status);
    corner_ = 0;
    hasPath_ = true;
}

void NavMeshAgent::AdvanceCorners(NavMeshBackend& mesh) {
    const auto& c = path_.corners();
    // Stops at the last corner, which keeps corner_ in range.
    while (corner_ + 1 < c.size()) {
        // Past a corner once it is reached, or once the one after it is in plain sight.
        if (FlatDistance(c[corner_], position_) < kArrived || mesh.IsStraightWalkable(position_, c[corner_ + 1], areaMask))
            ++corner_;
        else
            break;
    }
}

void NavMeshAgent::PlanVelocity(NavMeshBackend& mesh, float deltaTime) {
    preferredVelocity_ = {};
    desiredVelocity_ = {};
    if (!onMesh_ || !hasPath_) return;
    AdvanceCorners(mesh);
    if (!mesh.IsStraightWalkable(position_, path_.corners()[corner_], areaMask)) {
        // Pushed out of sight of its corner: find the way again from here.
        Repath(mesh);
        if (!hasPath_) return;
        AdvanceCorners(mesh);
    }
    float remaining = remainingDistance();
    bool last = corner_ + 1 == path_.corners().size();
    // The preferred velocity stays zero, which brakes the agent while the path is kept. The small
    // slack absorbs rounding where Integrate clamps the step to the stopping zone.
    if (last && remaining <= stoppingDistance + 1e-5f) return;
    Vec3 toCorner = path_.corners()[corner_] - position_;
    float targetSpeed = speed;
    // Highest speed that can still brake to zero in the distance left, v = sqrt(2ad). With
    // acceleration 8 and 0.25 units to go, that is sqrt(4) = 2 units per second.
    if (last && acceleration > 0)
        targetSpeed = std::min(speed, std::sqrt(2.0f * acceleration * std::max(0.0f, remaining - stoppingDistance)));
    preferredVelocity_ = toCorner.Normalized() * targetSpeed;
}

void NavMeshAgent::Integrate(NavMeshBackend& mesh, float deltaTime) {
    if (!onMesh_) return;
    // Runs without a path too, so the agent can coast to a stop or yield to others.
    Vec3 v = acceleration > 0 ? Vec3::MoveTowards(velocity_, desiredVelocity_, acceleration * deltaTime)
                              : desiredVelocity_;
    Vec3 step = v * deltaTime;
    bool arriving = false;
    if (hasPath_) {
        // Never step past the corner being walked to, nor into the stopping zone.
        bool last = corner_ + 1 == path_.corners().size();
        float limit = last ? std::max(0.0f, remainingDistance() - stoppingDistance)
                           : Vec3::Distance(position_, path_.corners()[corner_]);
        float length = step.Magnitude();
        // The limit is never negative, so length is above zero in the division.
        if (length > limit) {
            step = step * (limit / length);
            arriving = last;
        }
    }
    Vec3 next = mesh.MoveAlongSurface(position_, position_ + step, areaMask);
    Vec3 moved = next - position_;
    // Keeps the full speed even if the step was cut at a middle corner, so passing corners does
    // not slow the agent. The division below relies on OnAnimate returning early when deltaTime is
    // not positive.
    velocity_ = v;
    // Arriving, or stopped by the edge of the walkable area: report the speed actually made.
    if (arriving || FlatDistance(next, position_) < 0.5f * Vec2{step.x, step.z}.Magnitude())
        velocity_ = moved / deltaTime;
    position_ = next;
}

void NavMeshAgent::Finish(float deltaTime) {
    if (!onMesh_) return;
    // Compared with the start of the step, so pushes from the separation pass are written as well
    // and an agent at rest leaves its transform alone.
    if (position_ != stepStart_) WritePosition();
    if (hasPath_) {
        const auto& c = path_.corners();
        // With a larger stoppingDistance the path stays set after the agent has stopped.
        if (corner_ + 1 == c.size() && FlatDistance(position_, c.back()) <= kArrived && stoppingDistance <= kArrived) {
            ResetPath();
            velocity_ = {};
        }
    }
    // Slow drift is ignored to keep the heading steady. Yaw 0 faces +z, so a velocity along +x
    // gives 90 degrees.
    if (updateRotation && Vec2{velocity_.x, velocity_.z}.Magnitude() > 1e-3f)
        transform()->SetRotation(Quat::Euler(0, std::atan2(velocity_.x, velocity_.z) * Mathf::Rad2Deg, 0));
}

}  // namespace engine

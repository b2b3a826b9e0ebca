#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

class NavMeshBackend;

/// Settings of a navigation agent, copied by the agent's constructor.
struct NavMeshAgentDef {
    /// Top speed, world units per second.
    float speed = 3.5f;
    /// Units per second squared; 0 or less changes velocity at once.
    float acceleration = 8.0f;
    /// The agent stops once the remaining path is this short.
    float stoppingDistance = 0.0f;
    /// Radius in x/z that other agents keep clear of.
    float radius = 0.5f;
    /// 0..99; a lower value is more important: the less important agent gives way.
    int avoidancePriority = 50;
    /// Areas the agent may walk on.
    int areaMask = NavMesh::AllAreas;
    /// Turns the object (about y) to face where it walks.
    bool updateRotation = true;
};

/// Walks its object along paths on the walkable area. Agents advance in the engine's animation
/// stage in creation order, give way by avoidance priority and never leave the walkable area.
/// Enabling the agent places it on the nearest walkable point within NavMesh::kQueryExtents;
/// disabling it drops its path. Paths are computed at once, never in the background.
class NavMeshAgent : public Behaviour {
public:
    explicit NavMeshAgent(const NavMeshAgentDef& def = {});

    /// Top speed, units per second.
    float speed;
    /// Units per second squared; 0 or less: no acceleration limit.
    float acceleration;
    /// Stops once the remaining path is this short.
    float stoppingDistance;
    /// Radius in x/z kept clear of other agents.
    float radius;
    /// 0..99 (clamped when used); lower is more important.
    int avoidancePriority;
    /// Areas it may walk on.
    int areaMask;
    /// Turns the object to face where it walks.
    bool updateRotation;

    /// Enabled, active and standing on the walkable area.
    bool isOnNavMesh() const;
    /// Computes a path to `target` and follows it (a partial path too); false, with an error
    /// logged, when the agent is not on the walkable area, or when no path starts there.
    bool SetDestination(Vec3 target);
    /// Follows `path`; false (the current path is dropped) when the agent is not on the walkable
    /// area, or the path is invalid, empty or does not start where the agent stands.
    bool SetPath(const NavMeshPath& path);
    /// Stops following the current path.
    void ResetPath();
    /// A path from the agent's position on its areas, without following it.
    bool CalculatePath(Vec3 target, NavMeshPath& path);
    /// Moves the agent to the walkable point nearest to `position` (within NavMesh::kQueryExtents);
    /// a path being followed is recomputed from there. False when no walkable point is near.
    bool Warp(Vec3 position);

    /// Path length left, world units; 0 without a path.
    float remainingDistance() const;
    /// The corner the agent walks toward now (its position without a path).
    Vec3 steeringTarget() const;
    /// The velocity it wants this frame: toward the steering target, with avoidance.
    Vec3 desiredVelocity() const { return desiredVelocity_; }
    /// The velocity it moved with in the last step.
    Vec3 velocity() const { return velocity_; }
    /// Always false: paths are computed within the call that asks for them.
    bool pathPending() const { return false; }
    bool hasPath() const { return hasPath_; }
    /// Status of the current path; Complete without one.
    NavMeshPathStatus pathStatus() const;
    /// The target of the current path (the requested point, or the last corner of a set path).
    Vec3 destination() const { return destination_; }
    /// The current path.
    const NavMeshPath& path() const { return path_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationModule;
    bool Usable(const char* operation);
    int ClampedPriority() const;
    void Place(NavMeshBackend& mesh, float horizontalReach);
    void Repath(NavMeshBackend& mesh);
    void AdvanceCorners(NavMeshBackend& mesh);
    void PlanVelocity(NavMeshBackend& mesh, float deltaTime);
    void Integrate(NavMeshBackend& mesh, float deltaTime);
    void Finish(float deltaTime);
    void WritePosition();

    Vec3 position_;
    Vec3 lastWritten_;
    bool onMesh_ = false;
    int meshGeneration_ = -1;  // the geometry the agent was last placed on
    bool hasPath_ = false;
    NavMeshPath path_;
    size_t corner_ = 0;
    Vec3 destination_;
    Vec3 preferredVelocity_;
    Vec3 desiredVelocity_;
    Vec3 velocity_;
    Vec3 stepStart_;
};

}  // namespace engine

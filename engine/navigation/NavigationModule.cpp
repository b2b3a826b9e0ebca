#include "engine/navigation/NavigationModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/PolygonNavMesh.h"

namespace engine {

namespace {

// Avoidance looks this far ahead (seconds) and keeps this much air between agents (units).
constexpr float kAvoidHorizon = 1.5f;
constexpr float kAvoidMargin = 0.1f;
constexpr float kSidestepGain = 1.5f;
constexpr int kSeparationPasses = 3;

Vec2 Flat(Vec3 v) { return {v.x, v.z}; }

}  // namespace

NavigationModule::NavigationModule() : backend_(std::make_unique<PolygonNavMesh>()) {}
NavigationModule::~NavigationModule() = default;

void NavigationModule::SetBackend(std::unique_ptr<NavMeshBackend> backend) {
    if (!backend) return;
    backend_ = std::move(backend);
    everBuilt_ = false;
}

NavMeshBackend& NavigationModule::Query() {
    Refresh();
    return *backend_;
}

void NavigationModule::Refresh() {
    NavMeshSource source;
    for (NavMeshSurface* surface : surfaces_.LiveInOrder())
        source.walkable.insert(source.walkable.end(), surface->polygons().begin(), surface->polygons().end());
    for (NavMeshObstacle* obstacle : obstacles_.LiveInOrder())
        if (auto polygon = obstacle->WorldPolygon(); !polygon.empty()) source.obstacles.push_back(std::move(polygon));
    if (everBuilt_ && source == built_) return;
    backend_->Build(source);
    built_ = std::move(source);
    everBuilt_ = true;
    ++generation_;
}

void NavigationModule::AddSurface(NavMeshSurface* surface) { surfaces_.Add(surface); }
void NavigationModule::RemoveSurface(NavMeshSurface* surface) { surfaces_.Remove(surface); }
void NavigationModule::AddObstacle(NavMeshObstacle* obstacle) { obstacles_.Add(obstacle); }
void NavigationModule::RemoveObstacle(NavMeshObstacle* obstacle) { obstacles_.Remove(obstacle); }
void NavigationModule::AddAgent(NavMeshAgent* agent) { agents_.Add(agent); }
void NavigationModule::RemoveAgent(NavMeshAgent* agent) { agents_.Remove(agent); }

std::vector<NavMeshAgent*> NavigationModule::LiveAgents() { return agents_.LiveInOrder(); }

void NavigationModule::OnAnimate(float deltaTime, float unscaledDeltaTime) {
    Refresh();
    std::vector<NavMeshAgent*> agents = LiveAgents();
    for (NavMeshAgent* agent : agents) {
        if (agent->onMesh_ && agent->meshGeneration_ != generation_) {
            // An obstacle may have appeared under the agent: step off it, then walk around it.
            agent->Place(*backend_, kRecoverDistance);
            if (agent->hasPath_) agent->Repath(*backend_);
        } else if (!agent->onMesh_ || agent->transform()->position() != agent->lastWritten_) {
            agent->Place(*backend_, NavMesh::kQueryExtents.horizontal);
        }
        agent->stepStart_ = agent->position_;
    }
    if (deltaTime <= 0) return;
    for (NavMeshAgent* agent : agents) agent->PlanVelocity(*backend_, deltaTime);
    Avoid(agents);
    for (NavMeshAgent* agent : agents) agent->Integrate(*backend_, deltaTime);
    Separate(agents);
    for (NavMeshAgent* agent : agents) agent->Finish(deltaTime);
}

void NavigationModule::Avoid(std::vector<NavMeshAgent*>& agents) {
    for (NavMeshAgent* a : agents) {
        if (!a->onMesh_) continue;
        Vec2 steer;
        for (NavMeshAgent* b : agents) {
            if (b == a || !b->onMesh_) continue;
            int pa = a->ClampedPriority(), pb = b->ClampedPriority();
            if (pb > pa) continue;  // the less important one does the yielding
            float weight = pb < pa ? 1.0f : 0.5f;
            Vec2 toOther = Flat(b->position_ - a->position_);
            Vec2 relative = Flat(a->preferredVelocity_ - b->preferredVelocity_);
            float relative2 = relative.SqrMagnitude();
            if (relative2 < 1e-8f) continue;
            float combined = a->radius + b->radius + kAvoidMargin;
            float tca = Mathf::Clamp(Vec2::Dot(toOther, relative) / relative2, 0.0f, kAvoidHorizon);
            Vec2 closest = toOther - relative * tca;
            float miss = closest.Magnitude();
            if (miss >= combined) continue;
            Vec2 heading = relative.Normalized();
            Vec2 away = -closest;
            Vec2 side = away - heading * Vec2::Dot(away, heading);
            // Head-on: step to the right of the relative motion, so both sides of a pair differ.
            side = side.Magnitude() > 1e-4f ? side.Normalized() : Vec2{heading.y, -heading.x};
            // With a wall on that side, give way on the other.
            Vec3 probe = a->position_ + Vec3{side.x, 0, side.y} * combined;
            Vec3 other = a->position_ - Vec3{side.x, 0, side.y} * combined;
            if (!backend_->IsStraightWalkable(a->position_, probe, a->areaMask) &&
                backend_->IsStraightWalkable(a->position_, other, a->areaMask))
                side = -side;
            float urgency = (combined - miss) / combined * (1.0f - tca / kAvoidHorizon);
            steer += side * (a->speed * urgency * weight * kSidestepGain);
        }
        Vec3 desired = a->preferredVelocity_ + Vec3{steer.x, 0, steer.y};
        float flat = Flat(desired).Magnitude();
        if (a->speed > 0 && flat > a->speed) desired = desired * (a->speed / flat);
        a->desiredVelocity_ = desired;
    }
}

void NavigationModule::Separate(std::vector<NavMeshAgent*>& agents) {
    // Moves an agent along `direction` (x, z) by up to `amount`; returns how far it got.
    auto push = [this](NavMeshAgent* agent, Vec2 direction, float amount) {
        if (amount <= 0) return 0.0f;
        Vec3 from = agent->position_;
        Vec3 to = from + Vec3{direction.x, 0, direction.y} * amount;
        agent->position_ = backend_->MoveAlongSurface(from, to, agent->areaMask);
        return Vec2::Dot(Flat(agent->position_ - from), direction);
    };
    for (int pass = 0; pass < kSeparationPasses; ++pass) {
        for (size_t i = 0; i < agents.size(); ++i) {
            for (size_t j = i + 1; j < agents.size(); ++j) {
                NavMeshAgent* a = agents[i];
                NavMeshAgent* b = agents[j];
                if (!a->onMesh_ || !b->onMesh_) continue;
                Vec2 d = Flat(b->position_ - a->position_);
                float distance = d.Magnitude();
                float overlap = a->radius + b->radius - distance;
                if (overlap <= 1e-5f) continue;
                Vec2 n = distance > 1e-6f ? d / distance : Vec2{1, 0};
                int pa = a->ClampedPriority(), pb = b->ClampedPriority();
                // The less important agent moves first; what a wall stops goes to the other.
                if (pa > pb) {
                    float moved = push(a, -n, overlap);
                    push(b, n, overlap - moved);
                } else if (pa < pb) {
                    float moved = push(b, n, overlap);
                    push(a, -n, overlap - moved);
                } else {
                    float moved = push(b, n, overlap * 0.5f);
                    push(a, -n, overlap - moved);
                }
            }
        }
    }
}

}  // namespace engine

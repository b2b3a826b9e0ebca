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

namespace {

/// Agents on the walkable area by x, for finding the ones within reach of a point without
/// visiting all of them; answers come back in agent order, so sums add up in the same order.
class AgentsByX {
public:
    explicit AgentsByX(const std::vector<Vec3>& positions) {
        for (size_t i = 0; i < positions.size(); ++i) byX_.push_back({positions[i].x, i});
        std::sort(byX_.begin(), byX_.end());
    }
    /// Indices (ascending) of the agents whose x lies within `reach` of `x`.
    void Near(float x, float reach, std::vector<size_t>& out) const {
        out.clear();
        auto from = std::lower_bound(byX_.begin(), byX_.end(), std::pair<float, size_t>{x - reach, 0});
        for (auto it = from; it != byX_.end() && it->first <= x + reach; ++it) out.push_back(it->second);
        std::sort(out.begin(), out.end());
    }

private:
    std::vector<std::pair<float, size_t>> byX_;
};

}  // namespace

void NavigationModule::Avoid(std::vector<NavMeshAgent*>& agents) {
    // Beyond this distance along x no pair can come within its combined radius inside the horizon.
    float maxRadius = 0, maxSpeed = 0;
    for (NavMeshAgent* agent : agents) {
        maxRadius = std::max(maxRadius, agent->radius);
        maxSpeed = std::max(maxSpeed, Flat(agent->preferredVelocity_).Magnitude());
    }
    const float reach = (2 * maxRadius + kAvoidMargin + 2 * maxSpeed * kAvoidHorizon) * 1.001f + 1e-3f;
    std::vector<Vec3> positions(agents.size());
    for (size_t k = 0; k < agents.size(); ++k) positions[k] = agents[k]->position_;
    const AgentsByX byX(positions);
    std::vector<size_t> near;
    for (NavMeshAgent* a : agents) {
        if (!a->onMesh_) continue;
        Vec2 steer;
        byX.Near(a->position_.x, reach, near);
        for (size_t index : near) {
            NavMeshAgent* b = agents[index];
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
    float maxRadius = 0;
    for (NavMeshAgent* agent : agents) maxRadius = std::max(maxRadius, agent->radius);
    std::vector<size_t> near;
    for (int pass = 0; pass < kSeparationPasses; ++pass) {
        // Pairs are visited in the same order as over every pair, but only those that can overlap
        // when their turn comes: within both radii of the positions at the pass start, widened by
        // the most any agent has been pushed in this pass so far.
        std::vector<Vec3> start(agents.size());
        for (size_t k = 0; k < agents.size(); ++k) start[k] = agents[k]->position_;
        const AgentsByX byX(start);
        float pushedMost = 0;
        for (size_t i = 0; i < agents.size(); ++i) {
            float widenedBy = -1;
            size_t next = 0;  // position in `near` of the next pair partner
            size_t lastJ = i;
            for (;;) {
                if (pushedMost != widenedBy) {
                    // (Re)collect partners after the last one visited; the window only grows.
                    widenedBy = pushedMost;
                    const float reach = (2 * maxRadius + 2 * pushedMost) * 1.001f + 1e-3f;
                    byX.Near(start[i].x, reach, near);
                    next = static_cast<size_t>(std::upper_bound(near.begin(), near.end(), lastJ) - near.begin());
                }
                if (next >= near.size()) break;
                const size_t j = near[next++];
                lastJ = j;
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
                pushedMost = std::max({pushedMost, Flat(a->position_ - start[i]).Magnitude(),
                                       Flat(b->position_ - start[j]).Magnitude()});
            }
        }
    }
}

}  // namespace engine

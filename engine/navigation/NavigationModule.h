#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/navigation/NavMeshBackend.h"
#include "engine/core/Object.h"
#include "engine/core/RefList.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

/// The engine's navigation: knows the enabled surfaces, obstacles and agents, rebuilds the
/// path-finding geometry when they change and moves the agents in the animation stage.
class NavigationModule final : public EngineModule {
public:
    NavigationModule();
    ~NavigationModule() override;

    /// Replaces the path-finding implementation (the polygon one by default).
    void SetBackend(std::unique_ptr<NavMeshBackend> backend);
    /// The path-finding geometry, rebuilt first when a surface or obstacle changed.
    NavMeshBackend& Query();
    /// Counts rebuilds of the geometry.
    int generation() const { return generation_; }

    void AddSurface(NavMeshSurface* surface);
    void RemoveSurface(NavMeshSurface* surface);
    void AddObstacle(NavMeshObstacle* obstacle);
    void RemoveObstacle(NavMeshObstacle* obstacle);
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);

    /// Moves every agent one step: follow paths, steer around more important agents, move,
    /// then push overlapping agents apart (the less important one moves).
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

    /// How far an agent may be moved to get off a newly blocked spot (world units).
    static constexpr float kRecoverDistance = 5.0f;

private:
    void Refresh();
    std::vector<NavMeshAgent*> LiveAgents();
    void Avoid(std::vector<NavMeshAgent*>& agents);
    void Separate(std::vector<NavMeshAgent*>& agents);

    std::unique_ptr<NavMeshBackend> backend_;
    NavMeshSource built_;
    bool everBuilt_ = false;
    int generation_ = 0;
    RefList<NavMeshSurface> surfaces_;
    RefList<NavMeshObstacle> obstacles_;
    RefList<NavMeshAgent> agents_;
};

}  // namespace engine

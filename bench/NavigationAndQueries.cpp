// 200 agents walking the house floor, and 100 to 10,000 box colliders under ray queries, each
// next to a brute-force loop over the same data in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "platform/Log.h"

namespace {

using namespace engine;

// Measures agent movement and ray queries, pairing the engine's version with a plain loop of the
// same size. The engine benchmarks create objects in a live engine and then step or query it,
// while the plain ones keep bare vectors. Fixed seeds make the runs repeatable, and the ray pair
// depends on both sides drawing boxes first and origins second from the same seed. Results are
// reported per agent or per query, so they compare directly across sizes.
constexpr int kAgents = 200;
constexpr int kQueries = 100;

struct Floor {
    Floor() {
        platform::Log::SetEchoToStderr(false);
        auto* surface = GameObject::Create("Floor")->AddComponent<NavMeshSurface>();
        // The floor is 80 by 10, centred on the origin.
        surface->AddPolygon({{{-40, -5}, {40, -5}, {40, 5}, {-40, 5}}, 0, {}});
        for (float x : {-20.0f, 0.0f, 20.0f}) {
            GameObject* block = GameObject::Create("Furniture");
            // Each block takes 3 of the floor's 10 units of depth, so walks along the house meet
            // obstacles.
            block->transform()->SetPosition({x, 0, 0});
            block->AddComponent<NavMeshObstacle>()->size = {3, 1, 3};
        }
    }
    // Members are built before the constructor body runs, so the engine exists by the time the
    // body creates objects.
    Engine engine;
};

Vec3 RandomSpot(std::mt19937& rng) {
    // Stays 2 units inside the ends and half a unit inside the long sides.
    std::uniform_real_distribution<float> x(-38, 38), z(-4.5f, 4.5f);
    return {x(rng), 0, z(rng)};
}

void BM_NavigationAgents(benchmark::State& state) {
    Floor floor;
    std::mt19937 rng(7);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* o = GameObject::Create("Pet");
        o->transform()->SetPosition(RandomSpot(rng));
        // Priorities run from 0 to 99, each shared by two agents, such as 5 and 105.
        agents.push_back(o->AddComponent<NavMeshAgent>(NavMeshAgentDef{.avoidancePriority = i % 100}));
    }
    for (auto* a : agents) a->SetDestination(RandomSpot(rng));
    for (auto _ : state) {
        floor.engine.Step(1 / 60.f);
        // Agents that have no path get a new target off the clock, so the crowd keeps walking
        // however long the run lasts.
        state.PauseTiming();
        for (auto* a : agents)
            if (!a->hasPath()) a->SetDestination(RandomSpot(rng));
        state.ResumeTiming();
    }
    // Rate plus invert gives seconds per agent step: 600 frames of 200 agents in 0.03 s is 0.03 /
    // 120,000, or 250 ns.
    state.counters["ns_per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * kAgents,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavigationAgents)->Unit(benchmark::kMicrosecond);

// Straight-line walkers with pairwise separation: what an agent costs without a walkable area.
void BM_BruteForceWalkers(benchmark::State& state) {
    std::mt19937 rng(7);
    std::vector<Vec3> position(kAgents), target(kAgents);
    for (int i = 0; i < kAgents; ++i) {
        position[i] = RandomSpot(rng);
        target[i] = RandomSpot(rng);
    }
    // 3.5 units a second, about 0.058 a frame.
    const float step = 3.5f / 60.f;
    for (auto _ : state) {
        for (int i = 0; i < kAgents; ++i) {
            Vec3 next = Vec3::MoveTowards(position[i], target[i], step);
            for (int j = 0; j < kAgents; ++j) {
                if (j == i) continue;
                Vec3 d = next - position[j];
                float m = d.Magnitude();
                // Pushes the walker away by half the overlap: at distance 0.6 it moves 0.2. The
                // lower bound avoids dividing by a length near zero.
                if (m < 1.0f && m > 1e-4f) next += d / m * (1.0f - m) * 0.5f;
            }
            // Written in place, so later walkers in the same frame see this one's new position.
            position[i] = next;
            // A new target on arrival keeps the walker moving.
            if (Vec3::Distance(position[i], target[i]) < 0.1f) target[i] = RandomSpot(rng);
        }
        benchmark::DoNotOptimize(position.data());
    }
    state.counters["ns_per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * kAgents,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BruteForceWalkers)->Unit(benchmark::kMicrosecond);

// Axis-aligned box held as its two opposite corners, with min below max on each axis.
struct Box {
    Vec3 min, max;
};

// `count` boxes in the same 100 x 10 x 20 field, so more boxes stand closer together.
std::vector<Box> MakeBoxes(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> x(-50, 50), y(-5, 5), z(0, 20), s(0.2f, 2.0f);
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        // Braced initialisers evaluate left to right, which fixes the order of the random draws.
        Vec3 c{x(rng), y(rng), z(rng)};
        // Half extents: an edge of 2 gives 1, so a centre at z 5 spans 4 to 6.
        Vec3 h{s(rng) / 2, s(rng) / 2, s(rng) / 2};
        boxes.push_back({c - h, c + h});
    }
    return boxes;
}

// Time per query, and the share of rays that hit something (the same on both sides).
void QueryCounters(benchmark::State& state, int hits) {
    double queries = static_cast<double>(state.iterations()) * kQueries;
    state.counters["ns_per_query"] = benchmark::Counter(queries, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Hits add up over all iterations, so they are divided by all queries: 320 hits in 10
    // iterations of 100 rays is 0.32.
    state.counters["hit_share"] = hits / queries;
}

std::vector<Vec3> MakeRayOrigins(std::mt19937& rng) {
    std::uniform_real_distribution<float> x(-50, 50), y(-5, 5);
    std::vector<Vec3> origins;
    // Boxes reach down to z -1 at the lowest, so rays starting at -20 begin in front of them all.
    for (int i = 0; i < kQueries; ++i) origins.push_back({x(rng), y(rng), -20});
    return origins;
}

void BM_PhysicsRaycasts(benchmark::State& state) {
    platform::Log::SetEchoToStderr(false);
    Engine engine;
    std::mt19937 rng(11);
    for (const Box& b : MakeBoxes(rng, static_cast<int>(state.range(0)))) {
        GameObject* o = GameObject::Create("Item");
        o->transform()->SetPosition((b.min + b.max) * 0.5f);
        o->AddComponent<BoxCollider>()->SetSize(b.max - b.min);
    }
    // Must follow the boxes, as in the brute-force version; another draw order would give the two
    // sides different rays.
    std::vector<Vec3> origins = MakeRayOrigins(rng);
    engine.Step(1 / 60.f);
    int hits = 0;
    for (auto _ : state) {
        for (Vec3 origin : origins) {
            RaycastHit hit;
            // A length of 50 carries the ray from z -20 to 30, past the furthest box at 21.
            hits += Physics::Raycast(origin, {0, 0, 1}, hit, 50) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    QueryCounters(state, hits);
}
BENCHMARK(BM_PhysicsRaycasts)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same rays tested against every box with a slab test, keeping the nearest.
void BM_BruteForceRaycasts(benchmark::State& state) {
    std::mt19937 rng(11);
    std::vector<Box> boxes = MakeBoxes(rng, static_cast<int>(state.range(0)));
    std::vector<Vec3> origins = MakeRayOrigins(rng);
    int hits = 0;
    for (auto _ : state) {
        for (Vec3 o : origins) {
            // Starts at the same 50 limit as the engine's rays, so anything further is no hit.
            float best = 50;
            bool any = false;
            for (const Box& b : boxes) {
                // The rays run straight along z, so the slab test shrinks to whether the origin
                // lies within the box in x and y.
                if (o.x < b.min.x || o.x > b.max.x || o.y < b.min.y || o.y > b.max.y) continue;
                // Distance to the near face: a box starting at z 4 is met after 24.
                float t = b.min.z - o.z;
                if (t >= 0 && t < best) {
                    best = t;
                    any = true;
                }
            }
            // Counts one hit per ray, however many boxes it passes through, matching the single
            // result of the engine's query.
            hits += any ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    QueryCounters(state, hits);
}
BENCHMARK(BM_BruteForceRaycasts)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

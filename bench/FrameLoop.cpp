// One frame over 1,000 behaviours with an empty Update and 1,000 routines waiting a frame,
// next to a plain loop of virtual calls over the same objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "platform/Log.h"

namespace {

constexpr int kObjects = 1000;

class Empty : public engine::Behaviour {
public:
    void Update() override { benchmark::ClobberMemory(); }
};

engine::Routine WaitForever() {
    for (;;) co_await engine::NextFrame{};
}

void BM_EngineFrame(benchmark::State& state) {
    platform::Log::SetEchoToStderr(false);
    engine::Engine engine;
    for (int i = 0; i < kObjects; ++i) {
        auto* b = engine::GameObject::Create("b")->AddComponent<Empty>();
        b->StartRoutine(WaitForever());
    }
    engine.Step(1 / 60.f);
    for (auto _ : state) engine.Step(1 / 60.f);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    platform::Log::SetEchoToStderr(false);
    engine::Engine engine;
    std::vector<engine::Behaviour*> objects;
    for (int i = 0; i < kObjects; ++i) objects.push_back(engine::GameObject::Create("b")->AddComponent<Empty>());
    for (auto _ : state)
        for (engine::Behaviour* b : objects) b->Update();
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

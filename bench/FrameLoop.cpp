// The frame loop's two per-object costs, each next to a plain loop doing the same work:
// Update dispatch over 1,000 behaviours against a virtual call over the same objects, and
// 1,000 routines waiting a frame against 1,000 bare C++ coroutines (a promise of their own,
// suspend_always waits) resumed through their handles.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/Log.h"

namespace {

constexpr int kObjects = 1000;

class Empty : public engine::Behaviour {
public:
    void Update() override { benchmark::ClobberMemory(); }
};

// A behaviour with no per-frame hook, so the routine side measures routines only.
class Idle : public engine::Behaviour {};

void PerObject(benchmark::State& state, const char* name) {
    state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineUpdate(benchmark::State& state) {
    platform::Log::SetEchoToStderr(false);
    engine::Engine engine;
    for (int i = 0; i < kObjects; ++i) engine::GameObject::Create("b")->AddComponent<Empty>();
    engine.Step(1 / 60.f);
    for (auto _ : state) engine.Step(1 / 60.f);
    PerObject(state, "ns_per_behaviour");
}
BENCHMARK(BM_EngineUpdate)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualUpdate(benchmark::State& state) {
    platform::Log::SetEchoToStderr(false);
    engine::Engine engine;
    std::vector<engine::Behaviour*> objects;
    for (int i = 0; i < kObjects; ++i) objects.push_back(engine::GameObject::Create("b")->AddComponent<Empty>());
    for (auto _ : state)
        for (engine::Behaviour* b : objects) b->Update();
    PerObject(state, "ns_per_behaviour");
}
BENCHMARK(BM_PlainVirtualUpdate)->Unit(benchmark::kMicrosecond);

engine::Routine WaitForever() {
    for (;;) {
        benchmark::ClobberMemory();
        co_await engine::NextFrame{};
    }
}

void BM_EngineRoutines(benchmark::State& state) {
    platform::Log::SetEchoToStderr(false);
    engine::Engine engine;
    for (int i = 0; i < kObjects; ++i)
        engine::GameObject::Create("r")->AddComponent<Idle>()->StartRoutine(WaitForever());
    engine.Step(1 / 60.f);
    for (auto _ : state) engine.Step(1 / 60.f);
    PerObject(state, "ns_per_routine");
}
BENCHMARK(BM_EngineRoutines)->Unit(benchmark::kMicrosecond);

// A coroutine with nothing of the engine in it: a promise of its own and bare suspensions.
struct BareRoutine {
    struct promise_type {
        BareRoutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

BareRoutine BareWaitForever() {
    for (;;) {
        benchmark::ClobberMemory();
        co_await std::suspend_always{};
    }
}

// The same work without the engine: 1,000 coroutines each waiting a frame, resumed once per
// frame through their handles.
void BM_PlainRoutineResume(benchmark::State& state) {
    std::vector<std::coroutine_handle<>> handles;
    for (int i = 0; i < kObjects; ++i) {
        handles.push_back(BareWaitForever().handle);
        handles.back().resume();  // runs to its first wait, as StartRoutine does
    }
    for (auto _ : state)
        for (std::coroutine_handle<> h : handles) h.resume();
    for (std::coroutine_handle<> h : handles) h.destroy();
    PerObject(state, "ns_per_routine");
}
BENCHMARK(BM_PlainRoutineResume)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

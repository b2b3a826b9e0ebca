// The jumper's level generator and frame. BM_GenerateLevel builds the longest level (after 100
// wins, 145 rows) across the width of a wide view; BM_JumperFrame ticks one frame of that level
// with every platform and item live, against BM_PlainPlatformLoop, a plain loop doing the same
// per-platform and per-item timer work over the same platforms. The ratio is printed last.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "minigames/jumper/JumperWorld.h"
#include "bench/RatioReporter.h"
#include "platform/Log.h"

namespace {

using namespace JumperV3;

constexpr int kCompleted = 100;
constexpr float kHalfWidth = 40;

class NullHost : public IJumperHost {
public:
    void EndGame(bool) override {}
    void AddReceivedAward(const std::string&, int) override {}
    int GetBoosterAmount(Booster) override { return 0; }
    void ChangeBoosterAmount(Booster, int) override {}
    void AddBoosterProgress(float) override {}
    void FlyToHud(HudTarget, const std::string&, engine::Vec3, std::function<void()> onArrive) override {
        if (onArrive) onArrive();
    }
};

struct Level {
    NullHost host;
    std::unique_ptr<JumperWorld> world = std::make_unique<JumperWorld>(host);
    explicit Level(std::uint64_t seed) {
        world->UseDefaultCatalogues();
        world->Init(kCompleted, seed);
        const float top = static_cast<float>(world->currentLevelHeight * ROW_HEIGHT + 3);
        // The view sees the whole level, so every platform is live and none is released.
        world->cameraFollows = false;
        world->cameraPos = {0, top / 2};
        world->cameraHalfWidth = kHalfWidth;
        world->cameraHalfHeight = top / 2 + 3;
        world->levelGenerator.GeneratePlatforms();
    }
};

void QuietLog() { platform::Log::SetEchoToStderr(false); }

void BM_GenerateLevel(benchmark::State& state) {
    QuietLog();
    std::uint64_t seed = 1;
    std::size_t tiles = 0;
    for (auto _ : state) {
        Level level(seed++);
        tiles = level.world->levelGenerator.Tiles().size();
        benchmark::DoNotOptimize(tiles);
    }
    state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_GenerateLevel)->Unit(benchmark::kMillisecond);

Level& FrameLevel() {
    static Level level(7);
    static bool ready = false;
    if (!ready) {
        // Passes stop: the frame is the live platforms' and items' steps, the creature's and the boosters'.
        level.world->levelGenerator.SetGeneration(false);
        ready = true;
    }
    return level;
}

int LivePlatforms(const JumperWorld& world) {
    int live = 0;
    for (const BasePlatform* p : world.levelGenerator.AllPlatforms()) live += p->poolState == ObjectState::Active;
    return live;
}

void BM_JumperFrame(benchmark::State& state) {
    QuietLog();
    JumperWorld& world = *FrameLevel().world;
    for (auto _ : state) world.Tick(1.0f / 60);
    state.counters["platforms"] = LivePlatforms(world);
    state.counters["items"] = static_cast<double>(world.levelGenerator.AllItems().size());
}
BENCHMARK(BM_JumperFrame)->Unit(benchmark::kMicrosecond);

// The same steps written as plain structs: on/off timers, break timers, item flights.
struct PlainPlatform {
    PlatformType type;
    float interval = 2, timerLeft = 2, timer = 0, respawnLeft = -1;
    bool isOn = true, startBreak = false, active = true;
    int spriteIndex = 0;
};
struct PlainItem {
    bool flying = false, active = true;
    float shrink = -1, flight = 0;
    engine::Vec3 position, from;
};

void BM_PlainPlatformLoop(benchmark::State& state) {
    QuietLog();
    JumperWorld& world = *FrameLevel().world;
    std::vector<PlainPlatform> platforms;
    for (const BasePlatform* p : world.levelGenerator.AllPlatforms())
        if (p->poolState == ObjectState::Active) platforms.push_back({p->type()});
    std::vector<PlainItem> items(world.levelGenerator.AllItems().size());
    const float dt = 1.0f / 60;
    const bool running = true;
    for (auto _ : state) {
        for (PlainPlatform& p : platforms) {
            switch (p.type) {
                case PlatformType::OnOff:
                    if (!p.active) break;
                    p.timerLeft -= dt;
                    if (p.timerLeft > 0) break;
                    if (running) p.isOn = !p.isOn, p.spriteIndex = p.isOn ? 0 : 1;
                    p.timerLeft += p.interval;
                    break;
                case PlatformType::Collapsing:
                case PlatformType::CollapsingFast:
                    if (p.respawnLeft >= 0) p.respawnLeft -= dt;
                    if (!p.startBreak || p.timer >= 1 || !running) break;
                    p.timer += dt;
                    p.spriteIndex = static_cast<int>(p.timer * 3);
                    break;
                default: break;
            }
        }
        for (PlainItem& item : items) {
            if (!item.active) continue;
            if (item.shrink >= 0) item.shrink += dt;
            if (!item.flying) continue;
            item.flight += dt;
            item.position = item.from;
        }
        benchmark::DoNotOptimize(platforms.data());
        benchmark::DoNotOptimize(items.data());
        benchmark::ClobberMemory();
    }
    state.counters["platforms"] = static_cast<double>(platforms.size());
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_PlainPlatformLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::RatioReporter reporter("BM_JumperFrame", "BM_PlainPlatformLoop", "jumper frame", "plain platform loop", 2);
    return benchsupport::RunWithRatio(argc, argv, reporter);
}

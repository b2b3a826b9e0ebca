// The race's frame. BM_RaceFrame ticks one frame of a course with every runner and platform live
// (three lanes of rafts across a wide view, the player and two rivals on them, their routines
// running), against BM_PlainRaceLoop, a plain loop doing the same per-platform drift, finish
// test and lane-neighbour contact test and the same per-runner steps over the same data. The
// ratio is printed last.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "minigames/racing/RacingWorld.h"
#include "bench/RatioReporter.h"
#include "platform/Log.h"

namespace {

using namespace PetsRacing;

constexpr int kPerLane = 40;

class NullHost : public IRacingHost {
public:
    void ChangeCurrency(const std::string&, int) override {}
    void SaveLevel(int) override {}
};

LevelData BenchLevel() {
    LevelData level;
    level.levelLength = 1e6f;
    level.platformPrefabs = {{"racing/raft_medium", 6, 1.2f, 5.6f, 0, 100}};
    level.Validate();
    return level;
}

struct Course {
    NullHost host;
    std::unique_ptr<RacingWorld> world = std::make_unique<RacingWorld>(host, 7);
    Course() {
        RacingWorld& w = *world;
        w.startingLevelData = {BenchLevel()};
        w.SetCurrentLevel(0);
        // The view sees every raft, so none is cleaned up; no spawn pass comes.
        w.cameraHalfWidth = kPerLane * 10;
        w.cameraPos = {kPerLane * 5.0f, 0};
        w.cameraMinCentreX = w.cameraPos.x;
        w.startLine.cameraActive = true;
        w.pressedStartTap = true;
        w.gameStarted = true;
        w.nextSpawnTime = 1e9f;
        for (int lane = 0; lane < 3; ++lane)
            for (int i = 0; i < kPerLane; ++i)
                w.SpawnPlatformAt(0, lane, 2, static_cast<float>(i) * 10 + static_cast<float>(lane), false);
        w.player = std::make_unique<PlayerFluffin>(w);
        w.player->AttachToPlatform(w.GetPlatformsInLane(1)[3], {0, 0}, true, JumpDirection::DOWN);
        for (int lane : {0, 2}) {
            auto rival = std::make_unique<EnemyFluffin>(w);
            rival->AttachToPlatform(w.GetPlatformsInLane(lane)[3], {0, 0}, true, JumpDirection::DOWN);
            rival->decisionRoutines = {1};
            rival->catchUpRoutines = {5};
            w.enemies.push_back(std::move(rival));
        }
        w.enemiesCount = 2;
    }
};

void QuietLog() { platform::Log::SetEchoToStderr(false); }

Course& FrameCourse() {
    static Course course;
    return course;
}

void BM_RaceFrame(benchmark::State& state) {
    QuietLog();
    RacingWorld& world = *FrameCourse().world;
    for (auto _ : state) world.Tick(1.0f / 60);
    state.counters["platforms"] = static_cast<double>(world.spawnedPlatforms.size());
    state.counters["runners"] = static_cast<double>(world.Runners().size());
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

// The same steps written as plain structs, the rafts kept per lane in x order.
struct PlainRaft {
    float x, y, speed, half, walk;
    bool finished = false;
};
struct PlainRunner {
    PlainRaft* raft;
    float localX, endX, progression = 0;
    bool atTheEnd = false;
};

void BM_PlainRaceLoop(benchmark::State& state) {
    QuietLog();
    RacingWorld& world = *FrameCourse().world;
    std::vector<std::vector<PlainRaft>> lanes(3);
    for (int lane = 0; lane < 3; ++lane)
        for (Platform* p : world.GetPlatformsInLane(lane))
            lanes[static_cast<std::size_t>(lane)].push_back({p->position.x, p->position.y, p->moveSpeed, p->GetExtents(), p->prefab.walkableWidth});
    std::vector<PlainRunner> runners;
    for (int lane = 0; lane < 3; ++lane) runners.push_back({&lanes[static_cast<std::size_t>(lane)][3], 0, 1, 0});
    const float dt = 1.0f / 60, length = world.levelLength;
    int touching = 0;
    for (auto _ : state) {
        for (auto& lane : lanes)
            for (PlainRaft& r : lane) {
                r.x += dt * r.speed;
                if (!r.finished && length <= r.x + r.walk) r.finished = true;
            }
        for (PlainRunner& runner : runners) {
            if (!runner.atTheEnd) {
                runner.localX = std::min(runner.endX, runner.localX + dt * 2);
                runner.atTheEnd = runner.localX >= runner.endX;
            }
            runner.progression = std::max(0.0f, runner.raft->x + runner.localX);
        }
        for (auto& lane : lanes)
            for (std::size_t i = 0; i + 1 < lane.size(); ++i)
                touching += lane[i].x + lane[i].half > lane[i + 1].x - lane[i + 1].half;
        benchmark::DoNotOptimize(lanes.data());
        benchmark::DoNotOptimize(runners.data());
        benchmark::DoNotOptimize(touching);
        benchmark::ClobberMemory();
    }
    state.counters["platforms"] = static_cast<double>(lanes[0].size() * 3);
    state.counters["runners"] = static_cast<double>(runners.size());
}
BENCHMARK(BM_PlainRaceLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::RatioReporter reporter("BM_RaceFrame", "BM_PlainRaceLoop", "race frame", "plain race loop", 2);
    return benchsupport::RunWithRatio(argc, argv, reporter);
}

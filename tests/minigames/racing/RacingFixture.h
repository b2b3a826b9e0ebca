#pragma once
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "minigames/racing/RacingWorld.h"

namespace racingtest {

/// Records what the course asks of its scene.
class FakeHost : public PetsRacing::IRacingHost {
public:
    std::map<std::string, int> paid;
    std::vector<int> saved;
    std::vector<std::string> lines;
    int loseWindows = 0, winWindows = 0;
    void ChangeCurrency(const std::string& currency, int amount) override { paid[currency] += amount; }
    void SaveLevel(int level) override { saved.push_back(level); }
    void OpenLoseWindow() override { ++loseWindows; }
    void OpenWinWindow() override { ++winWindows; }
    void Log(const std::string& line) override { lines.push_back(line); }
    bool Has(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
};

inline PetsRacing::LevelData Level(float length) {
    PetsRacing::LevelData level;
    level.levelLength = length;
    level.platformPrefabs = {{"racing/raft_short", 4.5f, 1.2f, 4.1f, 0, 30},
                             {"racing/raft_medium", 6, 1.2f, 5.6f, 0, 50},
                             {"racing/raft_long", 8, 1.2f, 7.6f, 0, 20}};
    level.Validate();
    return level;
}

/// A course of three lanes with two designed levels and one repeating one, and the podium's
/// rewards; nothing placed yet.
class RacingTest : public ::testing::Test {
protected:
    FakeHost host;
    PetsRacing::RacingWorld world{host, 7};

    void SetUp() override {
        world.startingLevelData = {Level(120), Level(160)};
        world.repeatingLevelData = {Level(200)};
        world.podium.winCurrencies = {{{"star", 3}, {"bolt", 1}}, {{"star", 2}}, {{"star", 1}}};
        world.SetCurrentLevel(0);
    }

    /// A platform placed by hand (no space test).
    PetsRacing::Platform* Place(int lane, float x, float speed, int prefab = 1) {
        auto p = std::make_shared<PetsRacing::Platform>(world, world.GetCurrentLevelData().platformPrefabs[static_cast<std::size_t>(prefab)],
                                                        world.nextPlatformId++);
        p->position = {x, world.LaneY(lane), 0};
        p->lane = lane;
        p->SetSpeed(speed, false);
        p->isMoving = true;
        world.spawnedPlatforms.push_back(p);
        return p.get();
    }

    /// Steps the course `seconds` long in frames of 1/60 s.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.Tick(1.0f / 60);
    }
};

}  // namespace racingtest

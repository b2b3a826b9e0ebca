/*
 * Lets jumper tests run the playfield without a scene or a UI: a fake host takes the place of the
 * game around it, and a fixture drives the world with fixed ticks. Start must come first, since it
 * fills the catalogues, initialises the level and makes the first platforms.
 */
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "minigames/jumper/JumperWorld.h"

namespace jumpertest {

/// A host that records what the playfield asks of it; HUD fly-ins arrive at once.
class FakeHost : public JumperV3::IJumperHost {
public:
    std::vector<std::string> calls;
    std::map<std::string, int> balances;
    // Indexed by the numeric value of Booster.
    int stock[2] = {0, 0};
    float ring = 0;
    bool adShowing = false;
    bool holdFlyIns = false;
    // Arrivals kept back while holdFlyIns is set; a test has to call them itself for their effects
    // to happen.
    std::vector<std::function<void()>> heldFlyIns;

    void EndGame(bool win) override { calls.push_back(win ? "EndGame(true)" : "EndGame(false)"); }
    void AddReceivedAward(const std::string& currency, int amount) override {
        balances[currency] += amount;
        calls.push_back("award " + currency + "," + std::to_string(amount));
    }
    int GetBoosterAmount(JumperV3::Booster booster) override { return stock[static_cast<int>(booster)]; }
    void ChangeBoosterAmount(JumperV3::Booster booster, int amount) override { stock[static_cast<int>(booster)] += amount; }
    void AddBoosterProgress(float value) override { ring += value; }
    void FlyToHud(JumperV3::HudTarget, const std::string&, engine::Vec3, std::function<void()> onArrive) override {
        if (holdFlyIns) heldFlyIns.push_back(std::move(onArrive));
        else onArrive();
    }
    bool IsAdShowing() const override { return adShowing; }
};

/// A playfield with the default catalogues, ticked at 60 frames a second.
class JumperTest : public ::testing::Test {
protected:
    FakeHost host;
    // The world is built on the host, so host must stay declared above it.
    JumperV3::JumperWorld world{host};

    void Start(int completedLevels, std::uint64_t seed = 7) {
        world.UseDefaultCatalogues();
        world.Init(completedLevels, seed);
        world.levelGenerator.GeneratePlatforms();
    }
    void Step(float seconds) {
        // The half rounds to the nearest whole frame, so 0.7 seconds gives 42 ticks even if the
        // product falls just short.
        for (int frames = static_cast<int>(seconds * 60 + 0.5f); frames > 0; --frames) world.Tick(1.0f / 60);
    }
    /// Ticks until the player stands again (or the time runs out).
    void StepUntilStill(float maxSeconds = 6) {
        // Running out of time is not reported, so callers check the player's state afterwards. The
        // default allows 360 ticks.
        for (int frames = static_cast<int>(maxSeconds * 60); frames > 0 && world.player.InTheAir(); --frames)
            world.Tick(1.0f / 60);
    }
    JumperV3::GridTile* Tile(int x, int y) { return world.levelGenerator.GetTile({x, y}); }
};

}  // namespace jumpertest

#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/LogCapture.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"

namespace testsupport {

/// A fresh world for one test: its own engine, a fixed wall clock, a scripted random source,
/// an empty temporary data folder (also the preference store's), and log capture.
class EngineTest : public ::testing::Test {
protected:
    /// 60 frames a second, the frame length the game is tuned for.
    static constexpr float kFrame = 1.0f / 60.0f;

    EngineTest();
    ~EngineTest() override;

    /// Runs `frames` frames of `dt` seconds each.
    void StepFrames(int frames, float dt = kFrame);
    /// Runs frames of `dt` until at least `seconds` of unscaled time have passed; returns the frames run.
    int StepSeconds(double seconds, float dt = kFrame);
    /// Steps until `done()` or `maxFrames`; returns whether it became true.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 6000, float dt = kFrame);

    /// The wall clock starts at 2026-01-15 10:00:00 UTC, local zone UTC.
    std::shared_ptr<engine::FakeWallClock> clock;
    std::shared_ptr<engine::ScriptedRandom> random;
    std::filesystem::path dataDir;
    LogCapture log;
    std::unique_ptr<engine::Engine> engine;
};

/// Makes a new empty temporary folder; the caller removes it.
std::filesystem::path MakeTempFolder(const std::string& prefix = "fluffins-test");

}  // namespace testsupport

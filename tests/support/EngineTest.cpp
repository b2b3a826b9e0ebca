/*
 * Gives each test its own engine with process-wide services swapped for controlled ones, and steps
 * that engine frame by frame. The constructor installs the data folder, clock and random source
 * before it builds the engine; the destructor takes the engine down first and only then resets
 * what it may have used.
 */
#include "tests/support/EngineTest.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Event.h"
#include "engine/core/Resources.h"
#include "engine/core/Service.h"
#include "platform/tasks/BackgroundTimer.h"
#include "platform/DataFolder.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "platform/tasks/MainThreadQueue.h"
#include "platform/PreferenceStore.h"
#include "platform/SystemInfo.h"

namespace testsupport {

std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X characters inside this buffer, so afterwards `pattern` holds the real
    // folder path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("could not make a temporary folder");
    return pattern;
}

EngineTest::EngineTest() {
    dataDir = MakeTempFolder();
    platform::DataFolder::SetPath(dataDir);
    platform::PreferenceStore::Init(dataDir);
    clock = std::make_shared<engine::FakeWallClock>(1768471200.0);
    engine::WallClock::SetCurrent(clock);
    random = std::make_shared<engine::ScriptedRandom>();
    engine::Random::SetCurrent(random);
    if (const char* source = std::getenv("FLUFFINS_SOURCE_DIR"))
        engine::Resources::SetContentRoot(std::string(source) + "/content");
    platform::Log::SetEchoToStderr(false);
    engine = std::make_unique<engine::Engine>();
}

EngineTest::~EngineTest() {
    // The engine goes while the fake clock, random source and preference store are still
    // installed.
    engine.reset();
    engine::EventRegistry::ClearAll();
    engine::ServiceRegistry::ResetAll();
    engine::Resources::Clear();
    // The platform's statics sit below the engine's registry, so they are reset here by hand.
    platform::BackgroundTimer::Reset();
    platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Threaded);
    platform::SystemInfo::Reset();
    platform::MainThreadQueue::Clear();
    platform::PreferenceStore::Reset();
    engine::WallClock::SetCurrent(nullptr);
    engine::Random::SetCurrent(nullptr);
    platform::Log::SetEchoToStderr(true);
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}

void EngineTest::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine->Step(dt);
}

int EngineTest::StepSeconds(double seconds, float dt) {
    double start = engine->time().unscaledTime;
    int frames = 0;
    // The small tolerance keeps rounding in the summed time from costing an extra frame. Zero
    // seconds runs none.
    while (engine->time().unscaledTime - start + 1e-9 < seconds) {
        engine->Step(dt);
        ++frames;
    }
    return frames;
}

bool EngineTest::StepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine->Step(dt);
    }
    // Checks once more so that a condition met by the very last frame still counts.
    return done();
}

}  // namespace testsupport

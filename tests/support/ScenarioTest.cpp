/*
 * Plays scenario files through a ScenarioSession and compares or rewrites their expected logs. The
 * constructor and destructor set up and clear the static scene list around each test, and
 * LaunchAgain replaces the engine while keeping the save.
 */
#include "tests/support/ScenarioTest.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/SceneListSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "foundation/save/SavedData.h"
#include "platform/PreferenceStore.h"
#include "platform/tasks/MainThreadQueue.h"
#include "foundation/scene/JumperDropTracker.h"
#include "foundation/scene/SceneTransitionManager.h"

namespace testsupport {
namespace {

std::string ScenarioFolder() {
    // The environment variable takes precedence over the path compiled in; an empty value counts
    // as unset.
    const char* source = std::getenv("FLUFFINS_SOURCE_DIR");
    return std::string(source && *source ? source : FLUFFINS_SOURCE_DIR) + "/tests/scenarios/";
}

bool ReadFile(const std::string& path, std::string& text) {
    // Binary mode keeps line endings as they are, which the exact comparison relies on.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

}  // namespace

ScenarioTest::ScenarioTest() {
    engine::SceneList::Clear();
    RegisterProgramScenes();
}

ScenarioTest::~ScenarioTest() {
    SceneTransitionManager::SetAdMediation(std::nullopt);
    engine::SceneList::Clear();
}

void ScenarioTest::LaunchAgain() {
    SavedData::Save();
    // The save must have reached the store before the state in memory is reset, or the new launch
    // would read old data.
    ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
    engine.reset();
    engine::EventRegistry::ClearAll();
    platform::MainThreadQueue::Clear();
    SavedData::ResetForTests();
    platform::PreferenceStore::Init(dataDir);
    SavedData::Init();
    // Created last, so that the new engine starts with cleared events and the save already loaded.
    engine = std::make_unique<engine::Engine>();
}

void ScenarioTest::ExpectScenario(const std::string& name, const std::function<void(ScenarioSession&)>& setUp) {
    const std::string folder = ScenarioFolder();
    std::string script;
    ASSERT_TRUE(ReadFile(folder + name + ".scenario", script)) << "no scenario " << folder << name << ".scenario";
    std::string actual;
    {
        ScenarioSession session;
        if (setUp) setUp(session);
        bool ran = session.Run(script);
        actual = session.Text();
        ASSERT_TRUE(ran) << session.error() << "\n--- log ---\n" << actual;
    }
    const std::string expectedPath = folder + name + ".expected";
    // Checked before the expected file is read, so a new scenario can have its first log written.
    // Values other than "1" leave the comparison on.
    if (const char* update = std::getenv("FLUFFINS_UPDATE_SCENARIOS"); update && std::string(update) == "1") {
        std::ofstream(expectedPath, std::ios::binary) << actual;
        GTEST_SKIP() << "wrote " << expectedPath;
    }
    std::string expected;
    ASSERT_TRUE(ReadFile(expectedPath, expected)) << "no expected log " << expectedPath << "\n--- actual ---\n" << actual;
    EXPECT_EQ(actual, expected) << "scenario \"" << name << "\" logged something else than " << expectedPath
                                << "\n--- expected ---\n" << expected << "--- actual ---\n" << actual
                                << "(run with FLUFFINS_UPDATE_SCENARIOS=1 to accept the new log)";
}

}  // namespace testsupport

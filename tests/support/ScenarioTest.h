#pragma once
#include <functional>
#include <string>

#include "tests/support/KitTest.h"
#include "tests/support/ScenarioSession.h"

namespace testsupport {

/// Runs a committed scenario (tests/scenarios/<name>.scenario) through the program's real scenes
/// on a fresh install and compares its event log with tests/scenarios/<name>.expected, printing
/// both on a difference. With FLUFFINS_UPDATE_SCENARIOS=1 in the environment the expected log is
/// written instead (then review the change before committing it).
class ScenarioTest : public KitTest {
protected:
    ScenarioTest();
    ~ScenarioTest() override;

    /// Runs the scenario and checks its log; `setUp` may hook the session first (a player
    /// that acts by touches every frame).
    void ExpectScenario(const std::string& name, const std::function<void(ScenarioSession&)>& setUp = {});
    /// The save is written and the program starts again over it, with a new engine, as on the
    /// player's next launch (a returning player's save written by the test).
    void LaunchAgain();
};

}  // namespace testsupport

/*
 * Both tests only name a scenario; the shared fixture's ExpectScenario runs it and reports any
 * mismatch.
 */
#include <gtest/gtest.h>

#include "tests/support/ScenarioTest.h"

namespace {

using Scenario = testsupport::ScenarioTest;

TEST_F(Scenario, FreshInstallStartsThroughTheLoaderToTheStartScreen) { ExpectScenario("fresh_install"); }

TEST_F(Scenario, FirstPlayGoesFromTheStartScreenToAFedCatReadyToGrow) { ExpectScenario("first_play"); }

}  // namespace

/*
 * Builds scene foundations from layouts and checks the frame rate tracker that results, reached
 * through the static SceneFPSTracker::instance. One test uses the authored start screen layout,
 * the other short layouts written in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/EngineTest.h"
#include "engine/core/Resources.h"
#include "foundation/scene/SceneFoundation.h"
#include "foundation/scene/SceneLayout.h"
#include "kit/analytics/SceneFPSTracker.h"

namespace {

using Plumora::SceneFPSTracker;

class SceneFoundationTest : public testsupport::EngineTest {};

TEST_F(SceneFoundationTest, TheStartScreenMeasuresItsFrameRateUnderItsOwnName) {
    auto layout = SceneLayout::Load("_StartScene");
    ASSERT_TRUE(layout);
    BuildSceneFoundation(*layout);
    StepFrames(1);
    ASSERT_TRUE(SceneFPSTracker::instance);
    EXPECT_TRUE(SceneFPSTracker::instance->autoStart);
    EXPECT_EQ(SceneFPSTracker::instance->locationName, "default");
}

TEST_F(SceneFoundationTest, AFrameRateSectionNamesItsLocationOrIsLeftOutWhenItDoesNotRead) {
    struct Case {
        const char* section;
        const char* location;  // nullptr: no tracker
    };
    for (const Case& c : {Case{R"({"locationName": "Attic", "autoStart": false})", "Attic"},
                          Case{R"({"locationName": 5})", nullptr}}) {
        SCOPED_TRACE(c.section);
        // The layout holds nothing but the fpsTracker section, so the one error counted below for
        // a number as locationName can only come from that section.
        SceneLayout layout(nlohmann::json::parse(std::string(R"({"fpsTracker": )") + c.section + "}"), "test");
        BuildSceneFoundation(layout);
        StepFrames(1);
        if (c.location) {
            ASSERT_TRUE(SceneFPSTracker::instance);
            EXPECT_EQ(SceneFPSTracker::instance->locationName, c.location);
            EXPECT_FALSE(SceneFPSTracker::instance->autoStart);
            // The instance is static: the first case's tracker has to be gone before the second
            // case can expect that none was made.
            engine::DestroyImmediate(SceneFPSTracker::instance->gameObject());
        } else {
            EXPECT_FALSE(SceneFPSTracker::instance);
            EXPECT_EQ(layout.errorCount(), 1);
        }
    }
}

}  // namespace

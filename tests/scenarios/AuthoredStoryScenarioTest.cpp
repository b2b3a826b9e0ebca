#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/touch/TouchControls.h"
#include "house/RoomData.h"
#include "house/RoomUnlockManager.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"
#include "story/StoryTimeRunner.h"
#include "tests/support/ScenarioSession.h"
#include "tests/support/ScenarioTest.h"

namespace {

std::string ReadScript(const std::string& name) {
    const char* source = std::getenv("FLUFFINS_SOURCE_DIR");
    std::ifstream in(std::string(source && *source ? source : FLUFFINS_SOURCE_DIR) + "/tests/scenarios/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using AuthoredStoryScenario = testsupport::ScenarioTest;

}  // namespace

// The house's own catalogue and graph, the real runner and the real house: the kitchen's story,
// with its creature made for the run as the debug tools do, plays to its end and the kitchen opens.
TEST_F(AuthoredStoryScenario, TheKitchensAuthoredStoryPlaysThroughTheHouseToItsEnd) {
    testsupport::ScenarioSession session;
    ASSERT_TRUE(session.Run(ReadScript("story_first_room.scenario"))) << session.error() << "\n" << session.Text();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    ASSERT_TRUE(stories && stories->Runner());
    ASSERT_TRUE(StoryTimeManagerData::Instance());
    auto story = StoryTimeManagerData::Instance()->GetStoryTime("1_KitchenBreakfast");
    ASSERT_TRUE(story) << "the house reads the authored catalogue";
    log.Clear();

    stories->Runner()->InitStoryTime("1_KitchenBreakfast", story, true);
    ASSERT_TRUE(StepUntil([&] { return stories->isStoryTimePlaying(); }, 600)) << log.Dump();
    ASSERT_TRUE(StepUntil([&] { return !stories->isStoryTimePlaying(); }, 60 * 60)) << log.Dump();
    StepSeconds(1);

    EXPECT_TRUE(stories->IsStoryTimeFinished("1_KitchenBreakfast")) << log.Dump();
    EXPECT_EQ(log.CountContaining("Flow graph"), 0) << log.Dump();
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    RoomUnlockManager* rooms = engine::FindObjectOfType<RoomUnlockManager>(true);
    ASSERT_TRUE(rooms);
    EXPECT_TRUE(rooms->IsRoomUnlocked("Kitchen"));
}

// Every authored story, in the catalogue's order, with the kids and adults it needs made for the
// run: each plays through the real creatures to its end. (The house has no walkable area built
// yet, so the walks report failure and the stories go on past them.)
TEST_F(AuthoredStoryScenario, EveryAuthoredStoryPlaysThroughTheHouseInOrder) {
    testsupport::ScenarioSession session;
    ASSERT_TRUE(session.Run(ReadScript("story_first_room.scenario"))) << session.error() << "\n" << session.Text();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    ASSERT_TRUE(stories && stories->Runner() && StoryTimeManagerData::Instance());
    for (const std::string& key : StoryTimeManagerData::Instance()->Keys()) {
        auto story = StoryTimeManagerData::Instance()->GetStoryTime(key);
        if (!story) continue;
        log.Clear();
        stories->Runner()->InitStoryTime(key, story, true);
        ASSERT_TRUE(StepUntil([&] { return stories->isStoryTimePlaying(); }, 600)) << key << "\n" << log.Dump();
        ASSERT_TRUE(StepUntil([&] { return !stories->isStoryTimePlaying(); }, 60 * 90)) << key << "\n" << log.Dump();
        StepSeconds(1);
        EXPECT_TRUE(stories->IsStoryTimeFinished(key)) << key << "\n" << log.Dump();
        EXPECT_EQ(log.CountContaining("Flow graph"), 0) << key << "\n" << log.Dump();
        // The house answers the units: no move, item action or door is missing.
        for (const char* missing : {"in this scene", "no interaction can run", "no door to move", "no unlockable items"})
            EXPECT_EQ(log.CountContaining(missing), 0) << key << ": " << missing << "\n" << log.Dump();
    }
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
}

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/touch/TouchControls.h"
#include "house/RoomData.h"
#include "house/RoomUnlockManager.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"
#include "story/StoryTimePopUp.h"
#include "story/StoryTimeRunner.h"
#include "story/StoryTimeUI.h"
#include "story/TVShow.h"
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

namespace {

/// One authored story at a time in the real house, started as the story tester starts it (its
/// creatures made for the run), so that each test stays short.
class AuthoredStoryInTheHouse : public testsupport::ScenarioTest, public ::testing::WithParamInterface<const char*> {
protected:
    StoryTimeManager* ToTheHouse() {
        session = std::make_unique<testsupport::ScenarioSession>();
        EXPECT_TRUE(session->Run(ReadScript("story_first_room.scenario"))) << session->error() << "\n" << session->Text();
        StoryTimeManager* stories = StoryTimeManager::Instance.get();
        EXPECT_TRUE(stories && stories->Runner() && StoryTimeManagerData::Instance());
        return stories;
    }
    bool Open(StoryTimeManager* stories, const std::string& key) {
        auto story = StoryTimeManagerData::Instance()->GetStoryTime(key);
        EXPECT_TRUE(story) << key;
        if (!story) return false;
        stories->Runner()->InitStoryTime(key, story, true);
        return StepUntil([&] { return stories->isStoryTimePlaying(); }, 600);
    }
    /// The middle of a button as the screen shows it (the overlay canvas is laid in screen pixels).
    static engine::Vec2 OnScreen(engine::GameObject* button) {
        auto* rect = button->GetComponent<engine::RectTransform>();
        engine::Vec2 sum{0, 0};
        int inside = 0;
        for (int x = 0; x < engine::Screen::width(); x += 8)
            for (int y = 0; y < engine::Screen::height(); y += 8)
                if (rect && engine::RectTransformUtility::RectangleContainsScreenPoint(*rect, {float(x), float(y)})) {
                    sum = sum + engine::Vec2{float(x), float(y)};
                    ++inside;
                }
        return inside ? sum * (1.0f / inside) : engine::Vec2{-1, -1};
    }
    /// A finger taps the button where the screen shows it, through the touch hub.
    void Tap(engine::GameObject* button) {
        ASSERT_TRUE(button && button->activeInHierarchy()) << (button ? button->name() : "no button") << " is not shown";
        const engine::Vec2 at = OnScreen(button);
        ASSERT_GE(at.x, 0) << button->name() << " is off the screen";
        auto finger = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(finger);
        finger->Finger(0).Press(at).Hold(2).Release();
        StepFrames(4);
    }
    std::unique_ptr<testsupport::ScenarioSession> session;
};

std::string StoryName(const ::testing::TestParamInfo<const char*>& info) { return std::string("Story") + info.param; }

}  // namespace

// Each story plays through the real creatures to its end in half a minute to a minute, and its
// room is open.
TEST_P(AuthoredStoryInTheHouse, PlaysThroughTheHouseToItsEndInHalfAMinuteToAMinute) {
    const std::string key = GetParam();
    StoryTimeManager* stories = ToTheHouse();
    ASSERT_TRUE(stories);
    log.Clear();
    ASSERT_TRUE(Open(stories, key)) << log.Dump();
    const double start = engine::Time::time();
    ASSERT_TRUE(StepUntil([&] { return !stories->isStoryTimePlaying(); }, 60 * 90)) << log.Dump();
    const double length = engine::Time::time() - start;
    EXPECT_GE(length, 30) << key;
    EXPECT_LE(length, 60) << key;
    StepSeconds(1);
    EXPECT_TRUE(stories->IsStoryTimeFinished(key)) << log.Dump();
    EXPECT_EQ(log.CountContaining("Flow graph"), 0) << log.Dump();
    EXPECT_EQ(log.CountContaining("is missing the sound clip"), 0) << log.Dump();
    // The house answers the units: no move, item action, door or unlockable item is missing.
    for (const char* missing : {"in this scene", "no interaction can run", "no door to move", "no unlockable items",
                                "walk failed", "jump failed"})
        EXPECT_EQ(log.CountContaining(missing), 0) << missing << "\n" << log.Dump();
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    for (RoomData* room : engine::FindObjectsOfType<RoomData>(true))
        if (room->roomUnlockData.activeAfterStorytime == key) EXPECT_TRUE(room->gameObject()->activeInHierarchy()) << room->GetRoomKey();
}

// The child taps the pause button and then the skip button, once while the opening's cover is still
// on and once in the middle: each time the story ends through its own skip branch, finished, and the
// house comes back uncovered, at full speed, with touches on.
TEST_P(AuthoredStoryInTheHouse, ThePauseWindowsSkipEndsItUnderTheCoverAndMidwayAndGivesTheHouseBack) {
    const std::string key = GetParam();
    StoryTimeManager* stories = ToTheHouse();
    ASSERT_TRUE(stories);
    StoryTimeUI* ui = engine::FindObjectOfType<StoryTimeUI>(true);
    ASSERT_TRUE(ui && ui->storyTimePopUp);
    for (double at : {0.1, 15.0}) {
        SCOPED_TRACE("skipped at " + std::to_string(at) + " s");
        log.Clear();
        ASSERT_TRUE(Open(stories, key)) << log.Dump();
        StepSeconds(at);
        ASSERT_TRUE(stories->isStoryTimePlaying());
        Tap(ui->pauseButton.get());
        ASSERT_TRUE(StepUntil([&] { return ui->storyTimePopUp->isOpen(); }, 120)) << log.Dump();
        Tap(engine::GameObject::Find("SkipButton"));
        EXPECT_FALSE(stories->isStoryTimePlaying()) << log.Dump();
        EXPECT_EQ(log.CountContaining("has no skip"), 0) << "the story's own skip branch ends it";
        EXPECT_TRUE(stories->IsStoryTimeFinished(key));
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
        EXPECT_TRUE(StepUntil([] { return SceneTransitionManager::Instance->State() == TransitionState::AnimateInDone; },
                              300));
        StepSeconds(2);
        EXPECT_FALSE(ui->pauseButton->activeSelf());
        EXPECT_FALSE(stories->isStoryTimePlaying());
        if (TVShow::Instance) EXPECT_FALSE(TVShow::Instance->isShowing) << "the TV a story turned on goes off with it";
        EXPECT_EQ(log.CountContaining("Flow graph"), 0) << log.Dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Authored, AuthoredStoryInTheHouse,
                         ::testing::Values("1_KitchenBreakfast", "2_LivingRoomSofa", "3_BathroomBubbles",
                                           "4_LivingRoomToys", "5_NurseryDrawing"),
                         StoryName);

/*
 * Plays one golf level through scripted touches: a blue button press is captured 45 frames after
 * its release, then a green one has to win within the limit of 600 given to StepUntil before the
 * win window is captured.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/desktop/OffscreenSceneTest.h"
#include "tests/minigames/golf/GolfFixture.h"

namespace {

using Golf::InteractableColor;

/// Golf drawn offscreen at 1280 x 720: a course mid-shot and the win window.
class GolfSceneTest : public testsupport::OffscreenSceneTest<golftest::GolfFixture> {
protected:

};

TEST_F(GolfSceneTest, ACourseMidShotAndTheWinWindow) {
    frame->debugSelectedLevel = 6;  // the flipper over the double door
    BuildScene();
    ASSERT_NE(game(), nullptr) << log.Dump();
    SkipIntro();
    StepFrames(400);
    input->Finger(0).Press(ButtonAt(InteractableColor::BLUE)).Hold(60).Release();
    StepFrames(45);
    Shot("golf_mid_shot.png");
    StepFrames(200);
    input->Finger(0).Press(ButtonAt(InteractableColor::GREEN)).Hold(80).Release();
    ASSERT_TRUE(StepUntil([this] { return game()->won; }, 600));
    StepFrames(90);
    EXPECT_TRUE(game()->winUI->isOpen());
    Shot("golf_win.png");
    // Checked last, so messages logged during the build, both presses and the win window all
    // count.
    EXPECT_EQ(log.CountContaining("golf/"), 0) << "every picture of golf reads\n" << log.Dump();
}

}  // namespace

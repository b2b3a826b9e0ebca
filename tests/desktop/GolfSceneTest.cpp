#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/DesktopRunner.h"
#include "tests/minigames/golf/GolfFixture.h"

namespace {

using Golf::InteractableColor;

/// Golf drawn offscreen at 1280 x 720: a course mid-shot and the win window.
class GolfSceneTest : public golftest::GolfFixture {
protected:
    GolfSceneTest() {
        desktop::DesktopSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.offscreen = true;
        runner = desktop::DesktopRunner::Open(settings);
        runner->Attach(false);
    }
    ~GolfSceneTest() override { runner.reset(); }

    void Shot(const std::string& name) {
        runner->Draw();
        const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
        const std::filesystem::path out = std::filesystem::path(folder ? folder : dataDir.string()) / name;
        EXPECT_TRUE(runner->SaveScreenshot(out.string()));
    }

    std::unique_ptr<desktop::DesktopRunner> runner;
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
    EXPECT_EQ(log.CountContaining("golf/"), 0) << "every picture of golf reads\n" << log.Dump();
}

}  // namespace

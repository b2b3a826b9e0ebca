#pragma once
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "creatures/registry/AnimalManager.h"
#include "desktop/DesktopRunner.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/camera/CameraController.h"
#include "tests/desktop/MouseEvents.h"
#include "tests/desktop/XvfbEnvironment.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HouseContent.h"

namespace desktoptest {

/// A returning player's house in a real 1280 x 720 window on a private X server: the mouse is
/// finger 0, through SDL's own queue.
class HouseWindowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(xvfb.running()) << xvfb.error();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SavedData::Init();
        // A later visit: the first play's hatching window would hold the touches.
        SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
        desktop::DesktopSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.vsync = false;
        settings.softwareRenderer = true;
        runner = desktop::DesktopRunner::Open(settings);
        ASSERT_TRUE(runner) << "no window";
        runner->Attach(false);
    }
    void TearDown() override {
        runner.reset();
        CameraController::houseArea = nullptr;
        AnimalManager::Instance.reset();
        HouseManager::Instance.reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(runner->Frame(kFrame, false));
    }
    static void Mouse(Uint32 type, int x, int y) { PushMouse(type, x, y); }
    /// Draws the window and keeps its picture under $FLUFFINS_SCREENSHOT_DIR (else the test's folder).
    void Shot(const std::string& name) {
        runner->Draw();
        const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
        const std::filesystem::path out = std::filesystem::path(folder ? folder : dataDir.string()) / (name + ".png");
        EXPECT_TRUE(runner->SaveScreenshot(out.string()));
        runner->Show();
    }

    XvfbServer& xvfb = SharedXvfb();
    std::unique_ptr<desktop::DesktopRunner> runner;
};

}  // namespace desktoptest

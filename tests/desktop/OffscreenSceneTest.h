#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/DesktopRunner.h"

namespace testsupport {

/// A scene fixture drawn offscreen at 1280 x 720 by the desktop renderer. Shot keeps the picture in
/// $FLUFFINS_SCREENSHOT_DIR, else in the test's data folder.
template <class SceneFixture>
class OffscreenSceneTest : public SceneFixture {
protected:
    OffscreenSceneTest() {
        desktop::DesktopSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.offscreen = true;
        runner = desktop::DesktopRunner::Open(settings);
        runner->Attach(false);
    }
    ~OffscreenSceneTest() override { runner.reset(); }

    void Shot(const std::string& name) {
        runner->Draw();
        const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
        const std::filesystem::path out = std::filesystem::path(folder ? folder : this->dataDir.string()) / name;
        EXPECT_TRUE(runner->SaveScreenshot(out.string()));
    }

    std::unique_ptr<desktop::DesktopRunner> runner;
};

}  // namespace testsupport

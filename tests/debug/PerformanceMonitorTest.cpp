/*
 * Checks the frame time graph and the fps readout. Each frame paints one column of a texture, and
 * two textures take turns, so the tests step frames of a chosen length and read pixels back. The
 * monitor is a single shared instance, and the corner tap hides the graph while the readout stays.
 */
#include <gtest/gtest.h>

#include "debug/PerformanceMonitor.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Transform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace {

class PerformanceMonitorTest : public testsupport::EngineTest {
protected:
    PerformanceMonitorTest() {
        engine::Screen::SetResolution(1000, 800);
        engine::Input::SetProvider(input);
    }
    // Hands out the working monitor if there is one, otherwise places a new one and lets two
    // frames pass. Those frames already paint columns, so msCount need not be 0 afterwards.
    PerformanceMonitor& Monitor() {
        if (!PerformanceMonitor::instance) {
            engine::GameObject::Create("Placed")->AddComponent<PerformanceMonitor>();
            StepFrames(2);
        }
        return *PerformanceMonitor::instance;
    }
    static int GreenRows(const engine::Texture2D& texture, int column) {
        int rows = 0;
        for (int y = 0; y < texture.height(); ++y) rows += texture.GetPixel(column, y).g > 0.5f;
        return rows;
    }
    std::shared_ptr<engine::ScriptedInputProvider> input = std::make_shared<engine::ScriptedInputProvider>();
};

TEST_F(PerformanceMonitorTest, ABarFillsItsColumnByFrameTime) {
    PerformanceMonitor& monitor = Monitor();
    struct Case {
        float dt;
        int green;
    };
    // The green height is the frame time times 6000 plus one row: 1/60 s gives 101 and 0.05 s
    // gives 301. At 0.2 s it would be 1201, so the bar stops at the full 600 rows.
    for (const Case& c : {Case{1.0f / 60, 101}, Case{0.05f, 301}, Case{0.2f, 600}}) {
        SCOPED_TRACE(c.dt);
        // Column and texture are noted before the step, because painting moves msCount on and may
        // change the texture.
        const int column = monitor.msCount;
        auto texture = monitor.currentTexture;
        StepFrames(1, c.dt);
        EXPECT_EQ(GreenRows(*texture, column), c.green);
        // Row 599 is the top one: opaque when the bar fills the column, faint otherwise.
        EXPECT_EQ(texture->GetPixel(column, 599).a, c.green == 600 ? 1.0f : 0.2f);
    }
}

TEST_F(PerformanceMonitorTest, AfterThreeHundredFramesThePaintingMovesToTheOtherPicture) {
    PerformanceMonitor& monitor = Monitor();
    const auto first = monitor.currentTexture;
    // Fills up just what is left of the 300 columns, counting those painted while the monitor was
    // set up.
    StepFrames(300 - monitor.msCount);
    EXPECT_NE(monitor.currentTexture, first);
    EXPECT_EQ(monitor.msCount, 0);
    // The picture painted next stands just right of the frame, entering it.
    const auto* entering = monitor.currentTexture == monitor.texture1 ? monitor.rawImage1.get() : monitor.rawImage2.get();
    EXPECT_GE(entering->transform()->localPosition().x, 0);
}

TEST_F(PerformanceMonitorTest, OnlyATapInTheTopLeftCornerHidesAndShowsTheGraph) {
    PerformanceMonitor& monitor = Monitor();
    auto tap = [&](engine::Vec2 at) {
        input->Finger(0).Press(at).Release().Wait();
        StepFrames(3);
        return monitor.rectMask2D->activeSelf();
    };
    // On a screen 800 high, y = 776 is 24 pixels below the top. The first tap hides the graph, the
    // second shows it, and the one at y = 400 changes nothing.
    EXPECT_FALSE(tap({50, 776}));
    EXPECT_TRUE(tap({50, 776}));
    EXPECT_TRUE(tap({50, 400}));
    EXPECT_TRUE(monitor.readout->gameObject()->activeSelf());
}

TEST_F(PerformanceMonitorTest, TheReadoutChangesAfterASecondAndReadsSixty) {
    PerformanceMonitor& monitor = Monitor();
    EXPECT_EQ(monitor.readout->text(), "0.0 fps");
    // Fifty frames and the two from the setup take about 0.87 s at sixty a second, which is still
    // short of the first update.
    StepFrames(50);
    EXPECT_EQ(monitor.readout->text(), "0.0 fps");
    StepSeconds(3);
    EXPECT_EQ(monitor.readout->text(), "60.0 fps");
}

TEST_F(PerformanceMonitorTest, ALaterPlacedMonitorGoesAndTheWorkingOneStays) {
    PerformanceMonitor& monitor = Monitor();
    engine::GameObject::Create("Placed again")->AddComponent<PerformanceMonitor>();
    StepFrames(2);
    EXPECT_EQ(PerformanceMonitor::instance.get(), &monitor);
    // The later component is removed, but the object it was placed on is still found.
    EXPECT_EQ(engine::GameObject::Find("Placed again")->GetComponent<PerformanceMonitor>(), nullptr);
}

}  // namespace

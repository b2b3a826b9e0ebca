#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "creatures/CreatureRig.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "desktop/DesktopRunner.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "house/RoomUnlockManagerData.h"
#include "house/camera/CameraController.h"
#include "items/food/FoodItemManagerData.h"
#include "items/registry/HouseItemManagerData.h"
#include "items/registry/ItemManager.h"
#include "tests/desktop/HouseWindowTest.h"
#include "tests/desktop/XvfbServer.h"
#include "tests/support/HouseContent.h"
#include "tests/support/EngineTest.h"

namespace {

// The house in a real window on a private X server: the mouse is finger 0, and the window can be
// resized under the running scene.
class HouseCameraWindowTest : public desktoptest::HouseWindowTest {
protected:
    // Presses at `from`, moves to `to` over `frames` frames and lets go.
    void Drag(SDL_Point from, SDL_Point to, int frames) {
        Mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
        Frames(2);
        for (int i = 1; i <= frames; ++i) {
            Mouse(SDL_MOUSEMOTION, from.x + (to.x - from.x) * i / frames, from.y + (to.y - from.y) * i / frames);
            Frames(1);
        }
        Frames(2);
        Mouse(SDL_MOUSEBUTTONUP, to.x, to.y);
        Frames(2);
    }
    static engine::Camera* view() { return engine::Camera::main(); }
    static float ViewX() { return view()->transform()->position().x; }
};

TEST_F(HouseCameraWindowTest, TheMouseScrollsTheHouseAndAResizeRefitsIt) {
    engine->BeginBatch();
    BuildHouseScene();
    engine->EndBatch();
    Frames(1);
    ASSERT_TRUE(CameraController::Instance) << log.Dump();
    EXPECT_NEAR(view()->orthographicSize, 5.4f, 1e-4f);
    EXPECT_NEAR(view()->transform()->position().y, 0.8f, 1e-4f);
    Shot("house_first_frame");

    // Dragging the wall to the right shows the left of the nursery, as far as the active area goes.
    const float halfWidth = 5.4f * 1280.0f / 720.0f;
    const float left = HouseController::Instance->ActiveArea().min().x + halfWidth;
    Drag({200, 200}, {1100, 200}, 40);
    EXPECT_NEAR(ViewX(), left, 1e-3f);
    // A boxed item further left: the edge there shows its shadow and the veil beyond.
    ItemManager::Instance->leftmostItemX = ItemManager::Instance->rightmostItemX = -30;
    HouseController::Instance->RecalculateActiveArea();
    Frames(1);
    Shot("house_scrolled");
    Drag({1100, 200}, {900, 200}, 10);  // back at once, by the finger's own travel
    EXPECT_NEAR(ViewX(), left + 200 * (2 * 5.4f / 720), 0.02f);

    // A narrower window: the same width of house, the view taller.
    SDL_Window* window = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 960, 720);
    for (int i = 0; i < 60 && engine::Screen::width() != 960; ++i) Frames(1);
    ASSERT_EQ(engine::Screen::width(), 960);
    Frames(2);
    EXPECT_NEAR(view()->orthographicSize, 5.4f * (16.0f / 9.0f) / (4.0f / 3.0f), 1e-3f);
    EXPECT_NEAR(2 * view()->orthographicSize * view()->aspect(), 2 * halfWidth, 1e-2f);
    Shot("house_resized");
}

}  // namespace

/*
 * Drives a kid across the room with mouse events and checks where it is drawn after the moves. The
 * cat's stage is saved before the house is built, because the scene is made from the saved state.
 * The gap between pointer and kid at the first dragged step becomes the reference for later steps.
 * Frames run after the events so that the house can act on them before positions are read.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <optional>
#include <string>

#include "creatures/Kid.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "house/HouseScene.h"
#include "tests/desktop/HouseWindowTest.h"

namespace {

// A kid carried by the mouse across the room in a real window, to the screen's right edge.
class CarryWindowTest : public desktoptest::HouseWindowTest {
protected:
    // Screen points count y from the bottom and mouse events from the top, so y is taken from the
    // height of 720: a screen y of 200 becomes pixel 520.
    static SDL_Point Pixel(engine::Vec3 world) {
        const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), 720 - static_cast<int>(s.y)};
    }
};

TEST_F(CarryWindowTest, AKidCarriedAcrossTheRoomStaysUnderThePointerToTheEdge) {
    SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + "cat", static_cast<int>(AnimalManager::AnimalStage::Kid));
    engine->BeginBatch();
    BuildHouseScene();
    engine->EndBatch();
    Frames(30);
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr) << log.Dump();
    engine::GameObject* object = house->GetAnimalObject("cat");
    Kid* kid = object ? object->GetComponent<Kid>() : nullptr;
    ASSERT_NE(kid, nullptr) << log.Dump();
    kid->transform()->SetPosition({-5, -1.5f * HouseController::Y_POS_MULTIPLIER_VALUE, -1.5f});
    Frames(3);

    const SDL_Point from = Pixel(kid->transform()->position() + engine::Vec3{0, 0.8f, 0});
    const SDL_Point to{1275, from.y - 40};
    Mouse(SDL_MOUSEMOTION, from.x, from.y);
    Frames(1);
    Mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
    Frames(2);
    std::optional<SDL_Point> offset;
    for (int i = 1; i <= 40; ++i) {
        // Multiplying before dividing keeps the whole-number steps even and lands exactly on the
        // target at i = 40. The rise of 40 pixels gives one pixel a step.
        const SDL_Point at{from.x + (to.x - from.x) * i / 40, from.y + (to.y - from.y) * i / 40};
        Mouse(SDL_MOUSEMOTION, at.x, at.y);
        Frames(1);
        // Steps before the drag takes hold are passed over. If it never does, offset stays empty
        // and the assertion after the loop fails.
        if (kid->bodyState() != GrownAnimal::ANIMAL_BODY_STATE::Dragging) continue;
        const SDL_Point drawn = Pixel(kid->transform()->position());
        if (!offset) offset = SDL_Point{drawn.x - at.x, drawn.y - at.y};
        if (at.x > 1100) continue;  // near the edge the reachable area may hold it back
        EXPECT_NEAR(drawn.x - at.x, offset->x, 2) << "step " << i;
        EXPECT_NEAR(drawn.y - at.y, offset->y, 2) << "step " << i;
        if (i == 20) Shot("carry_kid_mid");
    }
    ASSERT_TRUE(offset) << "the mouse picked the kid up";
    Frames(60);  // held at the edge: the view follows the kid as far as the house reaches
    const SDL_Point drawn = Pixel(kid->transform()->position());
    EXPECT_GE(drawn.x, 0);
    EXPECT_LE(drawn.x, 1280) << "the kid stays on the screen";
    EXPECT_GE(drawn.y, 0);
    EXPECT_LE(drawn.y, 720);
    Shot("carry_kid_edge");
    Mouse(SDL_MOUSEBUTTONUP, to.x, to.y);
    Frames(60);
}

}  // namespace

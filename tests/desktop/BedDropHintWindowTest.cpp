#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "creatures/Kid.h"
#include "creatures/registry/AnimalManager.h"
#include "desktop/DesktopRunner.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/save/SaveDataContainer.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "house/camera/CameraController.h"
#include "house/hints/SlotHint.h"
#include "items/bed/Bed.h"
#include "story/StoryTimeManager.h"
#include "tests/desktop/HouseWindowTest.h"
#include "tests/desktop/XvfbServer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HouseContent.h"

namespace {

// A tired kid picked up by the mouse in a real window: the bed marks its free places.
class BedDropHintWindowTest : public desktoptest::HouseWindowTest {
protected:
    // The window pixel (from the top-left) of a world point.
    static SDL_Point Pixel(engine::Vec3 world) {
        const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), 720 - static_cast<int>(s.y)};
    }
};

TEST_F(BedDropHintWindowTest, ATiredKidHeldByTheMouseShowsTheBedsFreePlaces) {
    // The cat grown into a kid, and the kitchen open beside the nursery so the bed is in full view.
    SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + "cat", static_cast<int>(AnimalManager::AnimalStage::Kid));
    SaveDataContainer<int> stories(StoryTimeManager::STORY_PLAYED_SAVED_DATA_STRING, StoryTimeManager::kNotPlayed, '|',
                                   true, true);
    stories.SetValue(0, StoryTimeManager::kFinished);
    // Past the tutorial's first minigame, as a player with the kitchen open is: the jumper door
    // does not point at itself.
    SavedData::SetInt("Completed_Tutorial", 6);
    engine->BeginBatch();
    BuildHouseScene();
    engine->EndBatch();
    Frames(2);
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr) << log.Dump();
    auto* bed = engine::FindObjectOfType<Bed>();
    ASSERT_NE(bed, nullptr) << log.Dump();
    const float bedX = bed->transform()->position().x;
    engine::GameObject* object = house->GetAnimalObject("cat");
    Kid* kid = object ? object->GetComponent<Kid>() : nullptr;
    ASSERT_NE(kid, nullptr) << log.Dump();
    kid->transform()->SetPosition({bedX - 3.5f, -1.5f * HouseController::Y_POS_MULTIPLIER_VALUE, -1.5f});
    kid->SetNeedValue(ANIMAL_NEEDS::ENERGY, 40);
    // The view on the bed, as after the child scrolled there.
    CameraController::Instance->InstantMoveCamera({bedX - 2, 0.8f, -10});
    Frames(3);

    const SDL_Point from = Pixel(kid->transform()->position() + engine::Vec3{0, 0.6f, 0});
    // Up and towards the bed, staying near the middle of the view so the camera holds still.
    const SDL_Point to{from.x + 90, from.y - 110};
    Mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
    Frames(2);
    for (int i = 1; i <= 20; ++i) {
        Mouse(SDL_MOUSEMOTION, from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20);
        Frames(1);
    }
    Frames(20);
    EXPECT_TRUE(house->isKidBeingDragged);
    int shown = 0;
    for (const auto& hint : house->slotHints)
        if (hint && hint->IsHintActive() && hint->picture && hint->picture->isVisible() &&
            hint->item.get() == (bed->hintTransform ? bed->hintTransform.get() : bed->transform()))
            ++shown;
    EXPECT_EQ(shown, static_cast<int>(bed->sleepSlots.size())) << "every free place of the bed is marked";
    Shot("bed_drop_hint");

    Mouse(SDL_MOUSEBUTTONUP, to.x, to.y);
    Frames(3);
    for (const auto& hint : house->slotHints) EXPECT_FALSE(hint && hint->IsHintActive());
}

}  // namespace

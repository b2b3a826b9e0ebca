/*
 * Builds the house on new save data, lets it run for some frames, then checks the live objects and
 * the saved picture. The fixture's constructor prepares saved data and attaches a runner before
 * the test builds the scene, since the picture is drawn through that runner. The checks start from
 * the HouseController singleton, so its null check comes first and ends the test early.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "creatures/CreatureRig.h"
#include "creatures/Egg.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "desktop/DesktopRunner.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "house/RoomData.h"
#include "house/RoomUnlockManagerData.h"
#include "items/food/FoodItemManagerData.h"
#include "items/machines/BabyFoodMachine.h"
#include "items/registry/HouseItemManagerData.h"
#include "tests/support/HouseContent.h"
#include "tests/support/EngineTest.h"

namespace {

/// The house scene from its content, drawn offscreen on a fresh install: the nursery open, the
/// first egg in the bed, three bottles in the machine.
class HouseSceneTest : public testsupport::EngineTest {
protected:
    HouseSceneTest() {
        SavedData::Init();
        desktop::DesktopSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.offscreen = true;
        runner = desktop::DesktopRunner::Open(settings);
        runner->Attach(false);
    }
    ~HouseSceneTest() override {
        // The runner goes first, while the managers still exist; clearing both static instances
        // then keeps this test's house from reaching the next one.
        runner.reset();
        AnimalManager::Instance.reset();
        HouseManager::Instance.reset();
    }
    std::unique_ptr<desktop::DesktopRunner> runner;
};

TEST_F(HouseSceneTest, AFreshInstallShowsTheNurseryWithTheFirstEggAndThreeBottles) {
    BuildHouseScene();
    StepFrames(30);
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->rooms.size(), 5u) << log.Dump();
    int usable = 0;
    // The list holds closed rooms too, so its size says nothing about access: of the five rooms,
    // one must have isActive set.
    for (RoomData* room : house->rooms) usable += room->isActive ? 1 : 0;
    EXPECT_EQ(usable, 1) << "only the nursery opens from the start";
    engine::GameObject* egg = house->GetAnimalObject("cat");
    ASSERT_NE(egg, nullptr);
    EXPECT_NE(egg->GetComponent<Egg>(), nullptr);
    ASSERT_TRUE(house->babyFoodMachine);
    EXPECT_EQ(house->babyFoodMachine->GetActiveBottleCount(), 3);
    // Counts log lines that mention the catalogue folder; a single one fails the test and prints
    // the whole log.
    EXPECT_EQ(log.CountContaining("catalogues/"), 0) << log.Dump();

    runner->Draw();
    const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
    const std::filesystem::path out = std::filesystem::path(folder ? folder : dataDir.string()) / "house.png";
    EXPECT_TRUE(runner->SaveScreenshot(out.string()));
}

}  // namespace

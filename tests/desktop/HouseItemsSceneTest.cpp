/*
 * Checks how a saved game turns into the items of the house, and takes pictures of the result.
 * Each test fills SavedData first, builds the scene, steps a few frames and then looks the items
 * up by type. One test follows the fridge, which the save unlocks, and the sink, which it leaves
 * boxed, through to the sink's unboxing; the other compares the touch outlines of the bed and a
 * door. Save moves the camera and writes the picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "creatures/CreatureRig.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "desktop/DesktopRunner.h"
#include "engine/camera/Camera.h"
#include "house/camera/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "house/RoomUnlockManagerData.h"
#include "engine/physics2d/Collider2D.h"
#include "items/bed/Bed.h"
#include "items/boxes/EggBox.h"
#include "items/boxes/ItemBox.h"
#include "items/food/FoodItemManagerData.h"
#include "items/fridge/FoodItemSlot.h"
#include "items/fridge/Fridge.h"
#include "items/registry/HouseItemManagerData.h"
#include "items/registry/ItemManager.h"
#include "items/sink/Sink.h"
#include "minigames/frame/DoorLoadMinigame.h"
#include "story/StoryTimeManager.h"
#include "tests/support/HouseContent.h"
#include "tests/support/EngineTest.h"

namespace {

/// The house from its content with the kitchen and the first living room shown, drawn offscreen:
/// the fridge open with foods on its shelves, the sink still in its box, two egg boxes.
class HouseItemsSceneTest : public testsupport::EngineTest {
protected:
    HouseItemsSceneTest() {
        SavedData::Init();
        desktop::DesktopSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.offscreen = true;
        runner = desktop::DesktopRunner::Open(settings);
        runner->Attach(false);
    }
    // The runner is released first, then the static managers, which would otherwise carry this
    // test's animals and house into the next one.
    ~HouseItemsSceneTest() override {
        runner.reset();
        AnimalManager::Instance.reset();
        HouseManager::Instance.reset();
    }
    void Save(const std::string& name, float cameraX) {
        // The house's camera rig owns the view: move its live camera, not the main one.
        if (CameraController* rig = CameraController::Instance.get())
            rig->InstantMoveCamera({cameraX, 1.5f, -10});
        else
            engine::Camera::main()->transform()->SetPosition({cameraX, 1.5f, -10});
        // Two frames run between the camera move and the drawing, so the scene has been updated
        // for the new view.
        StepFrames(2);
        runner->Draw();
        const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
        const std::filesystem::path out = std::filesystem::path(folder ? folder : dataDir.string()) / name;
        EXPECT_TRUE(runner->SaveScreenshot(out.string()));
    }
    std::unique_ptr<desktop::DesktopRunner> runner;
};

TEST_F(HouseItemsSceneTest, TheKitchenAndTheLivingRoomShowTheirFridgeSinkAndBoxes) {
    SavedData::SetInt("FirstTimePlaying", 0);
    SavedData::SetInt("Completed_Tutorial", 6);
    // Only the fridge gets an unlock entry. The sink has none, which is why it is expected to be
    // locked and boxed below.
    SavedData::SetString("kitchen_fridge_unlocked", "1700000000");
    // Semicolons separate the shelf places, and empty fields count: this text gives six fields,
    // with the fourth and the sixth empty. That matches the six slots and the list compared below.
    SavedData::SetString(Fridge::KEY_SAVEDATA, "Apple;Carrot;Cookie;;Fish;");
    BuildHouseScene();
    StepFrames(5);
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    for (const char* room : {"Kitchen", "LivingRoom1"}) house->SetRoomActive(room);
    house->RecalculateActiveArea();
    StepFrames(5);

    auto* fridge = engine::FindObjectOfType<Fridge>();
    ASSERT_NE(fridge, nullptr) << log.Dump();
    EXPECT_FALSE(fridge->IsLocked());
    EXPECT_EQ(fridge->foodItemSlots.size(), 6u);
    EXPECT_EQ(fridge->ShelfFields(), (std::vector<std::string>{"Apple", "Carrot", "Cookie", "", "Fish", ""}));
    auto* sink = engine::FindObjectOfType<Sink>(true);
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(sink->IsLocked());
    ASSERT_NE(sink->GetItemBox(), nullptr) << "a locked sink waits in its box";
    EXPECT_EQ(sink->GetItemBox()->GetBoxType(), BoxType::wide);
    auto* area = sink->GetItemBox()->GetComponent<engine::BoxCollider>();
    ASSERT_NE(area, nullptr) << "a finger finds the box by its touch area";
    EXPECT_FLOAT_EQ(area->size().x, 3.2f) << "fitted over the wide box's picture";
    // The casts give both list elements the same pointer type; a braced list of a Fridge pointer
    // and a Sink pointer would not compile here.
    for (ItemBase* item : {static_cast<ItemBase*>(fridge), static_cast<ItemBase*>(sink)}) {
        auto* action = item->GetComponent<ObjectOfInterest>();
        ASSERT_NE(action, nullptr) << item->itemTag << ": creatures reach the item through its action";
        EXPECT_EQ(action->item(), item);
        EXPECT_FALSE(action->parameterChanges.empty());
    }
    EXPECT_EQ(fridge->GetComponent<ObjectOfInterest>()->TargetString(), "ActivateFPM");
    EXPECT_EQ(sink->GetComponent<ObjectOfInterest>()->TargetString(), "ActivateSink");
    ItemManager* registry = ItemManager::Instance.get();
    ASSERT_NE(registry, nullptr);
    EXPECT_NE(registry->GetEggBox("bunny"), nullptr);
    EXPECT_NE(registry->GetEggBox("chick"), nullptr);
    // The content file must not be named in the log at all, so a complaint about loading it fails
    // the test even if the items above were found.
    EXPECT_EQ(log.CountContaining("House.json"), 0) << log.Dump();

    // Opened before the picture is taken, so that the shelves and their foods can be seen.
    EXPECT_TRUE(fridge->OpenFridgeDoor());
    Save("kitchen.png", 21);
    Save("living_room.png", -25);

    // The sink comes out of its box: it stands where the box stood, ready for an adult.
    ItemBox* box = sink->GetItemBox();
    // The box is marked unlocked before the sink is switched on, and destroyed last. The pointer
    // was fetched beforehand and must not be used after Destroy.
    box->SetUnlocked();
    sink->gameObject()->SetActive(true);
    box->Destroy();
    EXPECT_FALSE(sink->IsLocked());
    Save("kitchen_open.png", 21);
}

// The nursery's right side once the kitchen's story is done: the grown creatures' bed and the
// Jumper door both stand inside the nursery and apart, so a creature dropped on the bed never
// lands in front of the door.
TEST_F(HouseItemsSceneTest, TheNurseryBedStandsClearOfTheMinigameDoor) {
    SavedData::SetInt("FirstTimePlaying", 0);
    SavedData::SetInt("Completed_Tutorial", 6);
    // Story progress has to be in the save before the scene is built, since the test looks at the
    // nursery as it stands after that story.
    SavedData::SetString(StoryTimeManager::STORY_PLAYED_SAVED_DATA_STRING, "1");  // "1_KitchenBreakfast"
    SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + "cat", static_cast<int>(AnimalManager::AnimalStage::Adult));
    BuildHouseScene();
    StepFrames(5);
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    auto* bed = engine::FindObjectOfType<Bed>();
    ASSERT_NE(bed, nullptr);
    auto* outline = bed->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(outline, nullptr);
    auto* door = engine::FindObjectOfType<DoorLoadMinigame>();
    ASSERT_NE(door, nullptr);
    auto* doorBox = door->GetComponent<engine::BoxCollider>();
    ASSERT_NE(doorBox, nullptr);
    // Both boxes are world bounds of the colliders, not of the pictures, because the colliders
    // decide what a drop or a tap hits.
    const engine::Bounds bedBox = outline->bounds(), doorArea = doorBox->bounds();
    // Only x matters: one box must end before the other begins. A bed over 2 to 6 and a door over
    // 7 to 9 pass, since 6 < 7; a bed reaching exactly 7 fails, because the comparison is strict.
    EXPECT_TRUE(bedBox.max().x < doorArea.min().x || doorArea.max().x < bedBox.min().x)
        << "bed x " << bedBox.min().x << ".." << bedBox.max().x << ", door x " << doorArea.min().x << ".."
        << doorArea.max().x;
    // Both inside the nursery's walls (x -12 to 12).
    for (const engine::Bounds& box : {bedBox, doorArea}) {
        // Strict again: a box that touches the wall at -12 or 12 fails.
        EXPECT_GT(box.min().x, -12);
        EXPECT_LT(box.max().x, 12);
    }
    Save("nursery.png", -2.5f);
}

}  // namespace

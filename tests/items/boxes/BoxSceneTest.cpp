#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creatures/CreatureRig.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/ui/UIEvent.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/touch/TouchControls.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "house/RoomUnlockManagerData.h"
#include "items/boxes/EggBox.h"
#include "items/food/FoodItemManagerData.h"
#include "items/registry/HouseItemManagerData.h"
#include "items/registry/ItemManager.h"
#include "screens/HatchingUI.h"
#include "tests/support/HouseContent.h"
#include "tests/support/EngineTest.h"

namespace {

/// The "House" scene from its content after the tutorial, headless, with one reward star and the
/// first living room open.
class BoxSceneTest : public testsupport::EngineTest {
protected:
    BoxSceneTest() {
        SavedData::Init();
        input = testsupport::UseScriptedHouseInput();
        currencies = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        SavedData::SetInt("FirstTimePlaying", 0);
        SavedData::SetInt("Completed_Tutorial", 6);
        SavedData::SetInt("Unlocked_Animal_cat", 2);
    }
    ~BoxSceneTest() override {
        testsupport::EndScriptedHouseScene();
    }
    void TapWindow(float gap) {
        input->Finger(0).Press({640, 360}).Hold(1).Release();
        StepSeconds(gap);
    }
    std::shared_ptr<engine::ScriptedInputProvider> input;
    CurrencyManager* currencies = nullptr;
};

TEST_F(BoxSceneTest, AnEggBoxOfTheHouseOpensThroughTheHatchingWindowAndTheHouseWorksAgainAfterwards) {
    BuildHouseScene();
    StepFrames(3);
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    house->SetRoomActive("LivingRoom1");
    StepFrames(3);
    ItemManager* registry = ItemManager::Instance.get();
    ASSERT_NE(registry, nullptr);
    EggBox* box = registry->GetEggBox("bunny");
    ASSERT_NE(box, nullptr) << log.Dump();
    HatchingUI* window = HatchingUI::Instance.get();
    ASSERT_NE(window, nullptr);
    currencies->currentCurrencies["reward"] = 1;
    box->isSelected = true;
    box->SetBoxState(true);

    box->OnClickStart({0, 0, 0});
    box->OnClickEnd({0, 0, 0});
    ASSERT_TRUE(registry->isOpeningItem);
    StepSeconds(HatchableBox::STAR_FLIGHT_TIME + HatchableBox::LOCK_DROP_TIME + HatchingUI::BOX_FLY_TIME + 0.3);
    ASSERT_TRUE(window->isOpen()) << log.Dump();
    EXPECT_EQ(window->eggBox(), box);
    for (int tap = 0; tap < 4; ++tap) TapWindow(0.3f);
    EXPECT_EQ(window->unboxLevel, 5) << "four taps through the window's own tap surface";
    StepSeconds(0.15 + HatchingUI::WAIT_FOR_AUTO_END_CLICK_TIME + HatchingUI::WAIT_FOR_ENDING_ANIM_TIME + 0.1);
    EXPECT_EQ(AnimalManager::GetAnimalStage("bunny"), AnimalManager::AnimalStage::Egg);
    EXPECT_NE(house->GetAnimalObject("bunny"), nullptr) << "the new egg is in the house";
    EXPECT_EQ(currencies->GetCurrencyAmount("reward"), 0);
    StepSeconds(HatchingUI::CLOSE_TIME + 0.2);
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(registry->isOpeningItem) << "other boxes can be opened again";
    ASSERT_TRUE(TouchControls::Instance);
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    EXPECT_EQ(registry->GetEggBox("bunny"), nullptr);
}

}  // namespace

/*
 * Opens a story's price window in the house of a returning player and follows one coin into a slot
 * and back out. The fixture opens an offscreen runner. The test then writes the saved flags and
 * the balances before it builds the house, so the first frames already run with them. After that
 * it opens the window, fills one slot, saves a picture and destroys the window. The managers sit
 * in static Instance holders shared by the whole process, which the destructor empties.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "creatures/CreatureRig.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "desktop/DesktopRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "screens/StoryTimeScriptableObject.h"
#include "screens/TutorialManager.h"
#include "house/HouseScene.h"
#include "house/RoomUnlockManagerData.h"
#include "items/food/FoodItemManagerData.h"
#include "items/registry/HouseItemManagerData.h"
#include "items/store/CraftedItemsManager.h"
#include "items/unlockable/UnlockableItemManagerData.h"
#include "screens/MovingUIInventoryItemSlot.h"
#include "screens/StoryTimeBuyUI.h"
#include "tests/support/HouseContent.h"
#include "tests/support/EngineTest.h"

namespace {

/// The house of a returning player with its inventory row and a story's price window open over
/// the nursery, one coin already in its slot, drawn offscreen.
class StoryPriceWindowSceneTest : public testsupport::EngineTest {
protected:
    StoryPriceWindowSceneTest() {
        SavedData::Init();
        desktop::DesktopSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.offscreen = true;
        runner = desktop::DesktopRunner::Open(settings);
        runner->Attach(false);
    }
    // The runner closes before the managers are let go. The Instance holders outlive the fixture,
    // so without these resets a later test in the same process would find this test's managers in
    // them.
    ~StoryPriceWindowSceneTest() override {
        runner.reset();
        CurrencyManager::Instance.reset();
        StoryTimeBuyUI::Instance.reset();
        CraftedItemsManager::Instance.reset();
        AnimalManager::Instance.reset();
        HouseManager::Instance.reset();
    }
    std::unique_ptr<desktop::DesktopRunner> runner;
};

TEST_F(StoryPriceWindowSceneTest, ThePriceWindowStandsByItsMarkerAboveTheInventory) {
    // A returning player: the first play and its hatching window are over.
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    SavedData::SetInt(TutorialManager::completedTutorialString, 10);
    // Made by the loader scene in the program.
    auto* money = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    // The star balance is the one followed below: 5 here, 4 with a coin in the slot, 5 again once
    // the window is gone.
    money->SetCurrency("star", 5);
    money->SetCurrency("reward", 1);
    money->SetCurrency("seashell", 12);
    BuildHouseScene();
    StepFrames(5);
    StoryTimeBuyUI* window = StoryTimeBuyUI::Instance.get();
    ASSERT_NE(window, nullptr) << log.Dump();
    auto story = std::make_shared<StoryTimeScriptableObject>();
    story->name = "1_KitchenBreakfast";
    story->hintPos = {0, 1.5f, 0};
    // The order matters: the star entry is second, so its slot is spawnedObjects[1] further down.
    story->price = {{StoryTimePriceRequirementType::CraftedItem, "0"}, {StoryTimePriceRequirementType::Currency, "star/2"}};
    std::vector<bool> answers;
    // Answers are collected in a list, so that no answer yet differs from an answer of false, and
    // a second answer would show up as an extra element.
    window->Open(story, story->name, [&](bool paid) { answers.push_back(paid); });
    StepSeconds(1);
    ASSERT_TRUE(window->isOpen());
    auto* coinSlot = window->spawnedObjects[1]->GetComponent<MovingUIInventoryItemSlot>();
    ASSERT_TRUE(coinSlot->AutoPopulateSlot({}));
    StepSeconds(1);
    // One star has left the balance, 5 - 1 = 4, but the crafted item is still not supplied, so the
    // caller has heard nothing.
    EXPECT_TRUE(coinSlot->IsPopulated());
    EXPECT_EQ(money->GetCurrencyAmount("star"), 4);
    EXPECT_TRUE(answers.empty());

    runner->Draw();
    const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
    const std::filesystem::path out = std::filesystem::path(folder ? folder : dataDir.string()) / "price_window.png";
    EXPECT_TRUE(runner->SaveScreenshot(out.string()));
    // Leaving the house with a coin in a slot: the caller hears false and the coin comes back.
    engine::DestroyImmediate(window->gameObject());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(money->GetCurrencyAmount("star"), 5);
}

}  // namespace

/*
 * Builds the whole house scene from its content and checks that its sections are there and
 * connected. It first looks at a fresh install: doors with the right components, a locked minigame
 * door, one prop and a closed price window. Then it reports the first story as finished, which has
 * to open the door, unlock the minigame and bring in another prop. The managers are reached
 * through static Instance references, so the fixture clears these at the end.
 */
#include <gtest/gtest.h>

#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/GameObject.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "house/RoomUnlockManagerData.h"
#include "house/doors/AnimatedDoorHorizontal.h"
#include "house/doors/AnimatedDoorVertical.h"
#include "items/food/FoodItemManagerData.h"
#include "items/registry/HouseItemManagerData.h"
#include "items/store/CraftedItemsManager.h"
#include "items/unlockable/UnlockableItemManager.h"
#include "items/unlockable/UnlockableItemManagerData.h"
#include "minigames/frame/DoorLoadMinigame.h"
#include "minigames/frame/MinigameManager.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "screens/MovingUIInventoryItem.h"
#include "screens/StoryTimeBuyUI.h"
#include "story/StoryTimeManager.h"
#include "tests/support/HouseContent.h"
#include "tests/support/EngineTest.h"

namespace {

/// The house scene built from its content on a fresh install, without a window.
class HouseStorySectionsTest : public testsupport::EngineTest {
protected:
    HouseStorySectionsTest() {
        // The task mode is set ahead of SavedData::Init, and both come before any object is
        // created.
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        SavedData::Init();
        engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    }
    ~HouseStorySectionsTest() override {
        // The static references outlive a single test. This destructor body runs before the base
        // fixture's own teardown, so the references are dropped first and the next test starts
        // without them.
        CurrencyManager::Instance.reset();
        StoryTimeBuyUI::Instance.reset();
        CraftedItemsManager::Instance.reset();
        MinigameManager::Instance.reset();
        UnlockableItemManager::Instance.reset();
        AnimalManager::Instance.reset();
        HouseManager::Instance.reset();
        StoryTimeManager::Instance.reset();
    }
};

}  // namespace

TEST_F(HouseStorySectionsTest, TheHouseHasItsDoorsItsFirstPropsAndAClosedPriceWindowOverTheInventory) {
    BuildHouseScene();
    StepFrames(3);
    engine::GameObject* kitchen = engine::GameObject::Find("KitchenDoor");
    // The log is printed on failure, since a section that could not be built is more easily traced
    // there than from a null pointer.
    ASSERT_NE(kitchen, nullptr) << log.Dump();
    EXPECT_NE(kitchen->GetComponent<AnimatedDoorHorizontal>(), nullptr);
    engine::GameObject* cupboard = engine::GameObject::Find("BathroomCupboard");
    ASSERT_NE(cupboard, nullptr);
    EXPECT_NE(cupboard->GetComponent<AnimatedDoorVertical>(), nullptr);
    engine::GameObject* jumper = engine::GameObject::Find("JumperDoor");
    ASSERT_NE(jumper, nullptr);
    auto* door = jumper->GetComponent<DoorLoadMinigame>();
    ASSERT_NE(door, nullptr);
    // Nothing has been saved yet, so the door has neither a finished story nor an unlocked
    // minigame to open it.
    EXPECT_FALSE(door->minigameUnlocked()) << "its story is not played on a fresh install";
    EXPECT_NE(MinigameManager::Instance.get(), nullptr);

    UnlockableItemManager* props = UnlockableItemManager::Instance.get();
    ASSERT_NE(props, nullptr);
    // Total and name are checked together: the toy ball is present and no other prop has appeared
    // early.
    EXPECT_EQ(props->spawnedObjects.size(), 1u);
    EXPECT_EQ(props->spawnedObjects.count("NurseryToyBall"), 1u);

    ASSERT_NE(StoryTimeBuyUI::Instance.get(), nullptr);
    // The window object exists from the start and is merely inactive, so it can be reached through
    // Instance while closed.
    EXPECT_FALSE(StoryTimeBuyUI::Instance->gameObject()->activeSelf());
    EXPECT_EQ(engine::FindObjectsOfType<MovingUIInventoryItem>(true).size(), 2u) << "the reward and the star";
    // The row the coins come from stands only beside the open price window: the star bar is the HUD's one row.
    ASSERT_TRUE(StoryTimeBuyUI::Instance->inventoryRow);
    EXPECT_FALSE(StoryTimeBuyUI::Instance->inventoryRow->activeSelf());
    // Objects can exist even though part of their content was rejected, so the log is also
    // searched for the names of these three sections.
    EXPECT_EQ(log.CountContaining("doors"), 0) << log.Dump();
    EXPECT_EQ(log.CountContaining("unlockable"), 0) << log.Dump();
    EXPECT_EQ(log.CountContaining("storyPriceWindow"), 0) << log.Dump();

    // The first story played: the door opens to its minigame and the flower pot appears.
    StoryTimeManager::Instance->FinishedStoryTimes.push_back("1_KitchenBreakfast");
    // The story is in FinishedStoryTimes before the event goes out, so a handler that consults the
    // list finds it there. No story is actually played.
    StoryTimeManager::OnStoryTimeFinished.Invoke("1_KitchenBreakfast");
    EXPECT_TRUE(door->minigameUnlocked());
    // The unlock has to reach the manager as well as the door, because the manager holds the state
    // that doors made later start from.
    EXPECT_EQ(MinigameManager::Instance->GetMinigameState(Minigame::Jumper), MinigameState::Unlocked);
    EXPECT_EQ(props->spawnedObjects.count("KitchenFlowerPot"), 1u);
}

/*
 * Opens boxes in the complete house scene, where registry, touch hub, star bar, pop-up, tutorial
 * and hatching window work together. One fixture builds the house from a prepared save and reaches
 * the box by direct calls; the other plays the tutorial from the start and taps with a scripted
 * finger. In both, a tap costs one reward unit and sets the registry's isOpeningItem, and waits
 * made of the boxes' and window's own time constants carry the test through flight, lock, taps and
 * closing. Afterwards touches and flag must be free again.
 */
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
#include "foundation/currency/ICurrencyFlight.h"
#include "foundation/save/SavedData.h"
#include "foundation/touch/TouchControls.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "house/hints/ItemHint.h"
#include "house/RoomUnlockManagerData.h"
#include "items/boxes/EggBox.h"
#include "items/food/FoodItemManagerData.h"
#include "items/registry/HouseItemManagerData.h"
#include "items/registry/ItemManager.h"
#include "screens/HatchingUI.h"
#include "screens/ItemPurchasePopUp.h"
#include "screens/TutorialManager.h"
#include "items/boxes/ItemBox.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/HouseContent.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PlayedHouseTest.h"

namespace {

/// The "House" scene from its content after the tutorial, headless, with one reward star and the
/// first living room open.
class BoxSceneTest : public testsupport::EngineTest {
protected:
    // The save is initialised first because the values below go into it, and they are in place
    // before a test builds the house that reads them. The currency manager is likewise made before
    // the scene.
    BoxSceneTest() {
        SavedData::Init();
        input = testsupport::UseScriptedHouseInput();
        currencies = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        SavedData::SetInt("FirstTimePlaying", 0);
        SavedData::SetInt("Completed_Tutorial", 6);
        SavedData::SetInt("Unlocked_Animal_cat", 2);
    }
    // Ends what UseScriptedHouseInput began, so the next test does not inherit this scene or its
    // input.
    ~BoxSceneTest() override {
        testsupport::EndScriptedHouseScene();
    }
    // Queues a short press and lets it play while the gap passes, so the gap must be long enough
    // for the window to take the tap before the next one.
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
    // The box is looked up only after its room has been made active and has had a few frames to
    // settle.
    house->SetRoomActive("LivingRoom1");
    StepFrames(3);
    ItemManager* registry = ItemManager::Instance.get();
    ASSERT_NE(registry, nullptr);
    EggBox* box = registry->GetEggBox("bunny");
    ASSERT_NE(box, nullptr) << log.Dump();
    HatchingUI* window = HatchingUI::Instance.get();
    ASSERT_NE(window, nullptr);
    // Puts exactly one unit in hand by writing the amount directly, so the check for 0 at the end
    // means this box was paid for once.
    currencies->currentCurrencies["reward"] = 1;
    box->isSelected = true;
    box->SetBoxState(true);

    // Calls the box directly; only the later taps on the window go through the scripted finger.
    box->OnClickStart({0, 0, 0});
    box->OnClickEnd({0, 0, 0});
    ASSERT_TRUE(registry->isOpeningItem);
    EXPECT_NE(engine::GameObject::Find("FlyingCurrency(Clone)"), nullptr) << "the unit flies from the star bar";
    // The flying unit lands before the full star time is over, and the lock may not drop in
    // between.
    StepSeconds(ICurrencyFlight::kLandingTime + 0.05);
    EXPECT_FALSE(box->lockRemoved) << "the lock waits for the star's landing pop";
    // The landing time has already been waited for and is subtracted here. Together the two steps
    // cover star flight, lock drop and box flight, with 0.35 s to spare.
    StepSeconds(HatchableBox::STAR_FLIGHT_TIME - ICurrencyFlight::kLandingTime + HatchableBox::LOCK_DROP_TIME +
                HatchingUI::BOX_FLY_TIME + 0.3);
    ASSERT_TRUE(window->isOpen()) << log.Dump();
    EXPECT_EQ(window->eggBox(), box);
    // An egg box needs four taps and has no pause of a second between them, so 0.3 s is enough.
    // The level goes from 1 to 5.
    for (int tap = 0; tap < 4; ++tap) TapWindow(0.3f);
    EXPECT_EQ(window->unboxLevel, 5) << "four taps through the window's own tap surface";
    // Covers the delay after the last tap, the automatic end click and the ending animation; the
    // creature becomes an egg only when all three are over.
    StepSeconds(0.15 + HatchingUI::WAIT_FOR_AUTO_END_CLICK_TIME + HatchingUI::WAIT_FOR_ENDING_ANIM_TIME + 0.1);
    EXPECT_EQ(AnimalManager::GetAnimalStage("bunny"), AnimalManager::AnimalStage::Egg);
    EXPECT_NE(house->GetAnimalObject("bunny"), nullptr) << "the new egg is in the house";
    EXPECT_EQ(currencies->GetCurrencyAmount("reward"), 0);
    // The flag and the touches are checked after the window has closed, since a box tapped during
    // the closing would be refused.
    StepSeconds(HatchingUI::CLOSE_TIME + 0.2);
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(registry->isOpeningItem) << "other boxes can be opened again";
    ASSERT_TRUE(TouchControls::Instance);
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    EXPECT_EQ(registry->GetEggBox("bunny"), nullptr);
}

/// The house played from a fresh install by a child's touches up to the first feed (the stage the
/// feeding raises) with a reward unit in hand, for the boxes the tutorial offers then.
class TutorialBoxSceneTest : public testsupport::PlayedHouseTest {
protected:
    /// A finger's tap on the box's picture, through the touch hub.
    void TapBox(HatchableBox* box) {
        // Aims at the middle of the drawn picture, turned from world to screen coordinates, so the
        // tap lands wherever the camera shows the box.
        const engine::Vec2 at = testsupport::OnScreen(box->spriteRenderer->bounds().center);
        input->Finger(0).Press(at).Hold(1).Release();
        // Four frames let the press and release pass through the touch hub and reach the box.
        StepFrames(4);
    }
    void TapWindow(float gap) {
        // The middle is computed from the current screen size, so it does not depend on a fixed
        // resolution.
        input->Finger(0).Press({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f}).Hold(1).Release();
        StepSeconds(gap);
    }
    // Carries an item box from the accepted tap to the closed window. Five taps are spaced by 1.05
    // s because a click made while the previous one still plays is not counted. A failed ASSERT
    // leaves only this helper, so the caller has to check for fatal failures itself.
    void OpenTheBoxInTheWindow(HatchingUI* window) {
        StepSeconds(HatchableBox::STAR_FLIGHT_TIME + HatchableBox::LOCK_DROP_TIME + HatchingUI::BOX_FLY_TIME + 0.3);
        ASSERT_TRUE(window->isOpen()) << log.Dump();
        for (int tap = 0; tap < 5; ++tap) TapWindow(1.05f);
        StepSeconds(HatchingUI::WAIT_FOR_AUTO_END_CLICK_TIME + HatchingUI::WAIT_FOR_ENDING_ANIM_TIME + HatchingUI::CLOSE_TIME + 0.3);
    }
};

TEST_F(TutorialBoxSceneTest, BetweenTheFirstFeedAndTheFirstMinigameTheNurseryLampsBoxOpensFromAFingersTap) {
    using Move = testsupport::RoadPlayer::Move;
    // Neither a story nor a box is paid on the way: the unit stays in hand.
    PlayTo(
        [] {
            // Stops when three things hold together: the tutorial stands exactly at the first
            // feed, at least one unit is in hand, and no pickup is left in the house that could
            // still change the amount.
            return SavedData::GetInt(TutorialManager::completedTutorialString, 0) ==
                       static_cast<int>(TutorialManager::TutorialStageProgress::FeedFirstBaby) &&
                   CurrencyManager::Instance->GetCurrencyAmount("reward") >= 1 && HouseController::Instance->LivePickups().empty();
        },
        {Move::Grow, Move::Feed});
    // A fatal failure inside PlayTo returns only from PlayTo, so the test must stop here on its
    // own.
    if (HasFatalFailure()) return;
    CurrencyManager* currencies = CurrencyManager::Instance.get();
    // The way here may have earned more than one unit, so the price is later checked as a
    // difference and not as a fixed amount.
    const int units = currencies->GetCurrencyAmount("reward");
    ItemManager* registry = ItemManager::Instance.get();
    ASSERT_NE(registry, nullptr);
    ItemBox* lampBox = registry->GetItemBox("nursery_lamp");
    ASSERT_NE(lampBox, nullptr) << "the house has the lamp the tutorial offers, in its box\n" << log.Dump();
    EXPECT_TRUE(lampBox->isSelected);
    EXPECT_TRUE(lampBox->isActive());
    // The lamp's box must be the only one offered: every other box in the list has to be neither
    // selected nor active.
    for (const auto& box : registry->activeHatchableBoxList)
        if (box.get() != lampBox) EXPECT_FALSE(box->isSelected || box->isActive()) << box->gameObject()->name();
    ASSERT_TRUE(TutorialManager::Instance);
    // Allows up to 600 frames, since the tutorial's pointer does not have to appear in the frame
    // the stage is reached.
    EXPECT_TRUE(StepUntil([] { return static_cast<bool>(TutorialManager::Instance->hatchItemActionHint); }, 60 * 10))
        << "the tutorial points at the box";
    // The offered box has its golden arrow over the lock, hopping while the box can be opened.
    auto* arrow = dynamic_cast<ItemHint*>(lampBox->itemHint.get());
    // The box holds its hint under a more general type; the cast gives null for a missing hint or
    // one of another kind, and the assertion catches both.
    ASSERT_NE(arrow, nullptr) << "the offered box has its hint";
    EXPECT_TRUE(arrow->IsShown());
    EXPECT_TRUE(arrow->HintActive());
    ASSERT_TRUE(arrow->picture);
    EXPECT_TRUE(arrow->picture->gameObject()->activeInHierarchy());
    EXPECT_GT(arrow->picture->position().y, lampBox->GetStarPosition()->position().y) << "it floats above the lock";
    // Taken while the hint lives, so its disappearance together with the box can be seen
    // afterwards.
    const engine::Ref<ItemHint> hintLeft(arrow);

    TapBox(lampBox);
    ASSERT_TRUE(registry->isOpeningItem) << "the finger's tap reached the box\n" << log.Dump();
    ASSERT_NO_FATAL_FAILURE(OpenTheBoxInTheWindow(HatchingUI::Instance.get()));
    EXPECT_TRUE(SavedData::HasKey("nursery_lamp_unlocked")) << log.Dump();
    EXPECT_EQ(currencies->GetCurrencyAmount("reward"), units - 1);
    EXPECT_EQ(registry->GetItemBox("nursery_lamp"), nullptr);
    // Gives the removal of the box and its hint two frames to take effect.
    StepFrames(2);
    EXPECT_FALSE(hintLeft) << "the opened box took its hint along";
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    EXPECT_FALSE(registry->isOpeningItem);
}

TEST_F(BoxSceneTest, AnEggBoxTappedWithNothingToPayShowsThePopUpAndTheUnitEarnedThenOpensIt) {
    BuildHouseScene();
    StepFrames(3);
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    house->SetRoomActive("LivingRoom1");
    StepFrames(3);
    ItemManager* registry = ItemManager::Instance.get();
    // A missing registry gives a null box, so the single assertion below covers both cases.
    EggBox* box = registry ? registry->GetEggBox("chick") : nullptr;
    ASSERT_NE(box, nullptr) << log.Dump();
    ItemPurchasePopUp* popUp = ItemPurchasePopUp::Instance.get();
    ASSERT_NE(popUp, nullptr) << "the house has the earn-currency pop-up";
    // Offered in an open room, with nothing to pay.
    registry->RefreshActiveBoxes();
    ASSERT_TRUE(box->isSelected) << "the registry offers it";
    box->OnClickStart({0, 0, 0});
    box->OnClickEnd({0, 0, 0});
    StepSeconds(popUp->tweenSpeed + 0.1);
    ASSERT_TRUE(popUp->isOpen()) << log.Dump();
    EXPECT_EQ(popUp->currentEggBox.get(), box);
    EXPECT_FALSE(registry->isOpeningItem);

    // A unit arrives (as the star bar pays it): the pop-up closes and the box opens by itself.
    currencies->ChangeCurrency("reward", 1, true);
    EXPECT_TRUE(registry->isOpeningItem);
    StepSeconds(popUp->tweenSpeed);
    EXPECT_FALSE(popUp->gameObject()->activeSelf());
    // The usual waits from tap to open window apply, though here the arriving unit took the place
    // of a tap.
    StepSeconds(HatchableBox::STAR_FLIGHT_TIME + HatchableBox::LOCK_DROP_TIME + HatchingUI::BOX_FLY_TIME + 0.3);
    EXPECT_TRUE(HatchingUI::Instance->isOpen());
    EXPECT_EQ(HatchingUI::Instance->eggBox(), box);
    // The unit that arrived was spent on the box the pop-up had remembered.
    EXPECT_EQ(currencies->GetCurrencyAmount("reward"), 0);
}

}  // namespace

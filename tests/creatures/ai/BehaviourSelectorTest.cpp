/*
 * Pins down how the next action is scored and chosen, without letting the creature act on the
 * result. Needs decide first which kind of action is wanted; the candidates of that kind are then
 * filtered by availability, area and the last item used, and scored with a small random term. The
 * highest score wins if it reaches 15, otherwise the selector returns null. Scripted draws and
 * hand-set needs make each outcome exact.
 */
#include <gtest/gtest.h>

#include "creatures/ai/AnimalInteraction.h"
#include "creatures/ai/BehaviourSelector.h"
#include "tests/support/AIFixture.h"

namespace {

class BehaviourSelectorTest : public AIFixture {
protected:
    BehaviourSelectorTest() {
        cat = MakeGrown("cat", OnFloor(0, 0));
        // The decision itself is the test's: the creature does not decide on its own.
        cat->ChangeBehaviourState(GrownAnimal::ANIMAL_BEHAVIOUR_STATE::Manual);
    }
    // Switches to AI only for the length of the call, so the creature cannot decide for itself
    // between the test's own calls.
    AIAction* Choose() {
        cat->ChangeBehaviourState(GrownAnimal::ANIMAL_BEHAVIOUR_STATE::AI);
        AIAction* chosen = BehaviourSelector::SelectNextAction(cat);
        cat->ChangeBehaviourState(GrownAnimal::ANIMAL_BEHAVIOUR_STATE::Manual);
        return chosen;
    }
    Adult* cat = nullptr;
};

// The score is the base, plus the need change capped at what is missing up to 100, plus weight
// times distance rounded down. A weight of 0.5 over 3 units gives 1.5, floored to 1, hence 5 + 1 =
// 6.
TEST_F(BehaviourSelectorTest, UtilityIsBasePlusCappedNeedGainsPlusFlooredDistance) {
    struct Case {
        int base;
        float weight;
        float distance;
        AnimalNeedKVP change;
        int needValue;
        int expected;
    };
    const Case cases[] = {
        {30, -1, 10, {ANIMAL_NEEDS::HUNGER, 40}, 80, 40},   // 30 + min(20, 40) − 10
        {30, -1, 10, {ANIMAL_NEEDS::HUNGER, 40}, 100, 20},  // a full need gains nothing
        {0, -1, 0, {ANIMAL_NEEDS::FUN, -15}, 50, -15},      // a lowering change costs its full amount
        {5, -1, 2.5f, {ANIMAL_NEEDS::ENERGY, 0}, 0, 2},     // floor(−2.5) is −3
        {5, 0.5f, 3, {ANIMAL_NEEDS::ENERGY, 0}, 0, 6},
    };
    for (const Case& c : cases) {
        ObjectOfInterest* action = MakeAction("item", c.distance, OOI_TYPE::GENERIC, c.base, {c.change});
        action->weight_distance = c.weight;
        cat->SetNeedValue(c.change.need, c.needValue);
        EXPECT_EQ(BehaviourSelector::CalculateUtility(action, cat), c.expected) << c.base << " " << c.distance;
        // Takes the scored item out of the scene before the next case adds its own.
        action->gameObject()->SetActive(false);
    }

    Adult* dog = MakeGrown("dog", OnFloor(5, 0));
    auto* social = cat->gameObject()->AddComponent<AnimalInteraction>();
    social->baseScore = 20;
    social->target = dog;
    // The base of 20 less the 5 units between cat and dog.
    EXPECT_EQ(BehaviourSelector::CalculateInteractionUtility(social, cat, dog), 15);
    // Asked without a partner, the social action scores 0; its real score comes only from the call
    // that names the other creature.
    EXPECT_EQ(social->CalculateUtility(cat), 0);
}

TEST_F(BehaviourSelectorTest, NeedsChooseTheKindFoodOverSleepOnlyWhenFoodCanBeHad) {
    ObjectOfInterest* play = MakeAction("toy", 2, OOI_TYPE::GENERIC);
    ObjectOfInterest* bed = MakeAction("bed", 3, OOI_TYPE::SLEEP);
    ObjectOfInterest* fridge = MakeAction("fridge", 4, OOI_TYPE::FOOD);
    RoomData* kitchen = house->rooms.front();
    struct Case {
        int energy, hunger;
        bool kitchenActive;
        AIAction* expected;
    };
    // Low energy asks for the bed and low hunger for the fridge, with food first when both are
    // low. In an inactive kitchen the food request is dropped: the choice falls to the bed if
    // energy is low, else to play.
    const Case cases[] = {
        {50, 50, true, play}, {0, 50, true, bed}, {0, 0, true, fridge}, {50, 0, true, fridge},
        {0, 0, false, bed},   {50, 0, false, play},
    };
    for (const Case& c : cases) {
        kitchen->isActive = c.kitchenActive;
        SetNeeds(cat, c.energy, 50, 50, c.hunger);
        EXPECT_EQ(Choose(), c.expected) << c.energy << " " << c.hunger << " " << c.kitchenActive;
    }
}

TEST_F(BehaviourSelectorTest, AfterASleepDecisionFellBackTheNextOneDoesNotInsistOnSleep) {
    ObjectOfInterest* play = MakeAction("toy", 2, OOI_TYPE::GENERIC);
    ObjectOfInterest* bed = MakeAction("bed", 3, OOI_TYPE::SLEEP);
    SetNeeds(cat, 0, 50, 50, 50);
    AI(cat)->lastNonNullAction = bed;
    // An empty last action after a sleep means that the latest decision led to nothing. Insisting
    // on the bed again could repeat that forever, so play is allowed.
    AI(cat)->lastAction = nullptr;
    EXPECT_EQ(Choose(), play);
    AI(cat)->lastAction = bed;  // the sleep was the last decision: sleep is still wanted
    EXPECT_EQ(Choose(), bed);
}

TEST_F(BehaviourSelectorTest, StrictlyGreaterScoreWinsInQueryOrderAndFourteenIsNotEnough) {
    ObjectOfInterest* first = MakeAction("first", 2, OOI_TYPE::GENERIC, 20);
    ObjectOfInterest* second = MakeAction("second", 3, OOI_TYPE::GENERIC, 20);
    // Each candidate takes one draw, in query order: the first push is for the first item, the
    // second for the other. At 20 + 0 each they tie, and a tie does not replace the earlier one.
    random->PushInt(0);
    random->PushInt(0);
    EXPECT_EQ(Choose(), first);
    random->PushInt(0);
    random->PushInt(1);  // the random term lifts the second above the first
    EXPECT_EQ(Choose(), second);

    first->baseScore = second->baseScore = 14;
    random->PushInt(0);
    random->PushInt(0);
    // 14 + 0 stays below the threshold of 15 for both.
    EXPECT_EQ(Choose(), nullptr);
    random->PushInt(1);
    random->PushInt(0);
    EXPECT_EQ(Choose(), first);  // 14 + 1 reaches the threshold
}

TEST_F(BehaviourSelectorTest, AGenericDecisionSkipsTheLastItemAndUnavailableOrFarActions) {
    ObjectOfInterest* toy = MakeAction("toy", 2, OOI_TYPE::GENERIC, 100);
    UseItem* item = ItemOf(toy);
    ObjectOfInterest* second = AddAction(item, OOI_TYPE::GENERIC, 90);
    ObjectOfInterest* other = MakeAction("ball", 4, OOI_TYPE::GENERIC, 50);
    // The box reaches 160 to each side of the cat, so this item lies outside it although its 500
    // would beat all the others.
    MakeAction("far", 170, OOI_TYPE::GENERIC, 500);  // outside the 320-wide box
    // The whole item is skipped, not just its last action; otherwise the second action, at 90,
    // would win over the ball's 50.
    AI(cat)->lastNonNullAction = toy;
    EXPECT_EQ(Choose(), other);  // neither action of the last item
    AI(cat)->lastNonNullAction = nullptr;
    item->available = false;
    EXPECT_EQ(Choose(), other);
    item->available = true;
    // Both actions must be disabled, as either one alone would still outscore the ball.
    second->manualDisable = true;
    toy->manualDisable = true;
    EXPECT_EQ(Choose(), other);
    (void)second;
}

TEST_F(BehaviourSelectorTest, AnItemOutsideTheActiveAreaIsNeverAvailable) {
    ObjectOfInterest* toy = MakeAction("toy", 2);
    EXPECT_TRUE(toy->CheckAvailability(cat, true));
    static_cast<engine::BoxCollider*>(house->activeAreaConfiner.get())->SetSize({2, 40, 40});
    // The area now covers x from −11 to −9, which leaves out the toy at 2.
    house->activeAreaConfiner->transform()->SetPosition({-10, 0, 0});
    EXPECT_FALSE(toy->CheckAvailability(cat, true));
    EXPECT_EQ(Choose(), nullptr);
}

TEST_F(BehaviourSelectorTest, AKidReadyToGrowGetsNoAction) {
    MakeAction("toy", 2);
    house->babyFoodMachine = nullptr;
    Kid* kid = MakeGrown<Kid>("dog", OnFloor(1, 0));
    kid->ChangeBehaviourState(GrownAnimal::ANIMAL_BEHAVIOUR_STATE::Manual);
    // Shows that the toy can be chosen before growth begins, so the null below comes from the kid
    // being ready and not from an empty scene.
    EXPECT_NE(BehaviourSelector::SelectNextAction(kid), nullptr);
    kid->sleepEatCycleCountCompleted = 100;
    // Control returns to the AI before growth is requested, and the assertion confirms that the
    // kid did become ready.
    kid->ChangeBehaviourState(GrownAnimal::ANIMAL_BEHAVIOUR_STATE::AI);
    kid->GrowUpStart();
    ASSERT_TRUE(kid->readyToGrowUp());
    EXPECT_EQ(BehaviourSelector::SelectNextAction(kid), nullptr);
}

}  // namespace

/*
 * Checks how grown creatures eat, make bottles and sleep when food or the creature itself is
 * dragged about the house. FoodTouches holds the drag helpers and sits on top of either of two
 * bases: HouseSceneFood writes saved data and builds the scene from it, while PlayedHouseFood
 * reaches the wanted stage by play. In the first, the Save helpers must run before Build; in the
 * second, PlayToKid or PlayToAdult must run before House. The tests then compare the live objects
 * with the saved records, since an item leaving the floor has to leave both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "creatures/Adult.h"
#include "creatures/Kid.h"
#include "creatures/animation/SkinController.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalParameters.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/ui/UIEvent.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "items/food/Food.h"
#include "items/machines/BabyFoodMachine.h"
#include "items/nursery/NurseryBed.h"
#include "items/machines/FPMManager.h"
#include "foundation/timer/TimerManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HouseContent.h"
#include "tests/support/PlayedHouseTest.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;

/// Touch helpers over any house.
template <class Base>
class FoodTouches : public Base {
protected:
    // The index is checked before the entry, and the entry's object before its component, so a
    // list that is too short or an emptied entry gives null instead of a bad access.
    static Food* FloorFood(HouseController* house, std::size_t i = 0) {
        if (i >= house->foodItems.size() || !house->foodItems[i].object) return nullptr;
        return house->foodItems[i].object->GetComponent<Food>();
    }
    /// A finger goes down on `from`, follows `to()` over `frames` frames, stays over it while the
    /// camera settles and lifts once `ready()` holds (or after two seconds).
    void Drag(engine::Vec3 from, const std::function<engine::Vec3()>& to, const std::function<bool()>& ready = nullptr,
              int frames = 30) {
        // StepFrames comes from a base that is a template parameter, so it needs `this->` to be
        // found. Input() is declared in this class and does not.
        testsupport::DragFinger(Input(), [this](int n) { this->StepFrames(n); }, from, to, ready, frames);
        this->StepFrames(2);
    }
    // Used as the `ready` condition of a drag: the finger keeps waiting over a creature that is
    // busy with something else and lifts when it can take the food.
    static bool IdleOrMoving(const GrownAnimal* animal) {
        return animal->bodyState() == Body::Idle || animal->bodyState() == Body::Moving;
    }
    /// Over the middle of the creature's body (food floats a little above the finger).
    static engine::Vec3 BodyMiddle(const GrownAnimal* animal) { return animal->transform()->position() + engine::Vec3{0, 0.5f, 0}; }
    // Each fixture keeps its scripted input in a member of its own or of its base, which this
    // template cannot name, so it asks for it through this call.
    virtual engine::ScriptedInputProvider& Input() = 0;
};

/// The "House" scene of a returning player whose cat has grown, built from its content, headless,
/// with scripted touches: for what play cannot bring in a few seconds (a saved floor record, an
/// apple from the fridge).
class HouseSceneFood : public FoodTouches<testsupport::EngineTest> {
protected:
    HouseSceneFood() {
        SavedData::Init();
        input = testsupport::UseScriptedHouseInput();
        engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        // These two values skip the intro. They are set in the constructor so that they are stored
        // before any test can call Build.
        SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
        SavedData::SetInt("Completed_Tutorial", 4);
    }
    ~HouseSceneFood() override {
        testsupport::EndScriptedHouseScene();
    }

    /// The cat at a stage, standing at (x, floor, z) when the house starts.
    static void SaveCat(AnimalManager::AnimalStage stage, float x, float z) {
        SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + "cat", static_cast<int>(stage));
        AnimalHouseData record;
        record.position[0] = x;
        // The record's position has two entries, x and then z, so index 1 is the depth and not the
        // height; no height is saved.
        record.position[1] = z;
        record.InitNeeds();
        // The whole animals string is replaced, so after this call the cat is the only creature
        // with a record.
        SavedData::SetString(HouseManager::AnimalString, HouseManager::FormatAnimalsData({{"cat", record}}));
    }
    /// A piece of food saved on the floor.
    static void SaveFloorFood(const std::string& key, engine::Vec3 at) {
        // The record replaces the whole saved floor, so a second call would drop the first piece
        // of food. The height in `at` is stored but not kept on restoring: the food is put on the
        // floor at its depth.
        auto food = std::make_shared<CollectibleData>();
        food->type = CollectibleType::Food;
        food->key = key;
        food->amount = 1;
        food->position = at;
        SavedData::SetString(HouseManager::collectableString, HouseManager::FormatCollectables({food}));
    }
    HouseController* Build() {
        // The saved state is taken up while the scene is built and during the first three frames.
        // The returned pointer may be null, so tests assert it before use.
        BuildHouseScene();
        StepFrames(3);
        return HouseController::Instance.get();
    }
    engine::ScriptedInputProvider& Input() override { return *input; }

    std::shared_ptr<engine::ScriptedInputProvider> input;
};

/// The whole program from a fresh install, the cat grown by a child's touches.
class PlayedHouseFood : public FoodTouches<testsupport::PlayedHouseTest> {
protected:
    engine::ScriptedInputProvider& Input() override { return *input; }
    HouseController* House() {
        // Sixty frames let the house settle after the played part before its pointer is taken.
        StepFrames(60);
        return HouseController::Instance.get();
    }
};

TEST_F(HouseSceneFood, ASavedBottleComesBackOnTheFloorAndAHungryKidWalksToItAndEatsIt) {
    // The bottle lies deeper than the kid: it walks away from the camera to it.
    SaveCat(AnimalManager::AnimalStage::Kid, 0, -4);
    // The height of 5 is deliberately wrong for this depth, so that the check further down can
    // tell a floor position from a copied one.
    SaveFloorFood(Food::MILK_FOOD_KEY, {3, 5, -1.5f});
    HouseController* house = Build();
    ASSERT_NE(house, nullptr);
    ASSERT_NE(house->babyFoodMachine, nullptr);
    Food* bottle = FloorFood(house);
    ASSERT_NE(bottle, nullptr) << "the saved bottle is restored";
    EXPECT_EQ(house->foodItems.size(), 1u);
    // Restoring creates a floor item from a record that already exists. If it also registered the
    // item as new, the list would hold two and the bottle would double on the next save.
    EXPECT_EQ(HouseManager::Instance->collectablesData.size(), 1u) << "restoring keeps one record";
    const engine::Vec3 at = bottle->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 3);
    EXPECT_FLOAT_EQ(at.z, -1.5f);
    EXPECT_NEAR(at.y, HouseController::GetFloorYFromZStatic(-1.5f), 1e-4f) << "on the floor, not at the saved height";
    EXPECT_TRUE(bottle->foodSlot.canEatKid);
    EXPECT_FALSE(bottle->foodSlot.canEatAdult);
    ASSERT_NE(bottle->spawnedShadow, nullptr) << "a milk bottle gets its shadow again";
    // A Ref is kept instead of a raw pointer because the shadow is destroyed during the meal, and
    // the Ref then tests false.
    engine::Ref<engine::GameObject> shadow = bottle->spawnedShadow;
    StepFrames(1);
    EXPECT_NEAR(shadow->transform()->position().x, 3, 1e-4f) << "under the bottle";

    Kid* kid = house->GetAnimalObject("cat")->GetComponent<Kid>();
    ASSERT_NE(kid, nullptr);
    kid->SetNeedValue(ANIMAL_NEEDS::HUNGER, 0);
    ASSERT_TRUE(StepUntil([&] { return kid->bodyState() == Body::Eating; }, 60 * 30)) << "the AI sends the kid to the bottle";
    // The kid starts at x = 0 and the bottle lies at x = 3, so ending within 1.5 of it means that
    // the kid walked more than 1.5 units and did not eat from afar.
    EXPECT_LT(std::abs(kid->transform()->position().x - 3), 1.5f) << "it ate where the bottle lay";
    // The record must be gone as soon as the kid is seen eating, not at the end of the meal, so a
    // save made while it eats does not bring the bottle back.
    EXPECT_TRUE(HouseManager::Instance->collectablesData.empty()) << "an eaten bottle leaves the saved floor";
    StepFrames(1);
    EXPECT_FALSE(shadow) << "and its shadow";
    // The item list and the body state are waited for together, because hunger and didEat are only
    // read once the meal is completely over.
    ASSERT_TRUE(StepUntil([&] { return house->foodItems.empty() && kid->bodyState() != Body::Eating; }, 60 * 20));
    EXPECT_EQ(kid->GetNeedValue(ANIMAL_NEEDS::HUNGER), 100);
    EXPECT_TRUE(kid->didEat);
}

// The first cat needs no cycles as a kid: grown by play, only its meal is missing.
TEST_F(PlayedHouseFood, AKidFedADraggedBottleOffersToGrowAndATapMakesItAnAdult) {
    // A fatal failure inside a helper returns only from that helper. The wrapper stops this test
    // too, so it does not go on with a house that was never played that far.
    ASSERT_NO_FATAL_FAILURE(PlayToKid());
    HouseController* house = House();
    ASSERT_NE(house, nullptr);
    Kid* kid = house->GetAnimalObject("cat")->GetComponent<Kid>();
    ASSERT_NE(kid, nullptr);
    // The comparison is "at least", since the needed number may be 0 and a key that was never
    // written also reads as 0.
    EXPECT_GE(SavedData::GetInt(std::string(Kid::GrowthCyclePrefix) + "cat", 0),
              AnimalParameters().GetEatSleepIterations("cat"));
    EXPECT_FALSE(kid->readyToGrowUp()) << "the cycles are done, the meal is not";
    kid->SetNeedValue(ANIMAL_NEEDS::HUNGER, 60);

    BabyFoodMachine* machine = house->babyFoodMachine.get();
    // How many bottles are left depends on the play before, so the count is remembered and
    // compared by difference.
    const int bottles = machine->GetActiveBottleCount();
    ASSERT_GT(bottles, 0);
    Drag(machine->transform()->position() + engine::Vec3{0, 0.9f, -0.2f}, [&] { return BodyMiddle(kid); },
         [&] { return IdleOrMoving(kid); });
    EXPECT_EQ(machine->GetActiveBottleCount(), bottles - 1);
    // Only two frames have passed since the finger lifted, which leaves no time for the kid to
    // walk to a bottle on the floor.
    EXPECT_EQ(kid->bodyState(), Body::Eating) << "a bottle let go over the kid is eaten at once";
    ASSERT_TRUE(StepUntil([&] { return kid->readyToGrowUp(); }, 60 * 20));
    EXPECT_TRUE(house->foodItems.empty());
    EXPECT_EQ(kid->GetNeedValue(ANIMAL_NEEDS::HUNGER), 100);

    input->Finger(0).Press(testsupport::OnScreen(BodyMiddle(kid))).Hold(1).Release();
    ASSERT_TRUE(StepUntil([] { return AnimalManager::GetAnimalStage("cat") == AnimalManager::AnimalStage::Adult; }, 60 * 5));
    // The saved stage and the creature's object are waited for separately. The object is checked
    // for null on each try, as it may be absent while the kid is replaced.
    ASSERT_TRUE(StepUntil([&] { return house->GetAnimalObject("cat") && house->GetAnimalObject("cat")->GetComponent<Adult>(); }, 60 * 10));
}

TEST_F(HouseSceneFood, AnAdultEatsFoodDroppedOnItUpToHunger90AndAnInterruptedMealStillCounts) {
    SaveCat(AnimalManager::AnimalStage::Adult, 2, -1);
    SaveFloorFood("Apple", {-2, 0, -1.5f});
    HouseController* house = Build();
    ASSERT_NE(house, nullptr);
    Adult* adult = house->GetAnimalObject("cat")->GetComponent<Adult>();
    ASSERT_NE(adult, nullptr);
    Food* apple = FloorFood(house);
    ASSERT_NE(apple, nullptr);
    ASSERT_TRUE(apple->foodSlot.canEatAdult);

    // One above the limit: the apple falls back to the floor and stays on offer.
    adult->SetNeedValue(ANIMAL_NEEDS::HUNGER, 91);
    // The limit includes 90 itself, so 91 is the smallest value that must refuse the apple and 90,
    // tried below, the largest that must accept it.
    Drag(apple->transform()->position() + engine::Vec3{0, 0.5f, 0}, [&] { return BodyMiddle(adult); },
         [&] { return IdleOrMoving(adult); });
    // Both flags have to clear before the apple counts as lying at rest; the second drag starts
    // from that resting place.
    ASSERT_TRUE(StepUntil([&] { return !apple->falling && !apple->dragEndedRecently; }, 120));
    EXPECT_NE(adult->bodyState(), Body::Eating);
    EXPECT_TRUE(apple->activated);
    EXPECT_NEAR(apple->transform()->position().y, HouseController::GetFloorYFromZStatic(apple->transform()->position().z), 1e-3f);
    EXPECT_EQ(HouseManager::Instance->collectablesData.size(), 1u);

    // At the limit: eaten through the apple's own action.
    adult->SetNeedValue(ANIMAL_NEEDS::HUNGER, 90);
    Drag(apple->transform()->position() + engine::Vec3{0, 0.5f, 0}, [&] { return BodyMiddle(adult); },
         [&] { return IdleOrMoving(adult); });
    ASSERT_EQ(adult->bodyState(), Body::Eating);
    // Eating links both sides: the apple knows that it is being eaten and the adult points at the
    // apple. The checks after the interruption expect both the apple and the adult's pointer to be
    // gone.
    EXPECT_TRUE(apple->beingEaten);
    EXPECT_EQ(adult->interactingItem.get(), apple);
    EXPECT_TRUE(HouseManager::Instance->collectablesData.empty());
    const AttachmentData held{"food", "food", "Apple"};
    // This is a reference to the live list and not a copy, so the count after the meal sees the
    // attachment removed.
    const auto& worn = adult->skinController->activeAttachments;
    EXPECT_EQ(std::count(worn.begin(), worn.end(), held), 1) << "the adult holds the apple while it eats";

    // A story takes the adult mid-meal: the meal ends with success and the apple is gone.
    engine::Ref<Food> eaten(apple);
    // A counter instead of a flag, so that a callback made twice is noticed as well.
    int interrupted = 0;
    adult->GetInterrupted(false, [&] { ++interrupted; });
    StepFrames(2);
    // From here on the raw `apple` pointer must not be used; only the Ref can tell that the object
    // is gone.
    EXPECT_FALSE(eaten) << "the interrupted meal removes the food";
    EXPECT_TRUE(house->foodItems.empty());
    // Hunger goes from 90 to 100 although the meal was cut short, so the whole change is applied
    // on an interruption.
    EXPECT_EQ(adult->GetNeedValue(ANIMAL_NEEDS::HUNGER), 100) << "the action's HUNGER change applies";
    EXPECT_EQ(adult->interactingItem.get(), nullptr);
    EXPECT_EQ(std::count(worn.begin(), worn.end(), held), 0) << "and lets go of it";
    ASSERT_TRUE(StepUntil([&] { return interrupted > 0; }, 60 * 5)) << "the eating winds down, then the story hears";
    // Half a second more is run after the first call, so a late second one would show up as 2.
    StepFrames(30);
    EXPECT_EQ(interrupted, 1);
}


TEST_F(PlayedHouseFood, AnAdultDroppedOnTheEmptyMilkMachineMakesBottlesUntilItIsFullThenJumpsOut) {
    ASSERT_NO_FATAL_FAILURE(PlayToAdult());
    HouseController* house = House();
    ASSERT_NE(house, nullptr);
    Adult* adult = house->GetAnimalObject("cat")->GetComponent<Adult>();
    BabyFoodMachine* machine = house->babyFoodMachine.get();
    ASSERT_NE(adult, nullptr);
    ASSERT_NE(machine, nullptr);
    // The machine emptied by hand: each bottle carried onto the floor beside it.
    for (int i = 0; i < BabyFoodMachine::MAX_BOTTLES && machine->GetActiveBottleCount() > 0; ++i) {
        const engine::Vec3 shelf = machine->transform()->position() + engine::Vec3{0, 0.9f, -0.2f};
        // The sideways offset shrinks with each bottle, 2.0, then 1.3, then 0.6, so they land
        // apart and none is dropped onto another. The loop also stops after MAX_BOTTLES rounds, so
        // a drag that takes nothing cannot keep it going for ever.
        Drag(shelf, [&] { return shelf + engine::Vec3{2.0f - 0.7f * i, -0.7f, -1.0f}; });
        StepFrames(60);
    }
    ASSERT_EQ(machine->GetActiveBottleCount(), 0) << "three bottles carried off";

    const engine::Vec3 body = machine->transform()->position() + engine::Vec3{0, 2.1f, 0};
    // The finger stays over the machine until its slot holds the adult, or until the drag gives up
    // after its two seconds; the assertion that follows tells these two cases apart.
    Drag(BodyMiddle(adult), [&] { return body; }, [&] { return machine->fpmSlot.activeAnimal.get() == adult; });
    ASSERT_EQ(machine->fpmSlot.activeAnimal.get(), adult) << "let go over the machine, the adult gets in";
    ASSERT_TRUE(StepUntil([&] { return machine->wheelTurning(); }, 60 * 3));
    EXPECT_EQ(FPMManager::Instance->recordedInteractions["cat"], machine->MachineKey()) << "a restart puts it back";
    ASSERT_NE(TimerManager::Instance->GetTimer(BabyFoodMachine::_TIMER_KEY), nullptr) << "the product timer runs";

    // The machine is asked for its own time per bottle with this adult in the slot, so the limits
    // below follow the timing data. Each bottle gets 3 s of slack: 20 s per bottle would allow 23
    // s for the first and 46 s for the other two.
    const int perBottle = machine->CalculateTimeForNextItem(machine->fpmSlot);
    ASSERT_TRUE(StepUntil([&] { return machine->GetActiveBottleCount() == 1; }, 60 * (perBottle + 3)));
    // The saved count has to follow each new bottle, not just the final one, or a restart in
    // between would lose it.
    EXPECT_EQ(SavedData::GetInt(BabyFoodMachine::KEY_SAVEDATA_BOTTLES, -1), 1);
    ASSERT_TRUE(StepUntil([&] { return machine->GetActiveBottleCount() == 3; }, 60 * 2 * (perBottle + 3)));
    // The slot and the wheel are waited for together, because leaving the machine involves both.
    ASSERT_TRUE(StepUntil([&] { return !machine->fpmSlot.activeAnimal && !machine->wheelTurning(); }, 60 * 5))
        << "full: the adult jumps out and the machine stops";
    EXPECT_EQ(adult->interactingItem.get(), nullptr);
    EXPECT_EQ(FPMManager::Instance->recordedInteractions.count("cat"), 0u);
    // With the timer gone nothing is left to make another bottle, which the five further seconds
    // below confirm.
    EXPECT_EQ(TimerManager::Instance->GetTimer(BabyFoodMachine::_TIMER_KEY), nullptr);
    StepSeconds(5);
    EXPECT_EQ(machine->GetActiveBottleCount(), 3) << "no fourth bottle";
}


TEST_F(PlayedHouseFood, AKidDroppedOnTheNurseryBedSleepsInAFreeBedSlotAndJumpsOutAfterItsSleep) {
    ASSERT_NO_FATAL_FAILURE(PlayToKid());
    HouseController* house = House();
    ASSERT_NE(house, nullptr);
    Kid* kid = house->GetAnimalObject("cat")->GetComponent<Kid>();
    // The house holds the bed under a different type, so the cast gives null when there is no bed
    // or it is another kind. It is asserted before its slots are read.
    auto* bed = dynamic_cast<NurseryBed*>(house->nurseryBed.get());
    ASSERT_NE(kid, nullptr);
    ASSERT_NE(bed, nullptr);
    ASSERT_EQ(bed->bedSlots.size(), 3u);
    // With three slots, index 1 has a neighbour on either side, so choosing the wrong slot in
    // either direction would be seen.
    const engine::Vec3 middle = bed->SlotPoint(bed->bedSlots[1]);
    // The kid is grabbed 0.5 above its origin and let go 0.5 above the slot's point, so the two
    // offsets cancel and its origin ends up over the slot.
    Drag(BodyMiddle(kid), [&] { return middle + engine::Vec3{0, 0.5f, 0}; },
         [&] { return kid->interactingItem.get() == bed; });
    ASSERT_EQ(kid->interactingItem.get(), bed) << "let go over the nursery bed, the kid goes to sleep in it";
    // Stays at -1 when no slot holds the kid, so that case fails differently from a wrong slot.
    int slot = -1;
    for (std::size_t i = 0; i < bed->bedSlots.size(); ++i)
        if (bed->bedSlots[i].activeAnimal.get() == kid) slot = static_cast<int>(i);
    EXPECT_EQ(slot, 1) << "the free slot it was let go over";
    ASSERT_TRUE(StepUntil([&] { return kid->bodyState() == Body::Sleeping; }, 60 * 5));
    EXPECT_LT((kid->transform()->position() - middle).Magnitude(), 0.6f) << "it lies in the slot";
    // A sleep can last up to 120 percent of the base time, rounded up. A base of 10 s would give
    // 12, and with the 10 s of slack below the kid would have 22 s to wake and climb out.
    const int longest = static_cast<int>(std::ceil(AnimalParameters().GetSleepTime("cat") * 1.2f));
    ASSERT_TRUE(StepUntil([&] { return !bed->bedSlots[1].activeAnimal; }, 60 * (longest + 10))) << "it wakes and leaves";
    EXPECT_NE(kid->bodyState(), Body::Sleeping);
    EXPECT_EQ(SavedData::GetString(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS, "").find("cat"), std::string::npos)
        << "a sleeping kid is never saved in the bed";
}

}  // namespace

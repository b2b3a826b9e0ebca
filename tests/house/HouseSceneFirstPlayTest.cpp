/*
 * Plays the opening of the house headlessly through scripted finger touches, from the intro egg to
 * a cat that grows into a kid. Tests reach the running scene through singletons such as
 * HouseController::Instance, drive it by queuing touches and stepping frames, then read back
 * creature state, the machine's bottle count and saved data. Anything a test wants the house to
 * find at its start must be in SavedData before BuildHouseScene runs. Waiting is done with
 * StepUntil, whose limits are written as 60 frames times a number of seconds, so a behaviour that
 * does not come fails instead of hanging.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creatures/Baby.h"
#include "creatures/CreatureRig.h"
#include "creatures/Kid.h"
#include "creatures/dialog/DialogBubble.h"
#include "creatures/dialog/DialogController.h"
#include "creatures/Egg.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "creatures/registry/AnimalParameters.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/MethodRegistry.h"
#include "engine/ui/UIEvent.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "house/CollectibleReward.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "items/food/Food.h"
#include "items/registry/ItemManager.h"
#include "engine/camera/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/render/SpriteRenderer.h"
#include <cmath>
#include <functional>
#include "house/RoomUnlockManagerData.h"
#include "items/food/FoodItemManagerData.h"
#include "items/machines/BabyFoodMachine.h"
#include "items/registry/HouseItemManagerData.h"
#include "screens/HatchingUI.h"
#include "screens/IHatchingHouse.h"
#include "screens/ITutorialHouse.h"
#include "screens/TutorialManager.h"
#include "tests/support/HouseContent.h"
#include "tests/support/EngineTest.h"

namespace {

/// The "House" scene built from its content on a fresh install, headless, with scripted touches.
class HouseSceneFirstPlay : public testsupport::EngineTest {
protected:
    HouseSceneFirstPlay() {
        // SavedData is initialised before anything else here, because the tests write keys to it
        // before they build the scene. The scene itself is left to each test, so a later visit can
        // be set up first.
        SavedData::Init();
        input = testsupport::UseScriptedHouseInput();
        currencies = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    }
    ~HouseSceneFirstPlay() override {
        // The house, the records and the tutorial are reached through static instances, so the
        // scene is ended after each test instead of being left for the next one.
        testsupport::EndScriptedHouseScene();
    }
    /// One tap in the middle of the screen, then `gap` seconds.
    void TapMiddle(float gap) {
        // The touch is only queued here; it plays out while StepSeconds runs the frames, so a tap
        // without a following step would do nothing yet.
        input->Finger(0).Press({640, 360}).Hold(1).Release();
        StepSeconds(gap);
    }

    /// A finger goes down on `from`, travels to wherever `to()` is on screen, frame by frame,
    /// stays over it a few frames and lifts.
    void Drag(engine::Vec3 from, const std::function<engine::Vec3()>& to, int frames = 30) {
        // The start is a fixed point taken at the call, while `to` stays a function because the
        // target or the camera can move during the drag. The extra frames below let the house
        // react to the lifted finger before a test looks.
        testsupport::DragFinger(*input, [this](int n) { StepFrames(n); }, from, to, nullptr, frames);
        StepFrames(4);
    }
    void HatchTheIntroEgg() {
        // The gaps of 0.8 s are just above the 0.7 s an egg needs between counted taps, so all
        // five count. It returns only 0.8 s after the hatch: the window may still be open and the
        // stars, due 5.5 s after it, have not dropped, so callers have to wait before touching the
        // house.
        BuildHouseScene();
        StepFrames(3);
        for (int i = 0; i < 5; ++i) TapMiddle(0.8f);
    }

    std::shared_ptr<engine::ScriptedInputProvider> input;
    CurrencyManager* currencies = nullptr;
};

TEST_F(HouseSceneFirstPlay, TheIntroOpensTheHatchingWindowAndFiveSpacedTapsHatchTheCatInOrder) {
    BuildHouseScene();
    StepFrames(3);
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(engine::Service<IHatchingHouse>::Get(), house);
    EXPECT_EQ(engine::Service<ITutorialHouse>::Get(), house);
    // The whole list is compared, so a start step that is added, dropped or moved fails here, not
    // just a wrong bottle count.
    EXPECT_EQ(house->startLog, (std::vector<std::string>{"collectables 0", "intro", "hatching window open", "bottles 3",
                                                          "house loaded", "areas"}));
    EXPECT_EQ(AnimalManager::GetAnimalStage("cat"), AnimalManager::AnimalStage::Egg);
    HatchingUI* window = HatchingUI::Instance.get();
    ASSERT_NE(window, nullptr) << "the scene builds the hatching window";
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->animalKey, "cat");
    EXPECT_TRUE(house->MachineHasBottles());

    Egg* egg = house->GetAnimalObject("cat")->GetComponent<Egg>();
    ASSERT_NE(egg, nullptr);
    // Three separate events write into this one list, which is what lets the test check their
    // order relative to each other and not only that each one happened.
    std::vector<std::string> order;
    egg->OnAnimalHatch.Add([&](const std::string& key, engine::Vec3, Egg*) { order.push_back("hatch " + key); });
    auto grown = AnimalManager::OnAnimalStateChanged.Add([&](const std::string& key, AnimalManager::AnimalStage stage) {
        order.push_back("grow " + key + " " + AnimalManager::StageName(stage));
    });
    auto saved = SavedData::OnValueStored.Add([&](const std::string& key, const std::string& value) {
        if (key == "Completed_Tutorial" || key == HouseController::FIRST_TIME_PLAYING_STRING)
            order.push_back(key + "=" + value);
    });

    // Taps closer than 0.7 s to a counted one crack nothing.
    TapMiddle(0.2f);
    // The first tap counts and brings the level to 1; this one comes 0.2 s later and is ignored.
    // The steps then add up to 0.2 + 0.2 + 0.5 = 0.9 s since the counted tap, so the next one
    // counts again and three more taps give 1 + 3 = 4.
    TapMiddle(0.2f);
    EXPECT_EQ(egg->crackLevel, 1);
    StepSeconds(0.5f);
    for (int i = 0; i < 3; ++i) TapMiddle(0.8f);
    EXPECT_EQ(egg->crackLevel, 4);
    EXPECT_TRUE(order.empty());
    // The balance is zeroed just before the hatching tap, so the later check for 0 shows that the
    // hatch paid nothing straight into the purse.
    currencies->currentCurrencies["star"] = 0;
    // The gap is kept short because the star timing below counts from this tap: 0.1 + 5.2 = 5.3 s
    // is still before the drop at 5.5 s, and 0.3 s more makes 5.6 s, just after it.
    TapMiddle(0.1f);
    // Both static events outlive this test, and their listeners hold a reference to the local
    // list, so they must be removed before it goes out of scope. Removing them here also keeps
    // later events out of the comparison.
    AnimalManager::OnAnimalStateChanged.Remove(grown);
    SavedData::OnValueStored.Remove(saved);
    EXPECT_EQ(order, (std::vector<std::string>{"hatch cat", "Completed_Tutorial=1", "grow cat Baby", "FirstTimePlaying=0"}));

    StepSeconds(5.2f);
    EXPECT_TRUE(house->collectibleRewards.empty());
    StepSeconds(0.3f);
    EXPECT_EQ(house->collectibleRewards.size(), 3u) << "the hatch's stars drop 5.5 s later, onto the floor";
    EXPECT_EQ(currencies->currentCurrencies["star"], 0) << "they wait there for the child's finger";
    EXPECT_FALSE(window->isOpen());
    // The creature is looked up again by its key, since the egg fetched earlier may be gone once
    // the object under "cat" is a baby.
    ASSERT_NE(house->GetAnimalObject("cat"), nullptr);
    EXPECT_NE(house->GetAnimalObject("cat")->GetComponent<Baby>(), nullptr);
    EXPECT_EQ(window->eventKey, "cat");
}

TEST_F(HouseSceneFirstPlay, ABottleDraggedFromTheMachineOntoTheHungryCatFeedsItAndItIsReadyToGrow) {
    HatchTheIntroEgg();
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    Baby* baby = house->GetAnimalObject("cat")->GetComponent<Baby>();
    ASSERT_NE(baby, nullptr);
    ASSERT_TRUE(StepUntil([&] { return baby->state == BabyAnimal::State::AskingForFood; }, 60 * 20))
        << "hungry with the machine there";
    StepSeconds(3);  // the window has closed and the house takes touches again
    BabyFoodMachine* machine = house->babyFoodMachine.get();
    ASSERT_EQ(machine->GetActiveBottleCount(), 3);
    HouseManager* records = HouseManager::Instance.get();

    // Let go beside the baby: the bottle falls to the floor and waits there, saved.
    const engine::Vec3 shelf = machine->transform()->position() + engine::Vec3{0, 0.9f, -0.2f};
    // The drop point is 3 units to the side of the machine and 1.5 above its origin, clear of the
    // shelf and in the air, so the bottle has to fall before it can rest.
    Drag(shelf, [&] { return machine->transform()->position() + engine::Vec3{-3, 1.5f, 0}; });
    EXPECT_EQ(machine->GetActiveBottleCount(), 2);
    // One entry is expected, and its object reference is tested before use because an entry can be
    // empty.
    ASSERT_EQ(house->foodItems.size(), 1u);
    Food* bottle = house->foodItems[0].object ? house->foodItems[0].object->GetComponent<Food>() : nullptr;
    ASSERT_NE(bottle, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !bottle->falling; }, 120));
    // The floor's height depends on depth, so the expected y is worked out from the bottle's own z
    // instead of being a constant.
    EXPECT_NEAR(bottle->transform()->position().y, HouseController::GetFloorYFromZStatic(bottle->transform()->position().z), 1e-3f);
    // The hatch's stars share this list with the food, so its plain size would say nothing about
    // the bottle; only records of type Food are counted.
    auto foodRecords = [&] {
        return std::count_if(records->collectablesData.begin(), records->collectablesData.end(),
                             [](const auto& record) { return record->type == CollectibleType::Food; });
    };
    ASSERT_EQ(foodRecords(), 1) << "the bottle beside the hatch's star pickups";
    EXPECT_EQ(baby->state, BabyAnimal::State::AskingForFood) << "not fed by a bottle on the floor";

    // Picked up again and let go over the baby (it floats a little above the finger): it eats,
    // and the cat needs no cycle to grow.
    auto babyMiddle = [&] { return baby->transform()->position() + engine::Vec3{0, 0.3f, 0}; };
    // The first point is where the bottle lies now, read after its fall; the old shelf position
    // would no longer pick it up.
    Drag(bottle->transform()->position() + engine::Vec3{0, 0.3f, 0}, babyMiddle);
    EXPECT_EQ(baby->state, BabyAnimal::State::Eating);
    EXPECT_EQ(foodRecords(), 0) << "an eaten bottle leaves the saved floor";
    // The saved text is parsed again here, which checks what the next visit would load and not
    // just the list in memory.
    for (const auto& saved : HouseManager::ReadCollectables(SavedData::GetString(HouseManager::collectableString, "")))
        EXPECT_NE(saved->type, CollectibleType::Food) << "and is not on the floor again on the next visit";
    EXPECT_EQ(ItemManager::TutorialStage(), 4);
    ASSERT_TRUE(StepUntil([&] { return baby->readyToGrowUp(); }, 60 * 20));
    EXPECT_EQ(baby->GetNeedValue(ANIMAL_NEEDS::HUNGER), 100);
    // The same bottle was moved twice, so only one has left the machine: 3 - 1 = 2.
    EXPECT_EQ(machine->GetActiveBottleCount(), 2);
}

TEST_F(HouseSceneFirstPlay, ALaterBabyFedByFingerSleepsItsTimeAndWakesWithOneMoreCycle) {
    // These keys describe a player who is past the intro. They have to be written before
    // BuildHouseScene, or the house would start as a first visit with the cat's egg.
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    SavedData::SetInt("Completed_Tutorial", 4);
    SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + "puppy", static_cast<int>(AnimalManager::AnimalStage::Baby));
    // The second creature: its timing row sleeps 10 s and needs one cycle.
    SavedData::SetInt(std::string(AnimalManager::AnimalNumberPrefix) + "puppy" + AnimalManager::AnimalNumberSuffix, 2);
    // A single bottle is enough for the one meal, and the count of 0 after the drag proves that it
    // came from the machine.
    SavedData::SetInt(BabyFoodMachine::KEY_SAVEDATA_BOTTLES, 1);
    BuildHouseScene();
    StepFrames(3);
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    ASSERT_NE(house->GetAnimalObject("puppy"), nullptr);
    Baby* baby = house->GetAnimalObject("puppy")->GetComponent<Baby>();
    ASSERT_NE(baby, nullptr);
    EXPECT_EQ(house->GetAnimalObject("cat"), nullptr) << "no intro on a later visit";
    // Hunger is pushed down by hand so that the baby asks for food within the limit below.
    baby->SetNeedValue(ANIMAL_NEEDS::HUNGER, 1);
    ASSERT_TRUE(StepUntil([&] { return baby->state == BabyAnimal::State::AskingForFood; }, 60 * 20));

    BabyFoodMachine* machine = house->babyFoodMachine.get();
    Drag(machine->transform()->position() + engine::Vec3{0, 0.9f, -0.2f},
         [&] { return baby->transform()->position() + engine::Vec3{0, 0.3f, 0}; });
    EXPECT_EQ(machine->GetActiveBottleCount(), 0);
    EXPECT_EQ(baby->state, BabyAnimal::State::Eating);
    // Both conditions are needed: didEat shows that the meal counted, and Idle that the baby is at
    // rest again, which the smile check relies on.
    ASSERT_TRUE(StepUntil([&] { return baby->didEat && baby->state == BabyAnimal::State::Idle; }, 60 * 20));
    // Two more frames give the resting face time to reach the skeleton before its slot is read.
    StepFrames(2);
    engine::Slot* mouth = baby->skeletonAnimation()->skeleton()->FindSlot("mouth");
    ASSERT_NE(mouth, nullptr);
    EXPECT_EQ(mouth->attachmentName(), "mouthSmile") << "a fed baby at rest smiles, it does not keep its hungry face";

    baby->SetNeedValue(ANIMAL_NEEDS::ENERGY, 0);
    ASSERT_TRUE(StepUntil([&] { return baby->state == BabyAnimal::State::Sleeping; }, 60 * 60));
    const int base = AnimalParameters().GetSleepTime("puppy");
    // The sleep is drawn from 80 to 120 percent of the base, rounded outwards. With the base of 10
    // s the accepted range is floor(8) = 8 to ceil(12) = 12 s.
    EXPECT_GE(baby->lastSleepTime, static_cast<int>(std::floor(base * 0.8f)));
    EXPECT_LE(baby->lastSleepTime, static_cast<int>(std::ceil(base * 1.2f)));
    // The limit follows the time actually drawn plus 8 s of slack, so a 12 s sleep gets 20 s to
    // end.
    ASSERT_TRUE(StepUntil([&] { return baby->state == BabyAnimal::State::Idle; }, 60 * (baby->lastSleepTime + 8)));
    // The default of -1 tells a key that was never written from a stored count of 0.
    EXPECT_EQ(SavedData::GetInt("Growth_Cycle_puppy", -1), 1);
    EXPECT_EQ(baby->GetNeedValue(ANIMAL_NEEDS::ENERGY), 100);
    EXPECT_FALSE(baby->readyToGrowUp()) << "a cycle counts, the next meal decides";
}


/// What the baby's bubble shows now: its shape and its picture, empty while it is hidden.
std::string BubbleShows(Baby* baby) {
    // The controller and the bubble may each be null, and both cases read as hidden, so callers
    // need to check only the baby itself.
    DialogBubble* bubble = baby->dialogController ? baby->dialogController->GetBubble() : nullptr;
    if (!bubble || !bubble->isShowing) return "";
    // A picture without a sprite, or with one of zero width, becomes "-". A bubble that is open
    // but lacks its art therefore differs from a hidden one, which gives an empty string.
    auto name = [](const engine::Ref<engine::SpriteRenderer>& picture) {
        return picture && picture->sprite() && picture->sprite()->rect.width > 0 ? picture->sprite()->name : std::string("-");
    };
    return name(bubble->bubbleImage) + " " + name(bubble->image);
}

TEST_F(HouseSceneFirstPlay, TheHungryBabyShowsABottleBubbleAndOnlyAfterItsMealTheGrowBubbleThatATapAnswers) {
    HatchTheIntroEgg();
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    Baby* baby = house->GetAnimalObject("cat")->GetComponent<Baby>();
    ASSERT_NE(baby, nullptr);
    ASSERT_TRUE(StepUntil([&] { return baby->state == BabyAnimal::State::AskingForFood; }, 60 * 20));
    StepSeconds(3);  // the hatching window has closed
    // The bubble stays up for ten seconds, so it is still showing after the three-second wait
    // above.
    EXPECT_EQ(BubbleShows(baby), "Sprites/Bubbles/speech Sprites/Emoticons/hungry") << "the baby shows what it needs";
    ASSERT_TRUE(TutorialManager::Instance);
    EXPECT_TRUE(StepUntil([] { return static_cast<bool>(TutorialManager::Instance->feedBabyKidActionHint); }, 60 * 8))
        << "the hint points from the machine to it";

    // A tap on the hungry baby grows nothing.
    auto babyMiddle = [&] { return baby->transform()->position() + engine::Vec3{0, 0.3f, 0}; };
    // This is the same tap that makes a ready baby grow further down. Here the meal has not
    // happened, so the stage must still be Baby ten frames later.
    input->Finger(0).Press(testsupport::OnScreen(babyMiddle())).Hold(1).Release();
    StepFrames(10);
    EXPECT_EQ(AnimalManager::GetAnimalStage("cat"), AnimalManager::AnimalStage::Baby);

    BabyFoodMachine* machine = house->babyFoodMachine.get();
    Drag(machine->transform()->position() + engine::Vec3{0, 0.9f, -0.2f}, babyMiddle);
    ASSERT_EQ(baby->state, BabyAnimal::State::Eating);
    EXPECT_FALSE(TutorialManager::Instance->feedBabyKidActionHint) << "fed: the feed hint goes";
    EXPECT_EQ(BubbleShows(baby), "") << "the hungry bubble goes while it eats";
    ASSERT_TRUE(StepUntil([&] { return baby->readyToGrowUp(); }, 60 * 20));
    // Being ready and showing it are separate steps; the bubble gets two frames to open.
    StepFrames(2);
    EXPECT_EQ(BubbleShows(baby), "Sprites/Bubbles/grow Sprites/Emoticons/grow") << "ready: the grow bubble shows first";
    EXPECT_TRUE(baby->dialogController->GetBubble()->isPulsating);
    // The meal's stars lie on the floor with the tutorial's hint on them: a child taps them first.
    for (CollectibleReward* pickup : house->LivePickups()) {
        // Each pickup is projected to the screen just before its own tap, and the 20 frames after
        // it let the tap take effect before the next finger press.
        input->Finger(0).Press(testsupport::OnScreen(pickup->transform()->position())).Hold(1).Release();
        StepFrames(20);
    }
    EXPECT_TRUE(house->LivePickups().empty());
    // The grow hint comes with the bubble's next round (every 10 s), now that the stars' hint is gone.
    EXPECT_TRUE(StepUntil([] { return static_cast<bool>(TutorialManager::Instance->growAnimalActionHint); }, 60 * 12));

    input->Finger(0).Press(testsupport::OnScreen(babyMiddle())).Hold(1).Release();
    ASSERT_TRUE(StepUntil([] { return AnimalManager::GetAnimalStage("cat") == AnimalManager::AnimalStage::Kid; }, 60 * 3));
    EXPECT_FALSE(TutorialManager::Instance->growAnimalActionHint) << "the tap hides the grow hint";
}

}  // namespace

// A story takes the hungry baby while its bottle bubble shows and plays a looped animation on it:
// the bubble's time running out must leave the story's animation alone, or the story waits for
// its end for ever.
TEST_F(HouseSceneFirstPlay, ABabyTakenByAStoryWhileItAsksForFoodKeepsTheStorysAnimation) {
    // The fixture sits in the unnamed namespace above but can still be used here, because such
    // names are visible throughout the same source file.
    HatchTheIntroEgg();
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    Baby* baby = house->GetAnimalObject("cat")->GetComponent<Baby>();
    ASSERT_NE(baby, nullptr);
    ASSERT_TRUE(StepUntil([&] { return baby->state == BabyAnimal::State::AskingForFood && baby->IsBubbleShowing(); }, 60 * 20));
    bool ready = false, looped = false;
    baby->GetReadyForStoryTime(nullptr, [&] { ready = true; });
    // No frame is stepped between the request and this check, so the ready callback has to run
    // within the call itself.
    ASSERT_TRUE(ready);
    baby->PlayLoopAnimation("interactions/bodyFrontBabyPlay01", 2, AnimationTrack::TrackBody, [&] { looped = true; });
    // The bubble's time must really run out during the story. A wait shorter than its ten seconds
    // would pass without testing anything.
    StepSeconds(12);  // past the bubble's ten seconds
    EXPECT_TRUE(looped) << "the story's loops ran to their end";
    EXPECT_EQ(baby->state, BabyAnimal::State::AskingForFood) << "the story, not the bubble, gives the baby back";
    // Ending the story is what moves the baby out of AskingForFood, and the Idle state is expected
    // at once, without a frame in between.
    baby->EndStoryTime();
    EXPECT_EQ(baby->state, BabyAnimal::State::Idle);
}

/*
 * Follows the fridge through a creature's stay: the jump in, one product per empty shelf, the end
 * or interruption of the run, and the catching up after the app was closed. MakeFridge assembles
 * the machine, Run starts it through ActivateFPM and notes every reported end in results, and
 * stepping time lets products appear. Shelf contents live both in the fridge and in the string
 * saved under KEY_SAVEDATA, and tests compare the two. RestartAndPlace destroys fridge and adult,
 * advances the clock and rebuilds both, so only saved data and timers link the two sessions. The
 * remaining tests cover the door and the game's own food catalogue.
 */
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "foundation/touch/TouchControls.h"
#include "items/food/Food.h"
#include "items/food/FoodItemManagerData.h"
#include "items/fridge/FoodItemSlot.h"
#include "items/fridge/Fridge.h"
#include "items/fridge/FridgeDoorClick.h"
#include "creatures/ISlotHints.h"
#include "tests/support/CreatureServiceFakes.h"
#include "tests/items/MachineFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
// Both animations last 0.5 s, which is why the door test waits 0.6 s before a tap is expected to
// count again.
constexpr const char* kSkeleton = R"({"name": "fridge", "bones": [{"name": "root"}], "slots": [], "skins": [],
  "animations": [{"name": "track 9 door open", "duration": 0.5}, {"name": "track 9 door close", "duration": 0.5}]})";

/// A kitchen fridge with `shelves` shelves, all filled by the run, and two grown-up foods.
class FridgeTest : public MachineFixture {
protected:
    // MilkBottle is for kids only. It is in the catalogue so that a fridge ignoring the adult flag
    // could put the wrong food on a shelf.
    FridgeTest() {
        foods = FoodItemManagerData::Create({{"MilkBottle", {Picture("milk"), true, false}},
                                             {"Apple", {Picture("apple"), true, true}},
                                             {"Carrot", {Picture("carrot"), false, true}}});
        MakeHouse();
    }
    ~FridgeTest() override {
    }
    static std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
        return engine::Sprite::Create("items/" + name, nullptr, {0, 0, 100, 100});
    }

    // Builds the object switched off and turns it on once shelves, door, skeleton and slot are
    // set, then steps a frame so the fridge starts complete. Each call replaces the fridge member.
    Fridge* MakeFridge(int shelves = 4, bool dropIn = true) {
        engine::GameObject* object = engine::GameObject::Create("Fridge");
        object->SetActive(false);
        object->transform()->SetPosition({3, -1, 1});
        for (int i = 0; i < shelves; ++i) {
            engine::GameObject* shelfObject = engine::GameObject::Create("Shelf " + std::to_string(i), object->transform());
            // Shelves are 0.6 apart from 0.5 up: four of them sit at 0.5, 1.1, 1.7 and 2.3.
            shelfObject->transform()->SetLocalPosition({0, 0.5f + i * 0.6f, -0.3f});
            auto* shelf = shelfObject->AddComponent<FoodItemSlot>();
            shelf->spriteRenderer = shelfObject->AddComponent<engine::SpriteRenderer>();
            shelf->collider = shelfObject->AddComponent<engine::BoxCollider>();
        }
        engine::GameObject* doorObject = engine::GameObject::Create("Door", object->transform());
        auto* door = doorObject->AddComponent<FridgeDoorClick>();
        door->mainCollider = doorObject->AddComponent<engine::BoxCollider>();
        door->openedDoorCollider = engine::GameObject::Create("Open door", doorObject->transform())->AddComponent<engine::BoxCollider>();
        auto* skeleton = object->AddComponent<engine::SkeletonAnimation>(engine::SkeletonData::Parse(kSkeleton, "fridge").value());
        fridge = object->AddComponent<Fridge>();
        fridge->skeletonAnimation = skeleton;
        fridge->fpmSlot.jumpIn = true;
        fridge->fpmSlot.dropIn = dropIn;
        fridge->fpmSlot.positionOffset = {0, 1, -0.2f};
        fridge->fridgeCollider = object->AddComponent<engine::BoxCollider>();
        // Read from the fixture instead of a parameter, so the fridge rebuilt by RestartAndPlace
        // uses the same number of shelves.
        fridge->foodItemSlotCount = usedShelves;
        object->SetActive(true);
        StepFrames(1);
        return fridge;
    }
    // Each end of a run adds one entry, true for a good run and false for a broken one, so a
    // double report shows as an extra entry.
    void Run(GrownAnimal* animal) {
        fridge->ActivateFPM(animal, [this](GrownAnimal*, bool success) { results.push_back(success); });
    }
    void SetSpeed(GrownAnimal* animal, int speed) {
        for (AnimalParamKVP& param : animal->animalParams.parameters)
            if (param.parameter == ANIMAL_PARAMS::SLOW_FAST) param.value = speed;
    }
    std::vector<std::string> Shelves() const { return fridge->ShelfFields(); }
    // The fallback tells a key that was never written from a save whose shelves are all empty.
    std::string Saved() const { return SavedData::GetString(Fridge::KEY_SAVEDATA, "<absent>"); }
    // Keeps empty fields, since an empty shelf is saved as one: "Apple;" gives "Apple" and "", and
    // ";" gives two empty fields.
    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> fields(1);
        for (char c : text) {
            if (c == ';')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        return fields;
    }
    // Counts filled fields wherever they are; it does not check which shelves they belong to.
    static bool Filled(const std::vector<std::string>& fields, std::size_t count) {
        std::size_t filled = 0;
        for (const std::string& field : fields) filled += !field.empty();
        return filled == count;
    }
    /// The app closed with the adult inside; the house of the next start places it again.
    void RestartAndPlace(const std::string& key, double secondsAway) {
        engine->DestroyImmediate(fridge->gameObject());
        engine->DestroyImmediate(adult->gameObject());
        // Time passes while neither fridge nor adult exists, so whatever it yields must be worked
        // out when they return.
        clock->Advance(secondsAway);
        Restart();
        MakeFridge();
        adult = MakeCreature<Adult>(key, {-2, HouseController::GetFloorYFromZStatic(-1), -1});
        // Invoked by hand once the new fridge and adult both exist, because this event is what
        // lets the fridge take the creature back.
        HouseController::OnSpawnAnimal.Invoke(key, AnimalManager::AnimalStage::Adult);
    }

    std::shared_ptr<FoodItemManagerData> foods;
    // Points at the latest fridge and is stale between its destruction and the next MakeFridge.
    Fridge* fridge = nullptr;
    /// Shelves the fridge fills (0: all).
    int usedShelves = 0;
    Adult* adult = nullptr;
    // Shared by the whole test, so tests that loop over cases clear it first.
    std::vector<bool> results;
};

TEST_F(FridgeTest, EachProductTakesTheTimeOfTheCreaturesSpeed) {
    MakeFridge();
    adult = MakeCreature<Adult>("cat", {0, 0, -1});
    EXPECT_EQ(fridge->CalculateTimeForNextItem(fridge->fpmSlot), 15) << "an empty place";
    // One second less per step of speed: 1 gives 15, 3 gives 13 and 5 gives 11.
    for (auto [speed, seconds] : std::vector<std::pair<int, int>>{{1, 15}, {3, 13}, {5, 11}}) {
        SetSpeed(adult, speed);
        // A separate slot is enough, as the time depends on the creature in the slot passed in and
        // not on the fridge's own.
        FPMSlot slot;
        slot.activeAnimal = adult;
        EXPECT_EQ(fridge->CalculateTimeForNextItem(slot), seconds) << speed;
    }
}

TEST_F(FridgeTest, ARunFillsOneShelfPerProductAndEndsAfterTheLastEmptyOne) {
    MakeFridge(2);
    adult = MakeCreature<Adult>("cat", {-2, HouseController::GetFloorYFromZStatic(-1), -1});
    Kid* kid = MakeCreature<Kid>("puppy", {-3, 0, -1});
    EXPECT_FALSE(fridge->CheckAvailability(kid, Fridge::ACTIVATE_FPM, false));
    Run(adult);
    // Long enough for the jump in, too short for a product.
    StepSeconds(3);
    EXPECT_EQ(fridge->fpmSlot.activeAnimal.get(), adult);
    EXPECT_TRUE(fridge->wheelTurning());
    EXPECT_EQ(machines->recordedInteractions.count("cat"), 0u) << "a creature that jumped in is not recorded";
    // 16 s after the start the first product of 13 s is done and the second, due no earlier than
    // 26 s, is not.
    StepSeconds(13);
    EXPECT_FALSE(Shelves()[0].empty()) << "13 s for the default speed";
    EXPECT_TRUE(Shelves()[1].empty());
    // Two shelves are saved as two fields with one separator, so the empty second shelf leaves a
    // trailing semicolon.
    EXPECT_EQ(Saved(), Shelves()[0] + ";");

    // The child takes the first food: the next product fills the first empty shelf again.
    engine::Ref<FoodItemSlot> first(fridge->foodItemSlots[0]);
    const std::string key = Shelves()[0];
    first->OnDragStart({0, 0, 0});
    ASSERT_NE(first->lastTakenFood(), nullptr);
    EXPECT_EQ(first->lastTakenFood()->foodSlot.foodKey, key);
    EXPECT_TRUE(first->lastTakenFood()->foodSlot.canEatAdult);
    EXPECT_EQ(house->foodItems.size(), 1u) << "the piece lies in the house";
    EXPECT_EQ(Saved(), ";");
    first->OnDragStart({0, 0, 0});
    EXPECT_EQ(Saved(), ";") << "an empty shelf gives nothing";
    // A little over the 13 s of one product. It has to land on shelf 0 again, because the first
    // empty shelf is filled and not the one after the last filled.
    StepSeconds(13.2);
    EXPECT_FALSE(Shelves()[0].empty());
    EXPECT_TRUE(Shelves()[1].empty());
    EXPECT_TRUE(results.empty()) << "a later shelf is still empty";
    // The third product fills shelf 1 and leaves none empty, so only now may the run end; the
    // extra frames give that end time to be reported.
    StepSeconds(13.2);
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 600)) << "filling the last empty shelf ends the run";
    EXPECT_TRUE(Filled(Shelves(), 2));
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_FALSE(fridge->wheelTurning()) << "a good run stops the machine at once";
    auto timer = timers->GetTimer(Fridge::_TIMER_KEY);
    // The timer may be removed or merely idle; either counts as stopped.
    EXPECT_TRUE(timer == nullptr || timer->state == TimerState::NONE) << "stopped without its end event";
}

TEST_F(FridgeTest, AFullFridgeRefusesAdultsButStillShowsItsDropHint) {
    // Written before the fridge is built, which reads its shelves from the save when it starts.
    SavedData::SetString(Fridge::KEY_SAVEDATA, "Apple;Carrot");
    MakeFridge(2);
    EXPECT_EQ(Shelves(), (std::vector<std::string>{"Apple", "Carrot"}));
    EXPECT_EQ(fridge->foodItemSlots[0]->spriteRenderer->sprite(), foods->GetValue("Apple").sprite);
    adult = MakeCreature<Adult>("cat", {0, 0, -1});
    EXPECT_FALSE(fridge->CheckAvailability(adult, Fridge::ACTIVATE_FPM, false));
    // Run does not ask CheckAvailability first, so ActivateFPM has to turn the creature away
    // itself.
    Run(adult);
    EXPECT_FALSE(fridge->fpmSlot.activeAnimal) << "interrupted at once";

    // Counts shows minus hides. A value of 1 after three frames means the hint was shown once and
    // not again on every frame.
    struct Hints : Registered<ISlotHints> {
        void ShowHint(engine::Transform*, const Slot*, const engine::SkeletonComponent*) override { ++shown; }
        void HideHints(engine::Transform*) override { --shown; }
        int shown = 0;
    } hints;
    const int& shown = hints.shown;
    // MakeFridge gives the fridge no sprite renderer, so the hint test adds one.
    fridge->gameObject()->AddComponent<engine::SpriteRenderer>()->SetSprite(Picture("fridge"));
    fridge->renderer = fridge->gameObject()->GetComponent<engine::SpriteRenderer>();
    house->isAdultBeingDragged = true;
    StepFrames(3);
    EXPECT_EQ(shown, 1);
    house->isAdultBeingDragged = false;
    StepFrames(2);
    EXPECT_EQ(shown, 0);
}

TEST_F(FridgeTest, TheTimeAwayFillsWhatItGaveAndNeverMore) {
    struct Case {
        const char* what;
        // Seconds between the saved timer's target and the next start of the app.
        double secondsPastTarget;
        std::size_t filled;
        // The creature returns to the fridge only while a shelf is still empty; a fridge filled
        // during the absence has no more work for it.
        bool backInside;
        int usedShelves = 0;
    };
    // The second case fits the 15 s that an empty place gives: three products take 45 of the 55 s
    // and a fourth would need 60. An hour would pay for far more than four, so there the number of
    // shelves in use is the limit.
    const std::vector<Case> cases = {
        {"exactly at the target", 0, 0, true},
        {"40 s past: a budget of 55 fills three", 40, 3, true},
        {"an hour past: every empty shelf, no more", 3600, 4, false},
        {"an hour past with two shelves in use: only those", 3600, 2, false, 2},
    };
    for (const Case& c : cases) {
        // Each case starts from empty shelves and no recorded creature; the restart follows so
        // that nothing in memory brings the old values back.
        SavedData::DeleteKey(Fridge::KEY_SAVEDATA);
        SavedData::DeleteKey(FPMManager::SAVEDATA_KEY);
        Restart();
        results.clear();
        log.Clear();
        usedShelves = c.usedShelves;
        MakeFridge();
        adult = MakeCreature<Adult>("cat", {10, 3, -4});
        // A dragged creature counts as dropped in by the player and is recorded, unlike one that
        // jumps in from the floor. The record is what allows it to be put back after the restart.
        adult->ChangeBodyState(Body::Dragging);
        Run(adult);
        ASSERT_TRUE(StepUntil([&] { return machines->recordedInteractions.count("cat") == 1; }, 600)) << c.what;
        // The app closes in the middle of the first product.
        const std::int64_t target = timers->GetTimer(Fridge::_TIMER_KEY)->GetTargetTime();
        const double now = clock->UtcNowUnixSeconds();
        // Advances by the time left on the timer plus the case's extra: with 10 s left and 40 past
        // the target, the clock moves 50 s.
        RestartAndPlace("cat", static_cast<double>(target) - now + c.secondsPastTarget);
        StepFrames(2);
        EXPECT_TRUE(Filled(Shelves(), c.filled)) << c.what << ": " << Saved() << log.Dump();
        // The save must agree with the shelves. In the case without products it also has to exist,
        // since the fallback text would count as one filled field.
        EXPECT_TRUE(Filled(Split(Saved()), c.filled)) << c.what;
        EXPECT_EQ(fridge->fpmSlot.activeAnimal.get() == adult, c.backInside) << c.what;
        EXPECT_EQ(machines->recordedInteractions.count("cat"), c.backInside ? 1u : 0u) << c.what;
        engine->DestroyImmediate(fridge->gameObject());
        engine->DestroyImmediate(adult->gameObject());
    }
}

TEST_F(FridgeTest, ACreatureThatJumpedInByItselfIsNotPutBackAfterARestart) {
    // The slot does not take drops and the adult starts on the floor, so this run leaves no record
    // of who was inside.
    MakeFridge(4, false);
    adult = MakeCreature<Adult>("cat", {-2, HouseController::GetFloorYFromZStatic(-1), -1});
    Run(adult);
    StepSeconds(3);
    ASSERT_EQ(fridge->fpmSlot.activeAnimal.get(), adult);
    // At 15 s a product, 120 s would fill all four shelves if the time away were counted.
    RestartAndPlace("cat", 120);
    StepFrames(2);
    EXPECT_TRUE(Filled(Shelves(), 0)) << "nothing for the time away";
    EXPECT_FALSE(fridge->fpmSlot.activeAnimal);
    EXPECT_NE(timers->GetTimer(Fridge::_TIMER_KEY), nullptr) << "the saved timer waits for the next run";
}

TEST_F(FridgeTest, AStoryTakingACreatureStillFlyingInEndsTheRunWithoutAJumpOut) {
    MakeFridge();
    adult = MakeCreature<Adult>("cat", {10, 3, -4});
    adult->ChangeBodyState(Body::Dragging);
    Run(adult);
    StepFrames(2);
    // Makes sure the story interrupts the flight itself and not a creature that has already
    // arrived.
    ASSERT_EQ(adult->animalMotor->state, AnimalMotor::MOTOR_STATE::Fly);
    int ready = 0;
    adult->GetReadyForStoryTime(nullptr, [&] { ++ready; });
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(fridge->fpmSlot.activeAnimal);
    // Gives a late jump out or a second report time to appear; the checks below must find neither.
    StepSeconds(2);
    EXPECT_EQ(adult->bodyState(), Body::None) << "the fridge must not jump a creature the story holds";
    EXPECT_EQ(results, std::vector<bool>{false});
}

// Three ways out of a running fridge: at once, with a jump out, and with a jump out that is itself
// interrupted. All must free the place and report false exactly once.
TEST_F(FridgeTest, InterruptionsEndTheRunOnceAndCallBackAtOnce) {
    struct Case {
        const char* what;
        bool instant;
        bool breakTheJumpOut;
    };
    for (const Case& c : {Case{"instant", true, false}, Case{"jump out", false, false},
                          Case{"jump out cut short", false, true}}) {
        results.clear();
        MakeFridge();
        adult = MakeCreature<Adult>("cat", {-2, HouseController::GetFloorYFromZStatic(-1), -1});
        Run(adult);
        StepSeconds(3);
        // The machine must really be working, or the interruption would have nothing to stop.
        ASSERT_NE(fridge->runningRoutine, 0) << c.what;
        int callbacks = 0;
        fridge->Interrupt(adult, c.instant, [&] { ++callbacks; });
        // The caller is not kept waiting for the jump out: the callback has run by the time
        // Interrupt returns, even when it is not instant.
        EXPECT_EQ(callbacks, 1) << c.what << ": at once";
        if (c.breakTheJumpOut) {
            // Two frames in, the jump out is still under way when the second interruption hits it.
            StepFrames(2);
            adult->GetInterrupted(true, nullptr);
        }
        // Longer than any product takes, so one that survived the interruption would have reached
        // a shelf by now.
        StepSeconds(20);
        EXPECT_EQ(callbacks, 1) << c.what;
        EXPECT_EQ(results, (std::vector<bool>{false})) << c.what;
        EXPECT_FALSE(fridge->fpmSlot.activeAnimal) << c.what << ": the place never keeps a creature that left";
        EXPECT_TRUE(Filled(Shelves(), 0)) << c.what << ": no product after the interruption";
        engine->DestroyImmediate(fridge->gameObject());
        engine->DestroyImmediate(adult->gameObject());
    }
}

TEST_F(FridgeTest, TheDoorClosesItselfTenSecondsAfterEachOpeningAndTapsWaitForItsAnimation) {
    MakeFridge();
    FridgeDoorClick* door = fridge->fridgeDoor.get();
    ASSERT_NE(door, nullptr);
    // A press and release at the same spot, or with a move between them when a distance is given:
    // 0 is a tap and 60 must be taken for a drag.
    auto tap = [&](float moved) {
        door->OnClickStart({200, 200, 0});
        if (moved > 0) door->OnClickContinue({200 + moved, 200, 0});
        door->OnClickEnd({200 + moved, 200, 0});
    };
    tap(0);
    EXPECT_TRUE(fridge->doorOpen());
    EXPECT_TRUE(door->openedDoorCollider->enabled());
    // Opening shifts the fridge's collider half a unit back and closing returns it to 0, as the
    // last check confirms.
    EXPECT_FLOAT_EQ(fridge->fridgeCollider->center().z, 0.5f);
    tap(0);
    EXPECT_TRUE(fridge->doorOpen()) << "the opening still plays";
    StepSeconds(0.6);
    tap(60);
    EXPECT_TRUE(fridge->doorOpen()) << "a drag scrolls, it does not close";
    tap(0);
    EXPECT_FALSE(fridge->doorOpen());
    EXPECT_FALSE(door->openedDoorCollider->enabled());
    StepSeconds(0.6);
    // Opens the door a second time; the waits below are measured from this tap.
    tap(0);
    StepSeconds(6);
    EXPECT_TRUE(fridge->doorOpen());
    // 6 + 4.2 = 10.2 s, just beyond the 10 s the door stays open.
    StepSeconds(4.2);
    EXPECT_FALSE(fridge->doorOpen()) << "closed 10 s after this opening";
    EXPECT_FLOAT_EQ(fridge->fridgeCollider->center().z, 0);
}

TEST_F(FridgeTest, TheGamesFoodsAreDrawnAtTheirArtsSizeAndABadSizeIsRefused) {
    // Drops the fixture's three foods first, so that the checks see the catalogue loaded from the
    // game's own data.
    FoodItemManagerData::ResetForTests();
    auto game = FoodItemManagerData::Load(FoodItemManagerData::DEFAULT_PATH);
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->loadErrors().empty()) << log.Dump();
    int adultFoods = 0;
    for (const auto& entry : game->foodItemDict()) {
        ASSERT_TRUE(entry.Value.sprite) << entry.Key;
        EXPECT_GT(entry.Value.sprite->rect.width, 0) << entry.Key << " would draw nothing";
        EXPECT_FLOAT_EQ(entry.Value.sprite->pivot.y, 0) << entry.Key << " stands on its shelf";
        // The flag adds 1 for each food adults may eat.
        adultFoods += entry.Value.edibleByAdult;
    }
    EXPECT_GE(adultFoods, 3) << "the fridge offers a choice of grown-up foods";

    FoodItemData data;
    // A width of zero is refused on reading, as such a food would be invisible on its shelf.
    EXPECT_THROW(from_json(nlohmann::json::parse(R"({"sprite": "items/apple", "size": [0, 10]})"), data), std::invalid_argument);
    // Text in place of the pair needs a check of its own: the library's type error is not a
    // std::invalid_argument and would not satisfy this test.
    EXPECT_THROW(from_json(nlohmann::json::parse(R"({"sprite": "items/apple", "size": "big"})"), data), std::invalid_argument);
}

}  // namespace

/*
 * Runs a BearToy through whole visits by grown creatures: kids take its sleep slot, adults its
 * poke slot. The fixture builds one bear with one slot of each kind. Most tests start an entry,
 * step simulated frames until the completion callback is heard, and then check the slot, the
 * creature's position or the log. Completions gather in a shared list, so a test can tell one
 * report from a repeated one or from none. The last test builds the bear from a JSON layout
 * instead.
 */
#include <string>
#include <vector>

#include "creatures/ai/ObjectOfInterest.h"
#include "creatures/registry/AnimalParameters.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/scene/SceneLayout.h"
#include "items/bear/BearToy.h"
#include "items/bear/BearToyScene.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Stage = AnimalManager::AnimalStage;

class BearToyTest : public GrownFixture {
protected:
    // The bear stands at z 2, so the lap offset (0, 1.2, -0.3) puts a sleeper at (0, 1.2, 1.7) and
    // the poke offset (2, 0, -1) puts an adult at (2, 0, 1). Tests below write these world
    // positions out, so moving the bear or a slot means changing them too.
    BearToyTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        manager->SetAnimalStage("owl", Stage::Adult);
        engine::GameObject* object = MakeSkeletonObject("Bear", "animals/cat");
        object->transform()->SetPosition({0, 0, 2});
        bear = object->AddComponent<BearToy>();
        SleepSlot lap;
        lap.positionOffset = {0, 1.2f, -0.3f};
        lap.jumpIn = lap.dropIn = true;
        lap.animationName = "sleep/loop";
        bear->sleepSlots.push_back(lap);
        GenericSlot poke;
        poke.positionOffset = {2, 0, -1};
        bear->pokeSlots.push_back(poke);
        StepFrames(1);
    }

    /// Starts an entry; the returned list fills with the completions heard, each ending the
    /// creature's action as the AI's completion does.
    std::shared_ptr<std::vector<bool>> Start(GrownAnimal* animal, bool sleep) {
        // The callback holds its own share of the list, so a late completion still has somewhere
        // to write after the test has dropped its pointer.
        auto results = std::make_shared<std::vector<bool>>();
        auto done = [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            // The item is cleared before the event goes out, so listeners of ActionEndEvent
            // already see a creature without an item.
            who->interactingItem = nullptr;
            AI(who).ActionEndEvent.Invoke();
        };
        if (sleep)
            bear->ActivateSleep(animal, done);
        else
            bear->ActivatePoke(animal, done);
        return results;
    }
    // Gives simulated time in steps of 0.1 s: the condition counts itself first and then looks at
    // the list, so 35 checks give 3.5. If no completion comes within 20000 steps the expectation
    // fails, but the count is still returned.
    double SecondsToEnd(const std::shared_ptr<std::vector<bool>>& results) {
        int frames = 0;
        EXPECT_TRUE(StepUntil([&] { return ++frames, !results->empty(); }, 20000, 0.1f));
        return frames * 0.1;
    }

    AnimalManager* manager;
    BearToy* bear;
};

TEST_F(BearToyTest, KidsSleepAndAdultsPokeAndIntentsReserve) {
    Kid* kid = Make<Kid>("cat", {0, 0, -2});
    Adult* adult = Make<Adult>("fox", {0, 0, -2});
    Adult* other = Make<Adult>("owl", {0, 0, -2});
    struct Case {
        GrownAnimal* who;
        const char* target;
        bool available;
    };
    // The last two rows ask with an unknown target and with no creature at all; both must come
    // back as a plain false.
    for (const Case& c : std::vector<Case>{{kid, BearToy::ACTIVATE_SLEEP, true},
                                           {kid, BearToy::ACTIVATE_POKE, false},
                                           {adult, BearToy::ACTIVATE_SLEEP, false},
                                           {adult, BearToy::ACTIVATE_POKE, true},
                                           {adult, "ActivateSomething", false},
                                           {nullptr, BearToy::ACTIVATE_SLEEP, false}})
        EXPECT_EQ(bear->CheckAvailability(c.who, c.target, true), c.available) << c.target;

    bear->DeclareIntent(adult, BearToy::ACTIVATE_SLEEP);  // not an adult's: nothing reserved
    EXPECT_FALSE(bear->sleepSlots[0].intendedAnimal);
    bear->DeclareIntent(adult, BearToy::ACTIVATE_POKE);
    EXPECT_EQ(bear->pokeSlots[0].intendedAnimal.get(), adult);
    // The third argument decides whether reservations count: with true the fox's hold keeps the
    // owl out, with false the owl may still have the place.
    EXPECT_FALSE(bear->CheckAvailability(other, BearToy::ACTIVATE_POKE, true));
    EXPECT_TRUE(bear->CheckAvailability(other, BearToy::ACTIVATE_POKE, false));
    bear->RemoveIntent(other);  // holds nothing: changes nothing
    EXPECT_EQ(bear->pokeSlots[0].intendedAnimal.get(), adult);
    bear->RemoveIntent(adult);
    EXPECT_FALSE(bear->pokeSlots[0].intendedAnimal);
    // The poke slot sits at (2, 0, -1), yet the pair is (0, 0): the bear does not pass its slot's
    // offset on here.
    EXPECT_EQ(bear->GetSlotPositionOffset(adult, BearToy::ACTIVATE_POKE), (std::pair<float, float>{0, 0}));
}

TEST_F(BearToyTest, APokeEndsOnTheTurnItsDrawAllows) {
    // At turn 3 the limit is 10·3 + 35 = 65, so 65 ends the poke and 66 does not; at turn 7 it is
    // 105, above the 99 tried here. Turn 0 stands outside the formula, which would give 35: even a
    // draw of 0 must not end the poke there.
    struct Case {
        int turn, draw;
        bool ends;
    };
    // Turn n ≥ 1 ends at a draw up to 10·n + 35: a chance of (10·n + 36) %, certain at turn 7.
    for (const Case& c : std::vector<Case>{{0, 0, false}, {1, 45, true}, {1, 46, false}, {3, 65, true}, {3, 66, false},
                                           {6, 95, true}, {6, 96, false}, {7, 99, true}})
        EXPECT_EQ(BearToy::PokeEndsAt(c.turn, c.draw), c.ends) << c.turn << " " << c.draw;
    // The flight test below leans on this tenfold gap between the two speeds.
    EXPECT_EQ(BearToy::DROP_SPEED_BONE, 5);
    EXPECT_EQ(BearToy::DROP_SPEED, 50);

    // A whole poke runs 1 to 7 turns of the body animations and reports success once.
    Adult* adult = Make<Adult>("fox", {2, 0, 1});
    int turns = 0;
    // The listener stays attached through all four runs, which is why the counter is reset in
    // each. A turn is either a name that starts with idle/bodyLeftIdle or the one poke animation;
    // other animations are not counted.
    adult->skeletonAnimation()->state()->start.Add([&](engine::TrackEntry& entry) {
        const std::string name = entry.animationName();
        if (name.rfind("idle/bodyLeftIdle", 0) == 0 || name == "interactions/bodyLeftPoke01") ++turns;
    });
    for (int run = 0; run < 4; ++run) {
        turns = 0;
        auto results = Start(adult, false);
        SecondsToEnd(results);
        // Two more frames give a second completion the chance to show up in the list.
        StepFrames(2);
        EXPECT_EQ(*results, std::vector<bool>{true});
        EXPECT_LE(turns, 7);
        // The place has to be free again here, or the next run would be refused.
        EXPECT_FALSE(bear->pokeSlots[0].activeAnimal);
    }
}

TEST_F(BearToyTest, AKidSleepsItsTimeTimesTheMultiplierAndJumpsBack) {
    Kid* kid = Make<Kid>("cat", {-2, 0, 0});
    const double base = AnimalParameters().GetSleepTime("cat");
    bear->sleepMultiplier = 2;
    auto results = Start(kid, true);
    ASSERT_TRUE(StepUntil([&] { return kid->bodyState() == Body::Sleeping; }, 600));
    // This holds only during the stay, because the callback made in Start clears the item at the
    // end.
    EXPECT_EQ(kid->interactingItem.get(), bear);
    EXPECT_NEAR(kid->transform()->position().y, 1.2f, 0.1f);  // on the bear's lap
    const double seconds = SecondsToEnd(results);
    EXPECT_EQ(*results, std::vector<bool>{true});
    // The time is expected between 0.8 and 1.2 times the base, doubled by the multiplier: a base
    // of 10 s gives 16 to 24 s. Counting starts once the kid is already asleep, hence the second
    // of slack below; the 4 s above leave room for waking and jumping back.
    EXPECT_GE(seconds, 2 * 0.8 * base - 1);
    EXPECT_LE(seconds, 2 * 1.2 * base + 4);
    EXPECT_NEAR(kid->transform()->position().x, -2, 0.3);  // back where it came from

    // A place without jump-in leaves the kid on the bear when it wakes.
    bear->sleepMultiplier = 0.1f;
    bear->sleepSlots[0].jumpIn = false;
    // This is the lap itself, bear position plus slot offset, so an unchanged height at the end
    // shows that the kid was not taken down.
    kid->transform()->SetPosition({0, 1.2f, 1.7f});
    results = Start(kid, true);
    SecondsToEnd(results);
    EXPECT_EQ(*results, std::vector<bool>{true});
    EXPECT_NEAR(kid->transform()->position().y, 1.2f, 0.1f);
}

TEST_F(BearToyTest, ADroppedKidFliesSlowlyOntoABoneAndQuicklyElsewhere) {
    // Drops a fresh kid from the same point each time and returns the seconds until it sleeps,
    // counted in frames of 1/60 s. It ends the stay and destroys the kid before returning, so the
    // single sleep slot is free for the next call.
    auto flightSeconds = [&](const std::string& bone) {
        Kid* kid = Make<Kid>("cat", {4, 3, 0});
        bear->sleepSlots[0].bone = bone;
        // The state has to be Dragging before the entry starts, since that makes the arrival a
        // drop and not a jump from the ground.
        kid->ChangeBodyState(Body::Dragging);
        auto results = Start(kid, true);
        int frames = 0;
        EXPECT_TRUE(StepUntil([&] { return ++frames, kid->bodyState() == Body::Sleeping; }, 2000, 1 / 60.0f));
        // Waiting out the sleep is not needed for the measurement, so it is cut short, and the one
        // completion must then be false.
        kid->GetInterrupted(true, nullptr);
        StepSeconds(1);
        EXPECT_EQ(*results, std::vector<bool>{false});
        engine::Destroy(kid->gameObject());
        StepFrames(1);
        return frames / 60.0;
    };
    const double quick = flightSeconds(""), slow = flightSeconds("body");
    // Speeds of 50 and 5 would differ tenfold over equal distances; asking for three leaves room
    // for time that is not spent in flight.
    EXPECT_GT(slow, quick * 3) << quick << " " << slow;
    EXPECT_FALSE(bear->sleepSlots[0].activeAnimal);
}

TEST_F(BearToyTest, InterruptionsEndOnceAndEveryInterrupterHearsBack) {
    Adult* adult = Make<Adult>("fox", {2, 0, 1});
    auto results = Start(adult, false);
    StepFrames(3);
    // The count runs on through the whole test: 1 after the poke, 2 after the sleeper, 3 after the
    // creature the bear does not hold.
    int answered = 0;
    adult->GetInterrupted(false, [&] { ++answered; });
    EXPECT_EQ(*results, std::vector<bool>{false});  // the poke ends at once as unsuccessful
    // Anything left over from the poke would have these three seconds to report a second time.
    StepSeconds(3);
    EXPECT_EQ(*results, std::vector<bool>{false});
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(bear->pokeSlots[0].activeAnimal);
    EXPECT_TRUE(log.Has("BearToy - Exception caught during interaction.")) << log.Dump();

    // A sleeper interrupted gently jumps back first, then reports failure once.
    Kid* kid = Make<Kid>("cat", {-2, 0, 0});
    auto sleeping = Start(kid, true);
    ASSERT_TRUE(StepUntil([&] { return kid->bodyState() == Body::Sleeping; }, 600));
    kid->GetInterrupted(false, [&] { ++answered; });
    StepSeconds(4);
    EXPECT_EQ(sleeping->size(), 1u);
    EXPECT_EQ(answered, 2);
    // The lap is at height 1.2, so anything below 0.5 means the kid has got off.
    EXPECT_LT(kid->transform()->position().y, 0.5f);

    // A creature the bear does not hold: an error, and the interrupter still hears back.
    bear->Interrupt(kid, true, [&] { ++answered; });
    // No frame is stepped after the call, so the answer has to come from within Interrupt itself.
    EXPECT_EQ(answered, 3);
    EXPECT_TRUE(log.Has("BearToy - Interrupt - Did not find cat in any slot.")) << log.Dump();

    // No free place: the creature is interrupted and the toy never calls back.
    bear->pokeSlots[0].activeAnimal = Make<Adult>("owl");
    auto refused = Start(adult, false);
    StepSeconds(1);
    EXPECT_TRUE(refused->empty());
    EXPECT_FALSE(adult->interactingItem);
}

TEST_F(BearToyTest, TheSceneBearHasItsPlacesAndActions) {
    // Only ActivatePoke has an entry under actions, yet two actions are expected below:
    // ActivateSleep must exist without being configured.
    const SceneLayout layout(nlohmann::json::parse(R"({"bearToy": {
        "position": [-5, 0.2, 0.6], "sleepMultiplier": 1.5,
        "sleepSlots": [{"offset": [0, 1.25, -0.3], "adult": false}],
        "pokeSlots": [{"offset": [2.6, 0, -1], "jumpIn": false}],
        "actions": {"ActivatePoke": {"baseScore": 9, "needs": {"FUN": 25}}}}})"),
                             "test layout");
    BearToy* scene = BuildBearToy(layout, layout.root()["bearToy"], nullptr);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(layout.errorCount(), 0);
    EXPECT_FLOAT_EQ(scene->sleepMultiplier, 1.5f);
    ASSERT_EQ(scene->sleepSlots.size(), 1u);
    EXPECT_FALSE(scene->sleepSlots[0].canSleepAdult);
    ASSERT_EQ(scene->pokeSlots.size(), 1u);
    EXPECT_FALSE(scene->pokeSlots[0].jumpIn);
    // The order is checked as well, sleep before poke, so an action added ahead of them would
    // shift these indices.
    const std::vector<ObjectOfInterest*> actions = scene->gameObject()->GetComponents<ObjectOfInterest>();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]->TargetString(), "ActivateSleep");
    EXPECT_EQ(actions[0]->GetObjectType(), OOI_TYPE::SLEEP);
    EXPECT_EQ(actions[1]->TargetString(), "ActivatePoke");
    EXPECT_EQ(actions[1]->baseScore, 9);
    ASSERT_EQ(actions[1]->parameterChanges.size(), 1u);
    EXPECT_EQ(actions[1]->parameterChanges[0].value, 25);
}

}  // namespace

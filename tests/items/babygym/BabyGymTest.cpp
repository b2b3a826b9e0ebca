/*
 * Play sessions at a baby gym are run from the drop of an animal to its callback, for a kid alone,
 * for a kid joined by an adult, and under interruption. The kid's visit carries the session: it is
 * counted in turns, and the adult's action is open only while a kid plays. Start puts the animal
 * into the dragging state before activating the gym, then gathers outcomes in a vector. The tests
 * wait for turnsPlayed to fill as the sign that play has begun, and only then bring in the adult,
 * a tap or an interruption.
 */
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "foundation/scene/SceneLayout.h"
#include "items/babygym/BabyGym.h"
#include "items/babygym/BabyGymScene.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Stage = AnimalManager::AnimalStage;

class BabyGymTest : public GrownFixture {
protected:
    BabyGymTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("owl", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        // Each stage has a single slot, so one reservation or one player is enough to fill it.
        // Both slots allow dropping in, which Start depends on.
        const SceneLayout layout(nlohmann::json::parse(R"({"babyGym": {"position": [0, 0, 2],
            "kidSlots": [{"offset": [0, 0, -0.3], "dropIn": true}], "adultSlots": [{"offset": [2.4, 0, -1], "dropIn": true}]}})"),
                                 "test layout");
        gym = BuildBabyGym(layout, layout.root()["babyGym"], nullptr);
        EXPECT_EQ(layout.errorCount(), 0);
        StepFrames(1);
    }
    /// Dropped there by a finger (this fixture's floor has no paths to walk).
    std::shared_ptr<std::vector<bool>> Start(GrownAnimal* animal) {
        // The state must be set before the activation, because the gym then takes the animal as
        // dropped into its slot instead of sending it there on foot.
        animal->ChangeBodyState(Body::Dragging);
        auto results = std::make_shared<std::vector<bool>>();
        gym->ActivateInteraction(animal, [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            who->interactingItem = nullptr;
            AI(who).ActionEndEvent.Invoke();
        });
        return results;
    }
    AnimalManager* manager;
    BabyGym* gym;
};

TEST_F(BabyGymTest, AKidAlonePlaysSixSureTurnsOfThreeAndAHalfSecondsAndThenTossesOn) {
    Kid* kid = Make<Kid>("cat", {-2, 0, 0});
    Adult* adult = Make<Adult>("fox", {3, 0, 0});
    EXPECT_FALSE(gym->CheckAvailability(adult, BabyGym::ACTIVATE_ADULT, true)) << "no kid plays";
    EXPECT_FALSE(gym->CheckAvailability(kid, BabyGym::ACTIVATE_ADULT, true));
    // A reservation given up lets another kid in.
    Kid* other = Make<Kid>("owl", {-2, 0, 0});
    // The intent takes the only kid slot, which is why the second kid is refused until
    // RemoveIntent gives it back.
    gym->DeclareIntent(kid, BabyGym::ACTIVATE_KID);
    EXPECT_FALSE(gym->CheckAvailability(other, BabyGym::ACTIVATE_KID, true));
    gym->RemoveIntent(kid);
    EXPECT_TRUE(gym->CheckAvailability(other, BabyGym::ACTIVATE_KID, true));

    // The number of turns past the sure ones varies, so the visit is repeated. Repeating it also
    // shows that a finished visit leaves the gym ready for the next.
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        auto results = Start(kid);
        ASSERT_TRUE(StepUntil([&] { return !gym->turnsPlayed().empty(); }, 2000));
        EXPECT_TRUE(gym->interactionZoneObstacle->enabled());
        int frames = 0;
        ASSERT_TRUE(StepUntil([&] { return ++frames, !results->empty(); }, 20000, 0.05f));
        EXPECT_EQ(*results, std::vector<bool>{true});
        // The count has to belong to this visit alone, since the time bounds below multiply it by
        // the length of a turn. With six turns of 3.5 seconds the visit must take between 20.99
        // and 21.4 seconds.
        const std::size_t turns = gym->turnsPlayed().size();
        EXPECT_GE(turns, static_cast<std::size_t>(BabyGym::SURE_TURNS));
        // Each turn may take one frame more, its wait starting in the frame after.
        EXPECT_GE(frames * 0.05, turns * BabyGym::TURN_SECONDS - 0.01);
        EXPECT_LE(frames * 0.05, turns * (BabyGym::TURN_SECONDS + 0.05) + 0.1);
        for (int variant : gym->turnsPlayed()) EXPECT_TRUE(variant >= 1 && variant <= BabyGym::VARIANTS) << variant;
        EXPECT_FALSE(gym->interactionZoneObstacle->enabled());
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix: no play animation may still be running.
        EXPECT_NE(gym->animator->currentStateName().rfind("babyPlay", 0), 0u);
    }
}

TEST_F(BabyGymTest, AnAdultJoiningGetsOneSharedTurnAndBothEndTogether) {
    Kid* kid = Make<Kid>("cat", {-2, 0, 0});
    Adult* adult = Make<Adult>("fox", {3, 0, 0});
    auto kidResults = Start(kid);
    ASSERT_TRUE(StepUntil([&] { return !gym->turnsPlayed().empty(); }, 2000));
    ASSERT_TRUE(gym->CheckAvailability(adult, BabyGym::ACTIVATE_ADULT, true));
    auto adultResults = Start(adult);
    ASSERT_TRUE(StepUntil([&] { return gym->isActiveAdult; }, 2000));
    EXPECT_EQ(gym->animator->currentStateName(), "adultPlay01");
    // The limit is 400 steps of 0.05 seconds, or 20 seconds. That is less than the 21 seconds of
    // six sure turns, so the adult's arrival has to shorten the kid's visit.
    ASSERT_TRUE(StepUntil([&] { return !kidResults->empty(); }, 400, 0.05f));
    EXPECT_LE(gym->turnsPlayed().size(), 2u) << "the turn after the adult came was the shared one";
    EXPECT_EQ(*kidResults, std::vector<bool>{true});
    EXPECT_EQ(*adultResults, std::vector<bool>{true});
    StepSeconds(1);
    // The extra second would expose a callback that runs twice, once for the shared end and once
    // for the adult's own.
    EXPECT_EQ(adultResults->size(), 1u);
}

TEST_F(BabyGymTest, InterruptionsEndOnceATapJigglesOnlyAnIdleGym) {
    Kid* kid = Make<Kid>("cat", {-2, 0, 0});
    Adult* adult = Make<Adult>("fox", {3, 0, 0});
    auto kidResults = Start(kid);
    ASSERT_TRUE(StepUntil([&] { return !gym->turnsPlayed().empty(); }, 2000));
    gym->OnClickStart({});
    gym->OnClickEnd({});
    StepFrames(1);
    EXPECT_NE(gym->animator->currentStateName(), "player tap");
    auto adultResults = Start(adult);
    ASSERT_TRUE(StepUntil([&] { return gym->isActiveAdult; }, 2000));
    int answered = 0;
    adult->GetInterrupted(false, [&] { ++answered; });
    // The adult's answer is expected within the interruption call, as no frame is stepped in
    // between, and it is false. The kid, interrupted next, reports true instead.
    EXPECT_EQ(*adultResults, std::vector<bool>{false});
    kid->GetInterrupted(true, [&] { ++answered; });
    StepSeconds(1);
    EXPECT_EQ(*kidResults, std::vector<bool>{true}) << "an interrupted kid's visit ends well";
    EXPECT_EQ(answered, 2);
    // The same tap that did nothing during play now works, because both players have gone and the
    // gym is idle.
    gym->OnClickStart({});
    gym->OnClickEnd({});
    StepFrames(1);
    EXPECT_EQ(gym->animator->currentStateName(), "player tap");
}

}  // namespace

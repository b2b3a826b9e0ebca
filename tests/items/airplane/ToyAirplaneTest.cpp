/*
 * Toy airplane rides are run frame by frame on a plane built from a small inline layout, with two
 * seats of which only the first can be reached on foot. The fixture makes the animals' stages and
 * the plane; Start then begins a ride and hands back a vector that fills with the ride's outcome.
 * While a kid rides, its transform hangs under the plane's body, so the tests tell boarding and
 * leaving apart by watching the parent. An empty vector means that the ride has not called back.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "foundation/scene/SceneLayout.h"
#include "items/airplane/ToyAirplane.h"
#include "items/airplane/ToyAirplaneScene.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Stage = AnimalManager::AnimalStage;

class ToyAirplaneTest : public GrownFixture {
protected:
    ToyAirplaneTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        manager->SetAnimalStage("owl", Stage::Kid);
        const SceneLayout layout(nlohmann::json::parse(R"({"toyAirplane": {"position": [0, 0, 2],
            "rideSlots": [{"offset": [-0.5, 1.5, -0.3]}, {"offset": [0.6, 1.5, -0.3], "jumpIn": false}]}})"),
                                 "test layout");
        plane = BuildToyAirplane(layout, layout.root()["toyAirplane"], nullptr);
        EXPECT_EQ(layout.errorCount(), 0);
        StepFrames(1);
    }
    // The vector is shared with the callback, so an answer that comes many frames later still has
    // somewhere to go. The callback also clears interactingItem and raises ActionEndEvent, which
    // the plane leaves to whoever started the ride.
    std::shared_ptr<std::vector<bool>> Start(GrownAnimal* animal) {
        auto results = std::make_shared<std::vector<bool>>();
        plane->ActivateAirplane(animal, [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            who->interactingItem = nullptr;
            AI(who).ActionEndEvent.Invoke();
        });
        return results;
    }
    AnimalManager* manager;
    ToyAirplane* plane;
};

TEST_F(ToyAirplaneTest, KidsRideSixEightOrTenSecondsOnTheFlyingBodyAndAdultsNever) {
    // Ride times are drawn at random, so 200 draws are gathered into a set. The comparison fails
    // on a value outside the three as well as on one that never turns up.
    std::set<float> times;
    for (int i = 0; i < 200; ++i) times.insert(ToyAirplane::DrawRideTime());
    EXPECT_EQ(times, (std::set<float>{6, 8, 10}));

    Kid* kid = Make<Kid>("cat", {-2, 0, 0});
    Adult* adult = Make<Adult>("fox");
    EXPECT_FALSE(plane->CheckAvailability(adult, "", false));
    EXPECT_TRUE(plane->CheckAvailability(kid, "", true));
    engine::Transform* before = kid->transform()->parent();
    auto results = Start(kid);
    ASSERT_TRUE(StepUntil([&] { return kid->transform()->parent() == plane->planeBodyTransform.get(); }, 600));
    EXPECT_TRUE(plane->animator->GetBool("AirplaneActive"));
    StepSeconds(1);
    EXPECT_GT(plane->planeBodyTransform->localPosition().y, 0.2f);  // it lifts off its stand
    // One second of the flight has already passed, hence the + 1 in the bounds below. The comma
    // operator counts each poll before testing the parent: about 300 polls at 60 a second give 300
    // / 60 + 1 = 6 seconds, the shortest ride.
    int frames = 0;
    ASSERT_TRUE(StepUntil([&] { return ++frames, kid->transform()->parent() != plane->planeBodyTransform.get(); }, 1200));
    EXPECT_GE(frames / 60.0 + 1, 6 - 0.1);
    EXPECT_LE(frames / 60.0 + 1, 10 + 0.1);
    ASSERT_TRUE(StepUntil([&] { return !results->empty(); }, 600));
    EXPECT_EQ(*results, std::vector<bool>{true});
    EXPECT_EQ(kid->transform()->parent(), before);
    EXPECT_FALSE(plane->animator->GetBool("AirplaneActive"));
}

TEST_F(ToyAirplaneTest, AFullPlaneTurnsAKidAwayAWalkToASeatWithoutJumpEndsAndAnInterruptionEndsEveryRide) {
    Kid* kid = Make<Kid>("cat", {-2, 0, 0});
    Kid* other = Make<Kid>("owl", {2, 0, 0});
    auto first = Start(kid);
    ASSERT_TRUE(StepUntil([&] { return kid->transform()->parent() == plane->planeBodyTransform.get(); }, 600));
    // Seat 1 takes no walking kid: that ride ends at once as unsuccessful.
    auto second = Start(other);
    // No frame has been stepped since Start, so the refusal must arrive within the
    // ActivateAirplane call itself.
    EXPECT_EQ(*second, std::vector<bool>{false});
    // The seat is filled by hand because a walking kid cannot take it. It is emptied again below,
    // so that later this kid really holds no seat.
    plane->rideSlots[1].activeAnimal = other;  // now every seat is taken
    auto refused = Start(Make<Kid>("cat", {3, 0, 0}));
    StepFrames(2);
    EXPECT_TRUE(refused->empty());
    plane->rideSlots[1].activeAnimal = nullptr;

    int answered = 0;
    kid->GetInterrupted(true, [&] { ++answered; });
    EXPECT_NE(kid->transform()->parent(), plane->planeBodyTransform.get());  // let go at once
    StepSeconds(1);
    EXPECT_EQ(*first, std::vector<bool>{false});
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(plane->animator->GetBool("AirplaneActive"));
    plane->Interrupt(other, true, [&] { ++answered; });  // holds no seat: still answered
    EXPECT_EQ(answered, 2);
}

}  // namespace

/*
 * A ball pit is built with a chosen number of balls and checked for how the balls are laid out,
 * brought back and shoved, and for who may bounce in it. Build can also put the pit under an item
 * box, in which case the balls are made only once the hatching event names the pit's own tag.
 * Start activates the pit for an animal and collects the outcomes in a vector, as the physics and
 * the visit advance with the stepped frames. Ball positions are compared before and after a visit
 * to show that the bouncer really moves them.
 */
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "foundation/scene/SceneLayout.h"
#include "items/ballpit/Ballpit.h"
#include "items/ballpit/BallpitScene.h"
#include "items/boxes/HatchingEvents.h"
#include "items/boxes/ItemBox.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Stage = AnimalManager::AnimalStage;

class BallpitTest : public GrownFixture {
protected:
    BallpitTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
    }
    // The ball count is spliced between two raw strings, so each test picks its own number while
    // the position, art and single slot stay the same.
    Ballpit* Build(int balls, bool boxed = false) {
        const SceneLayout layout(nlohmann::json::parse(R"({"ballpit": {"position": [1, 0.5, 2], "ballCount": )" +
                                                       std::to_string(balls) + R"(,
            "ballArt": ["items/furniture/ball_red", "items/furniture/ball_blue"],
            "slots": [{"offset": [0, 0.6, 0.2], "jumpIn": true, "dropIn": true}]}})"),
                                 "test layout");
        // Objects made inside a batch wake only when it ends. That leaves time to set the tag and
        // the box after BuildBallpit returns; without the batch the pit would wake unboxed and
        // make its balls at once.
        if (boxed) engine->BeginBatch();
        Ballpit* pit = BuildBallpit(layout, layout.root()["ballpit"], nullptr);
        if (boxed) {
            // Boxed: the pit wakes under its box, as a locked item does.
            pit->itemTag = "bathroom_ballpit";
            pit->itemBox = engine::GameObject::Create("Box")->AddComponent<ItemBox>();
            engine->EndBatch();
        }
        EXPECT_EQ(layout.errorCount(), 0);
        return pit;
    }
    std::shared_ptr<std::vector<bool>> Start(Ballpit* pit, GrownAnimal* animal) {
        auto results = std::make_shared<std::vector<bool>>();
        pit->ActivateBallpit(animal, [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            who->interactingItem = nullptr;
            AI(who).ActionEndEvent.Invoke();
        });
        return results;
    }
    AnimalManager* manager;
};

TEST_F(BallpitTest, BallsLieInRowsOfSevenAndOneThatFliesOffComesBack) {
    Ballpit* pit = Build(10);
    ASSERT_EQ(pit->balls.size(), 10u);
    struct Case {
        int index;
        engine::Vec3 at;
    };
    // Index 9 is 7 + 2, so it lies in the second row, third column: x is 0 + 2 * 0.425 = 0.85 and
    // y is 0.5 + 0.425 = 0.925. Rows start one unit left of the pit and 0.3 behind it.
    for (const Case& c : {Case{0, {0, 0.5f, 2.3f}}, Case{6, {0 + 6 * 0.425f, 0.5f, 2.3f}}, Case{7, {0, 0.925f, 2.3f}},
                          Case{9, {0 + 2 * 0.425f, 0.925f, 2.3f}}}) {
        const engine::Vec3 p = Ballpit::BallPosition({1, 0.5f, 2}, c.index);
        EXPECT_NEAR(p.x, c.at.x, 1e-4) << c.index;
        EXPECT_NEAR(p.y, c.at.y, 1e-4) << c.index;
        EXPECT_NEAR(p.z, c.at.z, 1e-4) << c.index;
    }
    engine::Transform* ball = pit->balls[7]->transform();
    // Ball 7 is carried 4.01 units to the side, far enough to count as lost, and a single frame
    // must bring it back.
    ball->SetPosition({1 + 4.01f, 0.5f, 2});
    StepFrames(1);
    // Put back over the reset point; the pit's raised bottom may lift it in the same frame.
    const engine::Vec3 back = ball->position();
    EXPECT_NEAR(back.x, 1, 0.05);
    EXPECT_NEAR(back.z, 2.75, 0.05);
    EXPECT_GE(back.y, 0.65 - 0.01);
    EXPECT_LT(back.y, 1.5);
    // Left alone, the balls settle inside the pit.
    StepSeconds(3);
    for (auto& each : pit->balls) EXPECT_LT(engine::Vec3::Distance(each->transform()->position(), {1, 0.5f, 2}), 3.0f);
    EXPECT_TRUE(pit->physics.asleep()) << "balls at rest cost nothing";
}

TEST_F(BallpitTest, ABoxedPitMakesItsBallsOnlyWhenTheWindowShowsItsOwnTag) {
    Ballpit* pit = Build(8, true);
    EXPECT_TRUE(pit->balls.empty());
    // The event reaches every listener with the tag of whichever item hatched, so the pit has to
    // ignore tags other than its own.
    HatchingEvents::OnHatchingComplete.Invoke("kitchen_fridge");
    EXPECT_TRUE(pit->balls.empty());
    HatchingEvents::OnHatchingComplete.Invoke("bathroom_ballpit");
    EXPECT_EQ(pit->balls.size(), 8u);
    // The event may come again for the same tag, and a second one must not add another set of
    // balls.
    HatchingEvents::OnHatchingComplete.Invoke("bathroom_ballpit");
    EXPECT_EQ(pit->balls.size(), 8u);
}

TEST_F(BallpitTest, OnlyAdultsBounceADroppedOneGetsOutInFrontAndOnlyAFingerTakesItOut) {
    Ballpit* pit = Build(14);
    StepFrames(1);
    Kid* kid = Make<Kid>("cat", {-3, 0, 0});
    Adult* adult = Make<Adult>("fox", {-3, 0, 0});
    EXPECT_FALSE(pit->CheckAvailability(kid, Ballpit::ACTIVATE_BALLPIT, true));
    EXPECT_TRUE(pit->CheckAvailability(adult, Ballpit::ACTIVATE_BALLPIT, true));
    // The second argument tells whether a finger asks: without one the adult stays in the pit.
    EXPECT_FALSE(pit->CanInterrupt(adult, false));
    EXPECT_TRUE(pit->CanInterrupt(adult, true));

    adult->ChangeBodyState(Body::Dragging);
    // The balls are given three seconds to settle before their positions are noted. Otherwise
    // their own rolling could pass for the bouncer's shove.
    StepSeconds(3);
    std::vector<engine::Vec3> before;
    for (auto& ball : pit->balls) before.push_back(ball->transform()->position());
    auto results = Start(pit, adult);
    EXPECT_TRUE(pit->animalCollider->following());
    StepSeconds(1.5f);
    // Only the ball that moved farthest matters, since those away from the animal may hardly stir.
    float moved = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        moved = std::max(moved, engine::Vec3::Distance(before[i], pit->balls[i]->transform()->position()));
    EXPECT_GT(moved, 0.1f) << "the bouncer shoves the balls";
    ASSERT_TRUE(StepUntil([&] { return !results->empty(); }, 3000, 0.05f));
    EXPECT_EQ(*results, std::vector<bool>{true});
    // The pit stands at z = 2 and its front faces lower z, so the adult must land LEAVE_DEPTH
    // nearer than the pit's middle.
    EXPECT_NEAR(adult->transform()->position().z, 2 - Ballpit::LEAVE_DEPTH, 0.2);
    EXPECT_FALSE(pit->animalCollider->following());

    // An instant interruption ends where it is; a gentle one still jumps out.
    for (bool instant : {true, false}) {
        // Each round needs the slot emptied by the one before, which the last check in the loop
        // confirms. After 1.2 seconds the visit is still going on, and six more leave room for the
        // gentle jump out, with exactly one outcome and one answer either way.
        auto again = Start(pit, adult);
        StepSeconds(1.2f);
        int answered = 0;
        adult->GetInterrupted(instant, [&] { ++answered; });
        StepSeconds(6);
        EXPECT_EQ(again->size(), 1u);
        EXPECT_EQ(answered, 1);
        EXPECT_FALSE(pit->ballpitSlots[0].activeAnimal);
    }
    int called = 0;
    // The kid never got a slot, yet the caller's callback still has to run, or whoever waits on
    // the interruption would hang. The mismatch is only written to the log.
    pit->Interrupt(kid, true, [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(log.Has("Ballpit - Given Animal not found in slots while trying to Interrupt.")) << log.Dump();
}

}  // namespace

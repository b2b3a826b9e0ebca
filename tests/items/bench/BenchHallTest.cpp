/*
 * Tests the three ways to use a BenchHall: sleeping on it, hiding inside it and hiding behind it.
 * The bench is built from a JSON layout with two slots of each kind, and slots with the same index
 * belong to the same seat. The first test sets slot occupants directly and checks which uses shut
 * out which. The others start a real stay and step frames, following the lid, the front's sorting
 * order, the creature's body state and the single completion at the end.
 */
#include <string>
#include <vector>

#include "creatures/ai/ObjectOfInterest.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "foundation/scene/SceneLayout.h"
#include "items/bench/BenchHall.h"
#include "items/bench/BenchHallScene.h"
#include "items/framework/Hinge.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Stage = AnimalManager::AnimalStage;

class BenchHallTest : public GrownFixture {
protected:
    // Inside and behind slots share their x and their height of 0.8 and differ only in depth, 0.2
    // against 1.2. The sleep slots lie above them at 1.8.
    BenchHallTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        manager->SetAnimalStage("owl", Stage::Adult);
        const SceneLayout layout(nlohmann::json::parse(R"({"benchHall": {
            "position": [0, 0, 2],
            "sleepSlots": [{"offset": [-1, 1.8, -0.3]}, {"offset": [1, 1.8, -0.3]}],
            "hideInsideSlots": [{"offset": [-1, 0.8, 0.2]}, {"offset": [1, 0.8, 0.2]}],
            "hideBehindSlots": [{"offset": [-1, 0.8, 1.2], "endSpeechBubble": false}, {"offset": [1, 0.8, 1.2]}]}})"),
                                 "test layout");
        bench = BuildBenchHall(layout, layout.root()["benchHall"], nullptr);
        // A mistake in the layout shows up here, in the set-up of each test, before any behaviour
        // is looked at.
        EXPECT_EQ(layout.errorCount(), 0);
        StepFrames(1);
    }

    // Starts the entry that matches the target and returns the list its completions go to. An
    // unknown target starts nothing, and the list then stays empty.
    std::shared_ptr<std::vector<bool>> Start(GrownAnimal* animal, const std::string& target) {
        auto results = std::make_shared<std::vector<bool>>();
        auto done = [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            who->interactingItem = nullptr;
            AI(who).ActionEndEvent.Invoke();
        };
        if (target == BenchHall::ACTIVATE_SLEEP) bench->ActivateSleep(animal, done);
        if (target == BenchHall::ACTIVATE_HIDE_INSIDE) bench->ActivateHideInside(animal, done);
        if (target == BenchHall::ACTIVATE_HIDE_BEHIND) bench->ActivateHideBehind(animal, done);
        return results;
    }

    AnimalManager* manager;
    BenchHall* bench;
};

TEST_F(BenchHallTest, SleepingAndHidingInsideExcludeEachOtherAndHidingBehindNeedsItsSeatAndInsideEmpty) {
    Kid* kid = Make<Kid>("cat");
    Adult* adult = Make<Adult>("fox");
    Adult* other = Make<Adult>("owl");
    using S = BenchHall;
    struct Case {
        const char* what;
        std::function<void()> set;
        bool sleep, inside, behind;
    };
    // Sleeping and hiding inside close each other for the whole bench, whichever index is used.
    // Hiding behind looks only at its own index, so with seat 1 taken behind 0 is still open. A
    // reservation by another creature weighs the same as an occupant in these checks, which honour
    // intents.
    const std::vector<Case> cases{
        {"empty", [] {}, true, true, true},
        {"one asleep", [&] { bench->sleepSlots[1].activeAnimal = other; }, true, false, true},
        {"one hiding inside", [&] { bench->hideInsideSlots[1].activeAnimal = other; }, false, true, true},
        {"seat 0 and 1 taken", [&] { bench->sleepSlots[0].activeAnimal = bench->sleepSlots[1].activeAnimal = other; }, false, false, false},
        {"inside 0 taken, behind 1 taken", [&] {
             // Behind 0 is closed by the creature inside at 0 and behind 1 has its own occupant,
             // so nothing is left behind. Inside 1 is still free, while the occupant at inside 0
             // closes both seats.
             bench->hideInsideSlots[0].activeAnimal = other;
             bench->hideBehindSlots[1].activeAnimal = other;
         }, false, true, false},
        {"seat 0 reserved by another", [&] { bench->sleepSlots[0].intendedAnimal = other; }, true, false, true},
    };
    for (const Case& c : cases) {
        // Occupants and reservations are both wiped before each case, so no row depends on the one
        // before.
        for (auto* list : {&bench->sleepSlots}) for (auto& s : *list) s.activeAnimal = s.intendedAnimal = nullptr;
        for (auto* list : {&bench->hideInsideSlots, &bench->hideBehindSlots})
            for (auto& s : *list) s.activeAnimal = s.intendedAnimal = nullptr;
        c.set();
        for (GrownAnimal* who : std::vector<GrownAnimal*>{kid, adult}) {  // kids and adults alike
            EXPECT_EQ(bench->CheckAvailability(who, S::ACTIVATE_SLEEP, true), c.sleep) << c.what;
            EXPECT_EQ(bench->CheckAvailability(who, S::ACTIVATE_HIDE_INSIDE, true), c.inside) << c.what;
            EXPECT_EQ(bench->CheckAvailability(who, S::ACTIVATE_HIDE_BEHIND, true), c.behind) << c.what;
        }
    }
    // Behind 0 is refused while seat 0 is taken, even though behind 0 is free: behind 1 is taken.
    for (auto& s : bench->sleepSlots) s.activeAnimal = s.intendedAnimal = nullptr;
    for (auto& s : bench->hideInsideSlots) s.activeAnimal = s.intendedAnimal = nullptr;
    for (auto& s : bench->hideBehindSlots) s.activeAnimal = s.intendedAnimal = nullptr;
    bench->sleepSlots[0].activeAnimal = other;
    // The result points into the bench's own list, which lets the test see which slot was picked
    // and not just that one was free.
    EXPECT_EQ(bench->AvailableBehind(kid, true), &bench->hideBehindSlots[1]);
    bench->sleepSlots[0].activeAnimal = nullptr;

    bench->DeclareIntent(adult, S::ACTIVATE_HIDE_INSIDE);
    EXPECT_EQ(bench->hideInsideSlots[0].intendedAnimal.get(), adult);
    EXPECT_FALSE(bench->CheckAvailability(kid, S::ACTIVATE_SLEEP, true));  // a reservation inside closes the seats
    EXPECT_TRUE(bench->CheckAvailability(kid, S::ACTIVATE_SLEEP, false));
    bench->RemoveIntent(adult);
    EXPECT_FALSE(bench->hideInsideSlots[0].intendedAnimal);
    // Seat 0 has the offset (-1, 1.8, -0.3); the pair holds its x and a 0, neither the height nor
    // the depth.
    EXPECT_EQ(bench->GetSlotPositionOffset(kid, S::ACTIVATE_SLEEP), (std::pair<float, float>{-1, 0}));

    EXPECT_TRUE(bench->CanInterrupt(kid, true));
    EXPECT_FALSE(bench->CanInterrupt(kid, false));
    // The range is 4 s give or take a fifth: 4 · 0.8 = 3.2 and 4 · 1.2 = 4.8. Many draws are taken
    // because a single one says little about the limits.
    for (int i = 0; i < 200; ++i) {
        const float t = BenchHall::DrawHideTime();
        ASSERT_GE(t, 3.2f);
        ASSERT_LE(t, 4.8f);
    }
}

TEST_F(BenchHallTest, AHiddenCreatureStaysInsideWithTheLidShutAndTheLidOpensForTheWayOut) {
    Kid* kid = Make<Kid>("cat", {-1, 0, 0});
    auto* hinge = bench->GetComponent<Hinge>();
    auto results = Start(kid, BenchHall::ACTIVATE_HIDE_INSIDE);
    StepFrames(2);
    EXPECT_TRUE(bench->animator->GetBool("Open"));  // lifting the lid
    // Hiding inside uses the Sleeping body state too, so this waits for the kid to be settled in
    // the box.
    ASSERT_TRUE(StepUntil([&] { return kid->bodyState() == Body::Sleeping; }, 600));
    EXPECT_FALSE(bench->animator->GetBool("Open"));
    EXPECT_EQ(bench->frontRenderer->sortingOrder(), BenchHall::FRONT_HIDING_ORDER);  // the front covers it
    // The animator's flag drops at once, but the lid needs a moment to follow, so the hinge is
    // read only after half a second.
    StepSeconds(0.5f);
    EXPECT_LT(hinge->openness(), 0.01f);
    int frames = 0;
    bool openedForTheWayOut = false;
    ASSERT_TRUE(StepUntil([&] {
        ++frames;
        // Gathered on each check, because the flag is down again by the time the stay is over.
        openedForTheWayOut |= bench->animator->GetBool("Open");
        return kid->bodyState() != Body::Sleeping;
    }, 600));
    // Half a second of the hiding time has already passed above. The shortest stay therefore
    // leaves 3.2 - 0.5 = 2.7 s, less 0.3 of slack, and the longest 4.8 - 0.5 = 4.3 s, plus 0.6.
    EXPECT_GE(frames / 60.0, 3.2 - 0.5 - 0.3);
    EXPECT_LE(frames / 60.0, 4.8 - 0.5 + 0.6);
    ASSERT_TRUE(StepUntil([&] { openedForTheWayOut |= bench->animator->GetBool("Open"); return !results->empty(); }, 600));
    EXPECT_TRUE(openedForTheWayOut);
    EXPECT_EQ(*results, std::vector<bool>{true});
    // By the time the completion is heard the bench must be back at rest, with the lid flag down
    // and the front at its normal order.
    EXPECT_FALSE(bench->animator->GetBool("Open"));
    EXPECT_EQ(bench->frontRenderer->sortingOrder(), BenchHall::FRONT_ORDER);
    EXPECT_NEAR(kid->transform()->position().x, -1, 0.3);
}

TEST_F(BenchHallTest, ADragEndsEveryKindOfStayOnceAndTheFingerGetsTheCreature) {
    for (const char* target : {BenchHall::ACTIVATE_SLEEP, BenchHall::ACTIVATE_HIDE_INSIDE, BenchHall::ACTIVATE_HIDE_BEHIND}) {
        SCOPED_TRACE(target);
        Adult* adult = Make<Adult>("fox", {1, 0, 0});
        auto results = Start(adult, target);
        // Settled in its place: asleep, hidden, or idling behind the bench.
        ASSERT_TRUE(StepUntil([&] {
            return adult->bodyState() == Body::Sleeping || adult->bodyState() == Body::Idle;
        }, 600));
        EXPECT_FALSE(adult->IsInterruptible(false));  // only a finger takes it off
        adult->OnDragStart({0, 0, 0});
        StepFrames(3);
        EXPECT_EQ(adult->bodyState(), Body::Dragging);
        // Six seconds outlast the longest hiding time of 4.8 s, so a stay that had carried on
        // would have added a second completion by now.
        StepSeconds(6);
        EXPECT_EQ(*results, std::vector<bool>{false});
        adult->OnDragCanceled({0, 0, 0});
        // Reset by hand so that the next round does not start with the house still believing in a
        // drag.
        house->isFluffinBeingDragged = false;
        StepSeconds(1);
        EXPECT_EQ(results->size(), 1u);
        // The next round makes its own fox at the same spot.
        engine::Destroy(adult->gameObject());
        StepFrames(1);
    }
    for (auto& s : bench->hideBehindSlots) EXPECT_FALSE(s.activeAnimal);
    for (auto& s : bench->hideInsideSlots) EXPECT_FALSE(s.activeAnimal);
    for (auto& s : bench->sleepSlots) EXPECT_FALSE(s.activeAnimal);
}

TEST_F(BenchHallTest, ADroppedCreatureFliesOntoTheSeatAndGetsOffInFront) {
    Kid* kid = Make<Kid>("cat", {3, 3, 0});
    // Set before the entry starts, so that the kid arrives as a dropped creature and does not walk
    // up and jump.
    kid->ChangeBodyState(Body::Dragging);
    auto results = Start(kid, BenchHall::ACTIVATE_SLEEP);
    ASSERT_TRUE(StepUntil([&] { return kid->bodyState() == Body::Sleeping; }, 600));
    EXPECT_NEAR(kid->transform()->position().y, 1.8f, 0.1f);
    // The step grows from the default to 0.1 s here, since a whole sleep has to pass.
    ASSERT_TRUE(StepUntil([&] { return !results->empty(); }, 20000, 0.1f));
    EXPECT_EQ(*results, std::vector<bool>{true});
    // The bench stands at z 2 and smaller z is in front of it, so the kid gets off on the near
    // side, DROP_RETURN_DEPTH away from the bench's own position.
    EXPECT_NEAR(kid->transform()->position().z, 2 - BenchHall::DROP_RETURN_DEPTH, 0.3);
    const std::vector<ObjectOfInterest*> actions = bench->gameObject()->GetComponents<ObjectOfInterest>();
    // The layout names no actions, yet all three entries must be offered, with hiding behind as
    // the last.
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[2]->TargetString(), "ActivateHideBehind");
}

}  // namespace

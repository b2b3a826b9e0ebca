/*
 * Sends creatures to a kitchen sink and checks reservations, the wash itself, the way back and
 * every kind of interruption. A wash gets the creature in, shows water drops on it while it
 * washes, then takes it out and reports success or failure once. Tests use the drops as the sign
 * that washing has begun, and step frames until the recorded results arrive. The helper's callback
 * compares the creature with the fixture's adult, so that field must be set before a wash starts.
 */
#include <string>
#include <vector>

#include "items/sink/Sink.h"
#include "tests/items/MachineFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;

/// A kitchen with a sink whose place is 1.5 above it, entered by a jump.
class SinkTest : public MachineFixture {
protected:
    SinkTest() {
        MakeHouse();
        engine::GameObject* object = engine::GameObject::Create("Sink");
        object->transform()->SetPosition({4, -1, 0.5f});
        sink = object->AddComponent<Sink>();
        // The slot is set up by hand instead of from a layout, and before the first frame so that
        // it is in place when the sink starts.
        sink->sinkSlot.jumpIn = true;
        sink->sinkSlot.dropIn = true;
        sink->sinkSlot.positionOffset = {0, 1.5f, -0.2f};
        sink->soundKey1 = "wash one";
        sink->soundKey2 = "wash two";
        StepFrames(1);
    }
    /// Starts a wash that records every completion.
    void Wash(GrownAnimal* animal) {
        sink->ActivateSink(animal, [this](GrownAnimal* who, bool success) {
            results.push_back(success);
            EXPECT_EQ(who, adult);
        });
    }
    // Looks for the drops among the attachments the skin controller currently has active, so it
    // turns false as soon as they are taken off.
    bool WearsDrops(GrownAnimal* animal) const {
        for (const AttachmentData& worn : animal->skinController->activeAttachments)
            if (worn.slotName == "waterDrop") return true;
        return false;
    }
    Sink* sink = nullptr;
    Adult* adult = nullptr;
    std::vector<bool> results;
};

TEST_F(SinkTest, OnlyAnAdultIsOfferedTheSinkAndOnlyWhileItsPlaceIsFreeOrItsOwn) {
    adult = MakeCreature<Adult>("cat", {0, 0, 0});
    Adult* other = MakeCreature<Adult>("bunny", {1, 0, 0});
    Kid* kid = MakeCreature<Kid>("puppy", {2, 0, 0});
    EXPECT_FALSE(sink->CheckAvailability(kid, Sink::ACTIVATE_SINK, false));
    sink->DeclareIntent(kid, Sink::ACTIVATE_SINK);
    EXPECT_FALSE(sink->sinkSlot.intendedAnimal) << "a refused creature reserves nothing";

    sink->DeclareIntent(other, Sink::ACTIVATE_SINK);
    EXPECT_TRUE(sink->CheckAvailability(other, Sink::ACTIVATE_SINK, true));
    EXPECT_FALSE(sink->CheckAvailability(adult, Sink::ACTIVATE_SINK, true)) << "reserved by another";
    // With the last argument false only an occupant blocks the sink; a mere reservation by another
    // creature does not.
    EXPECT_TRUE(sink->CheckAvailability(adult, Sink::ACTIVATE_SINK, false)) << "reservations ignored";
    // The adult holds no reservation here, so its removal must leave the other creature's in
    // place.
    sink->RemoveIntent(adult);
    EXPECT_EQ(sink->sinkSlot.intendedAnimal.get(), other);
    sink->RemoveIntent(other);
    EXPECT_FALSE(sink->sinkSlot.intendedAnimal);

    Wash(adult);
    EXPECT_FALSE(sink->CheckAvailability(other, Sink::ACTIVATE_SINK, false)) << "occupied";
    // An instant interruption is allowed right after the start, a gentle one is not yet.
    EXPECT_TRUE(sink->CanInterrupt(adult, true));
    EXPECT_FALSE(sink->CanInterrupt(adult, false));
}

TEST_F(SinkTest, AWashJumpsInWearsTheDropsAndJumpsBackWhereItStarted) {
    // The height is taken from the floor at depth -1, so the creature starts standing on the floor
    // and has a real spot to jump back to.
    adult = MakeCreature<Adult>("cat", {-2, HouseController::GetFloorYFromZStatic(-1), -1});
    const engine::Vec3 start = adult->transform()->position();
    Wash(adult);
    EXPECT_EQ(adult->interactingItem.get(), sink);
    ASSERT_TRUE(StepUntil([&] { return WearsDrops(adult); }, 600));
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 1200));
    // Extra frames after the completion let the creature settle before its position is compared.
    StepFrames(30);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_FALSE(WearsDrops(adult));
    EXPECT_NEAR(adult->transform()->position().x, start.x, 0.05f);
    EXPECT_NEAR(adult->transform()->position().z, start.z, 0.05f);
    EXPECT_FALSE(sink->sinkSlot.activeAnimal);
}

TEST_F(SinkTest, BothWashesOccurWithTheirOwnAnimation) {
    adult = MakeCreature<Adult>("cat", {-2, 0, -1});
    std::vector<std::string> seen;
    for (int variant : {1, 2}) {
        // Queues the next random number, which decides the wash: 1 picks the first animation and 2
        // the second.
        random->PushInt(variant);
        // Without the jump the wash animation begins within the starting call, so its name can be
        // read on the very next step.
        sink->sinkSlot.jumpIn = false;
        Wash(adult);
        seen.push_back(adult->skeletonAnimation()->AnimationName());
        StepUntil([&] { return results.size() == seen.size(); }, 1200);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{Sink::WashAnimation(1), Sink::WashAnimation(2)}));
}

TEST_F(SinkTest, AnAdultDroppedOnTheSinkComesBackOneUnitInFrontOfIt) {
    // Starts far from the sink, so that landing back at its starting place could not pass for
    // landing in front.
    adult = MakeCreature<Adult>("cat", {10, 3, -4});
    adult->ChangeBodyState(Body::Dragging);
    Wash(adult);
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 1800));
    StepFrames(30);
    EXPECT_EQ(results, (std::vector<bool>{true})) << log.Dump();
    const engine::Vec3 at = adult->transform()->position();
    EXPECT_NEAR(at.x, 4, 0.05f);
    // The sink stands at z 0.5, and one unit in front of it is 0.5 - 1 = -0.5; x stays at the
    // sink's 4.
    EXPECT_NEAR(at.z, -0.5f, 0.05f);
    EXPECT_NEAR(at.y, HouseController::GetFloorYFromZStatic(-0.5f), 0.05f);
}

TEST_F(SinkTest, InterruptionsEndTheWashOnceAndCallBackOnce) {
    struct Case {
        const char* what;
        bool instant;
        bool breakTheJumpOut;
        bool success;
    };
    // A gentle interruption lets the creature jump out and counts as a success. An instant one, or
    // a jump out that is itself cut short, counts as a failure.
    for (const Case& c : {Case{"instant", true, false, false}, Case{"jump out", false, false, true},
                          Case{"jump out cut short", false, true, false}}) {
        results.clear();
        adult = MakeCreature<Adult>("cat", {-2, HouseController::GetFloorYFromZStatic(-1), -1});
        Wash(adult);
        ASSERT_TRUE(StepUntil([&] { return WearsDrops(adult); }, 600)) << c.what;
        int callbacks = 0;
        sink->Interrupt(adult, c.instant, [&] { ++callbacks; });
        // The drops must come off within the interrupting call, even when a jump out still
        // follows.
        EXPECT_FALSE(WearsDrops(adult)) << c.what;
        if (c.breakTheJumpOut) {
            // Two frames put the creature in the middle of its jump out before the second
            // interruption hits.
            StepFrames(2);
            adult->GetInterrupted(true, nullptr);
        }
        StepUntil([&] { return callbacks > 0 && !results.empty(); }, 1200);
        // Waits on after the first answer, so that a second callback or completion would be caught
        // by the counts below.
        StepSeconds(3);
        EXPECT_EQ(callbacks, 1) << c.what;
        EXPECT_EQ(results, (std::vector<bool>{c.success})) << c.what;
        EXPECT_FALSE(sink->sinkSlot.activeAnimal) << c.what;
        // Destroyed at once, so that the next case starts with a new cat and an empty sink.
        engine->DestroyImmediate(adult->gameObject());
    }
}

TEST_F(SinkTest, AGetInThatFailsEndsWithoutSuccess) {
    adult = MakeCreature<Adult>("cat", {-2, HouseController::GetFloorYFromZStatic(-1), -1});
    Wash(adult);
    // Two frames in, the creature is still on its way into the sink, so the interruption makes the
    // getting in fail before any washing starts.
    StepFrames(2);
    adult->GetInterrupted(true, nullptr);
    StepSeconds(3);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_FALSE(WearsDrops(adult));
}

}  // namespace

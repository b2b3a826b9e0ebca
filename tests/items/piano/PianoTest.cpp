/*
 * Drives a piano built from a small JSON layout and checks who may play it, how long a session
 * lasts and how an interruption ends it. The fixture sets the creatures' stages, builds the piano
 * and steps one frame before a test body runs. Tests start a session through a helper that
 * collects every completion in a shared list, then step simulated frames and compare that list
 * with the creature's position and the soundtrack.
 */
#include <string>
#include <vector>

#include "foundation/scene/SceneLayout.h"
#include "items/piano/Piano.h"
#include "items/piano/PianoScene.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Stage = AnimalManager::AnimalStage;

class PianoTest : public GrownFixture {
protected:
    PianoTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        manager->SetAnimalStage("owl", Stage::Adult);
        const SceneLayout layout(nlohmann::json::parse(R"({"piano": {"position": [0, 0, 2],
            "slot": {"offset": [-2, 1, -0.4]}, "tune": {"name": "ButtonClick"}}})"),
                                 "test layout");
        piano = BuildPiano(layout, layout.root()["piano"], nullptr);
        EXPECT_EQ(layout.errorCount(), 0);
        StepFrames(1);
    }
    // The list is shared with the completion callback, so it stays valid for a completion that
    // arrives many frames after this method returned. Besides recording the result, the callback
    // clears the creature's item and raises its action-end event, which leaves the creature free
    // for another start.
    std::shared_ptr<std::vector<bool>> Start(GrownAnimal* animal) {
        auto results = std::make_shared<std::vector<bool>>();
        piano->ActivatePiano(animal, [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            who->interactingItem = nullptr;
            AI(who).ActionEndEvent.Invoke();
        });
        return results;
    }
    AnimalManager* manager;
    Piano* piano;
};

TEST_F(PianoTest, OneAdultPlaysTwentySecondsAndAKidOrAnotherTargetIsRefused) {
    Kid* kid = Make<Kid>("cat");
    Adult* adult = Make<Adult>("fox", {-3, 0, 0});
    Adult* other = Make<Adult>("owl", {-3, 0, 0});
    EXPECT_FALSE(piano->CheckAvailability(kid, Piano::ACTIVATE_PIANO, true));
    EXPECT_FALSE(piano->CheckAvailability(adult, "ActivateSomething", true));
    EXPECT_TRUE(piano->CheckAvailability(adult, Piano::ACTIVATE_PIANO, true));
    EXPECT_EQ(piano->GetSlotPositionOffset(adult, ""), (std::pair<float, float>{-2, 0}));

    // Dropped by a finger: it flies onto the stool, plays 20 s and gets down in front.
    adult->ChangeBodyState(Body::Dragging);
    auto results = Start(adult);
    EXPECT_FALSE(piano->CheckAvailability(other, Piano::ACTIVATE_PIANO, false));
    int frames = 0;
    // The condition is evaluated once per 0.1 s step and counts its own evaluations, so frames *
    // 0.1 below is the elapsed time in simulated seconds.
    ASSERT_TRUE(StepUntil([&] { return ++frames, !results->empty(); }, 4000, 0.1f));
    EXPECT_EQ(*results, std::vector<bool>{true});
    EXPECT_GE(frames * 0.1, Piano::PLAY_SECONDS);
    // The four extra seconds leave room for the flight onto the stool and the getting down.
    EXPECT_LE(frames * 0.1, Piano::PLAY_SECONDS + 4);
    // The piano stands at z 2 in the layout, so the landing depth is measured from there and not
    // from the z 0 where the adult began.
    EXPECT_NEAR(adult->transform()->position().z, 2 - Piano::DROP_RETURN_DEPTH, 0.2);
    EXPECT_FALSE(piano->activeSoundtrack);
}

TEST_F(PianoTest, AnInterruptionStopsTheTuneAndEndsAtOnceWithoutTheJumpBack) {
    Adult* adult = Make<Adult>("fox", {-3, 0, 0});
    for (bool instant : {true, false}) {
        auto results = Start(adult);
        ASSERT_TRUE(StepUntil([&] { return adult->bodyState() == Body::Animating; }, 600));
        const float seatY = adult->transform()->position().y;
        int answered = 0;
        adult->GetInterrupted(instant, [&] { ++answered; });
        // Checked before another frame is stepped: the session must report its failure within the
        // interrupting call itself.
        EXPECT_EQ(*results, std::vector<bool>{false});
        StepSeconds(2);
        // Two more seconds would expose a late second completion or a repeated answer to the
        // interrupter.
        EXPECT_EQ(results->size(), 1u);
        EXPECT_EQ(answered, 1);
        EXPECT_FALSE(piano->activeSoundtrack);
        EXPECT_NEAR(adult->transform()->position().y, seatY, 0.05f) << "no jump back";
        // The creature stayed at seat height, so it is put back on its starting spot for the
        // second round.
        adult->transform()->SetPosition({-3, 0, 0});
    }
    int called = 0;
    piano->InterruptAll(false, "ActivateSomething", [&] { ++called; });
    piano->Interrupt(adult, true, [&] { ++called; });  // not at the piano: logged, still answered
    EXPECT_EQ(called, 2);
    EXPECT_TRUE(log.Has("Piano - Interrupt - Given Animal(fox) not found in slot while trying to Interrupt.")) << log.Dump();
}

}  // namespace

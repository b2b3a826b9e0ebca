/*
 * Drives a bookshelf built from a small inline layout through its two activities, hanging for a
 * kid and dusting for an adult. The fixture's Start launches an activity and returns a shared list
 * that receives one entry per completion, so the tests can check both the outcome and that it was
 * reported once. After an end or an interruption they look at the slot and the sound object, which
 * have to be empty again before the next visitor. Reservation and tapping are tested on the same
 * shelf.
 */
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "foundation/scene/SceneLayout.h"
#include "items/bookshelf/Bookshelf.h"
#include "items/bookshelf/BookshelfScene.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Stage = AnimalManager::AnimalStage;

class BookshelfTest : public GrownFixture {
protected:
    // Stages are set before any animal is made, since the tests rely on "cat" being a kid and
    // "fox" an adult.
    BookshelfTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        const SceneLayout layout(nlohmann::json::parse(R"({"bookshelf": {"position": [0, 0, 2],
            "slot": {"offset": [0, 2.2, -0.3], "jumpIn": true, "dropIn": true},
            "sounds": {"jump": {"name": "ButtonClick"}, "swinging": {"name": "PetSleepTurn"}, "cleaning": {"name": "FridgeWheel"}},
            "voices": [{"name": "ButtonClick"}]}})"),
                                 "test layout");
        shelf = BuildBookshelf(layout, layout.root()["bookshelf"], nullptr);
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_EQ(layout.errorCount(), 0);
        StepFrames(1);
    }
    // The list is shared between the caller and the completion, so it outlives this call and can
    // be filled many frames later, or at once when the shelf refuses.
    std::shared_ptr<std::vector<bool>> Start(GrownAnimal* animal, const char* target) {
        auto results = std::make_shared<std::vector<bool>>();
        Slot::Completion done = [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            // Releasing the animal is part of the completion: its item is cleared before the end
            // event fires, so the same animal can be started again.
            who->interactingItem = nullptr;
            AI(who).ActionEndEvent.Invoke();
        };
        // Compares the text, not the pointers, so an equal string from elsewhere also picks
        // hanging.
        if (std::string(target) == Bookshelf::ACTIVATE_HANGING)
            shelf->ActivateHanging(animal, done);
        else
            shelf->ActivateDusting(animal, done);
        return results;
    }
    AnimalManager* manager;
    Bookshelf* shelf;
};

TEST_F(BookshelfTest, KidsHangAndAdultsDustAndAReservationIsOverwritten) {
    Kid* kid = Make<Kid>("cat", {-3, 0, 0});
    Adult* adult = Make<Adult>("fox", {3, 0, 0});
    struct Case {
        GrownAnimal* animal;
        const char* target;
        bool accepted;
    };
    // Each stage is accepted for its own activity and refused for the other; a null animal is
    // refused too.
    for (const Case& c : {Case{kid, Bookshelf::ACTIVATE_HANGING, true}, Case{kid, Bookshelf::ACTIVATE_DUSTING, false},
                          Case{adult, Bookshelf::ACTIVATE_DUSTING, true}, Case{adult, Bookshelf::ACTIVATE_HANGING, false},
                          Case{nullptr, Bookshelf::ACTIVATE_HANGING, false}})
        EXPECT_EQ(shelf->CheckAvailability(c.animal, c.target, true), c.accepted) << c.target;
    shelf->DeclareIntent(kid, Bookshelf::ACTIVATE_HANGING);
    EXPECT_FALSE(shelf->CheckAvailability(adult, Bookshelf::ACTIVATE_DUSTING, true));
    // The second intent replaces the first without asking, although the availability check just
    // refused the adult.
    shelf->DeclareIntent(adult, Bookshelf::ACTIVATE_DUSTING);
    EXPECT_EQ(shelf->slot.intendedAnimal.get(), adult);
    shelf->RemoveIntent(kid);  // not the holder: stays
    EXPECT_EQ(shelf->slot.intendedAnimal.get(), adult);

    // A refused entry interrupts and reports failure once.
    auto refused = Start(kid, Bookshelf::ACTIVATE_DUSTING);
    // No frame has been stepped, so the refusal must have been reported from within the activation
    // call.
    EXPECT_EQ(*refused, std::vector<bool>{false});
    EXPECT_FALSE(shelf->slot.activeAnimal);
}

TEST_F(BookshelfTest, ADroppedKidSwingsThreeToFiveTimesWithACreakEachAndLandsInFront) {
    // Four visits sample the swing count and show that it starts anew each time: with at least 3
    // creaks a visit, a running total would reach 6 on the second one and pass the limit of 5.
    for (int visit = 0; visit < 4; ++visit) {
        SCOPED_TRACE(visit);
        Kid* kid = Make<Kid>("cat", {-3, 0, 0});
        kid->ChangeBodyState(Body::Dragging);
        auto results = Start(kid, Bookshelf::ACTIVATE_HANGING);
        // At most 3000 frames of 0.05 s, or 150 s of game time.
        ASSERT_TRUE(StepUntil([&] { return !results->empty(); }, 3000, 0.05f));
        EXPECT_EQ(*results, std::vector<bool>{true});
        EXPECT_GE(shelf->creaksPlayed(), Bookshelf::MIN_SWINGS);
        EXPECT_LE(shelf->creaksPlayed(), Bookshelf::MAX_SWINGS);
        // The shelf stands at x 0 and z 2, so the kid that began at x -3 must end centred on it
        // and LEAVE_DEPTH nearer in z.
        EXPECT_NEAR(kid->transform()->position().z, 2 - Bookshelf::LEAVE_DEPTH, 0.2);
        EXPECT_NEAR(kid->transform()->position().x, 0, 0.2);
        // Removed at once, so the next visit starts with a new "cat" and an unused shelf.
        engine->DestroyImmediate(kid->gameObject());
    }
}

TEST_F(BookshelfTest, AnAdultDustsWithTheClothAndStaysAndAnInterruptionEndsOnce) {
    Adult* adult = Make<Adult>("fox", {2, 0.5f, 1});
    auto results = Start(adult, Bookshelf::ACTIVATE_DUSTING);
    ASSERT_TRUE(StepUntil([&] { return !results->empty(); }, 3000, 0.05f));
    EXPECT_EQ(*results, std::vector<bool>{true});
    EXPECT_NEAR(adult->transform()->position().x, 2, 0.05) << "it stays where it dusted";
    EXPECT_FALSE(shelf->soundObject);

    // The same adult is reused for an instant and a gradual interruption, which works because the
    // completion released it.
    for (bool instant : {true, false}) {
        auto again = Start(adult, Bookshelf::ACTIVATE_DUSTING);
        // Half a second in, the dusting is under way but not finished.
        StepSeconds(0.5f);
        int answered = 0;
        adult->GetInterrupted(instant, [&] { ++answered; });
        // Ten seconds leave time for a gradual ending and would also reveal a second completion or
        // a second answer.
        StepSeconds(10);
        EXPECT_EQ(*again, std::vector<bool>{false});
        EXPECT_EQ(answered, 1);
        EXPECT_FALSE(shelf->slot.activeAnimal);
        EXPECT_FALSE(shelf->soundObject);
    }
}

TEST_F(BookshelfTest, ATapBouncesOnlyAFreeShelf) {
    auto bouncing = [&] { return shelf->animator->currentStateName() == "Bounce"; };
    Adult* adult = Make<Adult>("fox", {2, 0.5f, 1});
    auto results = Start(adult, Bookshelf::ACTIVATE_DUSTING);
    shelf->OnClickEnd({});
    // Two frames give the animator time to enter a state, so the negative check means as much as
    // the positive one below.
    StepFrames(2);
    EXPECT_FALSE(bouncing());
    // An instant interruption frees the shelf within the call; the tap that follows needs no
    // frames in between.
    adult->GetInterrupted(true, nullptr);
    shelf->OnClickEnd({});
    StepFrames(2);
    EXPECT_TRUE(bouncing());
}

}  // namespace

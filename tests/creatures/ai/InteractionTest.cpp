/*
 * Checks how two grown animals interact: who is paid in needs, when the caller hears back and what
 * ends the pair early. The fixture builds one controller, a cat that starts and a dog that is
 * approached, with the shared action stored on the cat. Several tests call the controller
 * directly, while one goes through the cat's AI so that a walk comes first. The last two leave the
 * pair aside and check which paw or wing a held object is parented to. Callbacks capture test
 * locals by reference, so time is stepped until they have run before a test returns.
 */
#include <gtest/gtest.h>

#include "creatures/ai/AnimalInteraction.h"
#include "creatures/ai/HoldObjectController.h"
#include "creatures/ai/InteractionController.h"
#include "engine/core/Time.h"
#include "tests/support/AIFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;

class InteractionTest : public AIFixture {
protected:
    InteractionTest() {
        controller = engine::GameObject::Create("Interactions")->AddComponent<InteractionController>();
        cat = MakeGrown("cat", OnFloor(0, 0));
        dog = MakeGrown("dog", OnFloor(1, 0));
        for (Adult* a : {cat, dog}) {
            a->ChangeBehaviourState(Drive::Manual);
            a->changeValue = 0;
            // Equal needs on both sides mean that a later difference comes from the interaction.
            // The third number is the social need: 20 here, 70 once paid.
            SetNeeds(a, 50, 50, 20, 50);
        }
        dog->ChangeBehaviourState(Drive::AI);  // a creature that code drives cannot be approached
        social = cat->gameObject()->AddComponent<AnimalInteraction>();
        social->target = dog;
    }
    // Skips the walk by calling the controller directly, so the cat's AI has to be given the
    // action by hand first. The dog's AI is left alone: whatever action it holds afterwards was
    // put there by the controller.
    void Play(std::function<void(bool)> done) {
        AI(cat)->SetCurrentAction(social);
        controller->PlayRandomInteraction(cat, dog, std::move(done));
    }
    InteractionController* controller = nullptr;
    Adult* cat = nullptr;
    Adult* dog = nullptr;
    AnimalInteraction* social = nullptr;
};

TEST_F(InteractionTest, APairThatGoesThroughPaysBothAndCallsBackTrueAfterTwoAndAHalfSeconds) {
    int calls = 0;
    double endedAt = 0;
    const double start = engine::Time::time();
    Play([&](bool success) {
        ++calls;
        EXPECT_TRUE(success);
        endedAt = engine::Time::time();
    });
    EXPECT_EQ(AI(dog)->currentAction(), social);  // both share the action
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 400));
    // Half a minute of frames is not needed; thirty more are enough for a repeated callback to
    // show up in the count.
    StepFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(endedAt - start, 2.5, 0.05);
    for (Adult* a : {cat, dog}) {
        // Energy goes from 50 to 45 and social from 20 to 70, the same for the one who asked and
        // the one who was asked.
        EXPECT_EQ(a->GetNeedValue(ANIMAL_NEEDS::ENERGY), 45);
        EXPECT_EQ(a->GetNeedValue(ANIMAL_NEEDS::SOCIAL), 70);
        EXPECT_EQ(AI(a)->currentAction(), nullptr);
    }
    EXPECT_TRUE(controller->interactions.empty());
}

TEST_F(InteractionTest, ABusyPartnerLeavesTheFirstAlonePaidAndTheCallbackFalseAfterHalfASecond) {
    dog->ChangeBodyState(Body::Eating);  // cannot be interrupted
    int calls = 0;
    double endedAt = 0;
    const double start = engine::Time::time();
    Play([&](bool success) {
        ++calls;
        EXPECT_FALSE(success);
        endedAt = engine::Time::time();
    });
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 400));
    EXPECT_NEAR(endedAt - start, 0.5, 0.05);
    // Paid even though the pair did not go through, as the game always did.
    EXPECT_EQ(cat->GetNeedValue(ANIMAL_NEEDS::SOCIAL), 70);
    EXPECT_EQ(cat->GetNeedValue(ANIMAL_NEEDS::ENERGY), 45);
    // The busy dog keeps its starting 20, so only the initiator is paid when the pair does not
    // form.
    EXPECT_EQ(dog->GetNeedValue(ANIMAL_NEEDS::SOCIAL), 20);
    EXPECT_FALSE(social->CheckAvailability(cat, true));  // an eating adult cannot be approached
}

TEST_F(InteractionTest, InterruptionsAndLeaversEndAnInteractionExactlyOnce) {
    int calls = 0;
    Play([&](bool success) {
        ++calls;
        EXPECT_FALSE(success);
    });
    StepFrames(10);
    int interrupted = 0;
    // Each Interrupt call runs its own callback, even the second one that finds nothing to end.
    // That is why interrupted reaches 2 while the interaction's callback runs once.
    controller->Interrupt(cat, [&] { ++interrupted; });
    controller->Interrupt(cat, [&] { ++interrupted; });  // already over: nothing is ended again
    // Three seconds outlast the 2.5 seconds of a full interaction, so a completion still pending
    // after the interrupt would be counted here.
    StepSeconds(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(interrupted, 2);

    // A partner taken away midway (its action replaced) ends the pair early, once, with failure.
    calls = 0;
    Play([&](bool success) {
        ++calls;
        EXPECT_FALSE(success);
    });
    StepFrames(10);
    AI(dog)->SetCurrentAction(nullptr);
    StepFrames(40);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dog->GetNeedValue(ANIMAL_NEEDS::SOCIAL), 70);  // only the first interaction paid it
    StepSeconds(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(InteractionTest, TheSocialActionWalksUpPlaysAndCallsBackOnceAlsoWhenTheWalkFails) {
    // Six units apart, the pair cannot start where it stands, and the cat has to walk first. The
    // step limit below is therefore 900 instead of 400.
    dog->transform()->SetPosition(OnFloor(6, 0));
    int calls = 0;
    bool result = false;
    AI(cat)->SelectAction(social);
    // Driven through SelectAction, the end reaches the AI's end callback.
    int ends = 0;
    AI(cat)->ActionEndEvent.Add([&] { ++ends; });
    ASSERT_TRUE(StepUntil([&] { return ends > 0; }, 900));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(dog->GetNeedValue(ANIMAL_NEEDS::SOCIAL), 70);

    // A walk that cannot be set (the target is off the floor) still calls back, with false.
    dog->transform()->SetPosition({500, 0, 0});
    // InvokeAction is called without the AI, so the result arrives in this callback and not
    // through ActionEndEvent.
    social->InvokeAction(cat, [&](bool success) {
        ++calls;
        result = success;
    });
    StepFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_THROW(social->DeclareIntent(cat), NotImplementedError);
}

TEST_F(InteractionTest, HeldObjectsGoToThePawOrWingOfTheHand) {
    engine::GameObject* owl = engine::GameObject::Create("owl");
    auto* hold = owl->AddComponent<HoldObjectController>();
    // The length of the name becomes the x offset, which sets wings apart from paws: both paw
    // names have 8 letters and land at x = 8, both wing names have 11 and land at x = 11. The coin
    // starts at 9, 9, 9, so it matches neither by accident.
    auto holder = [&](const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name, owl->transform());
        o->transform()->SetLocalPosition({static_cast<float>(std::string(name).size()), 1, 0});
        return o;
    };
    hold->rightPawObject = holder("rightPaw");
    hold->leftPawObject = holder("leftPaw1");
    hold->rightWingObject = holder("rightWing12");
    hold->leftWingObject = holder("leftWing123");
    engine::GameObject* coin = engine::GameObject::Create("coin");
    coin->transform()->SetPosition({9, 9, 9});

    hold->RemoveAttachedObject();  // nothing attached: nothing happens
    EXPECT_EQ(coin->transform()->parent(), nullptr);

    hold->Init("owl");
    hold->AttachObjectToHand(coin, Hand::Left);
    EXPECT_EQ(coin->transform()->parent(), hold->leftWingObject->transform());
    // Attaching also zeroes the local position, so the coin jumps from where it lay to the
    // holder's own origin.
    EXPECT_EQ(coin->transform()->localPosition(), (engine::Vec3{0, 0, 0}));

    // Changing the key while the coin is still on the wing does not move it; the next attach lets
    // it go.
    hold->Init("cat");
    engine::GameObject* gem = engine::GameObject::Create("gem");
    hold->AttachObjectToHand(gem, Hand::Right);
    EXPECT_EQ(gem->transform()->parent(), hold->rightPawObject->transform());
    EXPECT_EQ(coin->transform()->parent(), nullptr);  // the first one was let go where it was
    // Letting go clears the parent but keeps the world position, so the coin stays where the wing
    // is and does not return to 9, 9, 9.
    EXPECT_EQ(coin->transform()->position(), hold->leftWingObject->transform()->position());

    hold->Init("unknown");  // the default entry is an animal
    hold->AttachObjectToHand(coin, Hand::Left);
    EXPECT_EQ(coin->transform()->parent(), hold->leftPawObject->transform());
}

TEST_F(InteractionTest, AnAdultHandingOverAPickupHoldsItInItsLeftPaw) {
    auto* hold = cat->gameObject()->AddComponent<HoldObjectController>();
    hold->leftPawObject = engine::GameObject::Create("leftPaw", cat->transform());
    hold->rightPawObject = engine::GameObject::Create("rightPaw", cat->transform());
    engine::GameObject* pickup = engine::GameObject::Create("pickup");
    // No Init call is made on the holder here. The static helper finds it on the adult and sets
    // the key itself, which is what the next check reads; true attaches the pickup and false lets
    // it go.
    HoldObjectController::HoldInLeftHand(cat, pickup, true);
    EXPECT_EQ(hold->animalKey, "cat");
    EXPECT_EQ(pickup->transform()->parent(), hold->leftPawObject->transform());
    HoldObjectController::HoldInLeftHand(cat, pickup, false);
    EXPECT_EQ(pickup->transform()->parent(), nullptr);
    HoldObjectController::HoldInLeftHand(dog, pickup, true);  // no holder: nothing happens
    EXPECT_EQ(pickup->transform()->parent(), nullptr);
}

}  // namespace

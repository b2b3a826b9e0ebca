/*
 * Follows a story's marker from its creation to the opening of its story: pulse, price check,
 * press, lock drop and removal. Markers are built by hand, from the template or through a hint
 * manager, on top of a fixture that supplies the stories, the running house, the scripted random
 * numbers and the fake world. Stories are declared before StartHouse, and markers are made after
 * it. An opening costs the story's price and reports its result once through a callback, at once
 * or after the lock has dropped.
 */
#include <gtest/gtest.h>

#include "tests/story/StoryRunFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "story/PreloadableStoryTime.h"
#include "house/hints/HintManager.h"
#include "house/hints/StoryMarkerTemplate.h"
#include "house/hints/StorytimeHint.h"
#include "house/hints/TutorialStoryTimeHint.h"

using namespace storytest;
using engine::GameObject;

namespace {

// Adds marker building and a view of the preload queue to the story fixture, whose StartHouse must
// have run before either helper is used.
class StoryMarkerTest : public StoryRunFixture {
protected:
    /// A marker as the hint manager makes it: body, lock, collider, its story's key.
    StorytimeHint* Marker(const std::string& key) {
        // Init comes last because it works on the parts attached here: it gives the collider its
        // size, for one, as the template test shows.
        GameObject* object = GameObject::Create("Marker " + key);
        auto* hint = object->AddComponent<StorytimeHint>();
        hint->child = GameObject::Create("Body", object->transform());
        hint->lockGraphic = GameObject::Create("Lock", object->transform());
        hint->lockGraphic->AddComponent<engine::SpriteRenderer>();
        hint->boxCollider = object->AddComponent<engine::BoxCollider>();
        hint->Init(key, 20);
        return hint;
    }
    // Null until the story has been queued for preloading, which is how the tests tell whether a
    // marker asked for it.
    std::shared_ptr<PreloadableStoryTime> Queued(const std::string& key) {
        return manager_->storyTimeTemplates->Find(key);
    }
};

}  // namespace

TEST_F(StoryMarkerTest, MarkersMadeTogetherPulseAtSlightlyDifferentPaces) {
    Story("1_A", "A");
    StartHouse();
    // Two different numbers are scripted, so the two markers can't come out with the same pace by
    // chance.
    random->Push({0.2, 0.9});
    StorytimeHint* first = Marker("1_A");
    StorytimeHint* second = Marker("1_A");
    EXPECT_NE(first->animationTime, second->animationTime);
    for (StorytimeHint* hint : {first, second}) {
        // The base time is 0.8 s with a tenth either way, so a pulse takes between 0.72 and 0.88
        // s.
        EXPECT_GE(hint->animationTime, 0.8f * 0.9f - 1e-4f);
        EXPECT_LE(hint->animationTime, 0.8f * 1.1f + 1e-4f);
    }
}

TEST_F(StoryMarkerTest, AStoryOnlySparklesAndPreloadsOnceItsPriceCanBePaid) {
    StoryTimeScriptableObject& cake = *Story("1_Cake", "Cake");
    // The price text is a currency and an amount: three stars. A balance of 2 leaves the marker
    // plain and the story unqueued, 3 is enough for both.
    cake.price = {{StoryTimePriceRequirementType::Currency, "star/3"}};
    StoryTimeScriptableObject& hat = *Story("2_Hat", "Hat");
    hat.price = {{StoryTimePriceRequirementType::CraftedItem, "1|1|false"}};  // a Book hat
    StartHouse();

    StorytimeHint* marker = Marker("1_Cake");
    EXPECT_TRUE(marker->IsShown());
    EXPECT_FALSE(marker->enoughCurrency);
    EXPECT_EQ(Queued("1_Cake"), nullptr);
    CurrencyManager::Instance->SetCurrency("star", 2);
    EXPECT_EQ(Queued("1_Cake"), nullptr);
    CurrencyManager::Instance->SetCurrency("star", 3);  // the currency arrives
    EXPECT_TRUE(marker->enoughCurrency);
    ASSERT_NE(Queued("1_Cake"), nullptr);
    EXPECT_EQ(Queued("1_Cake")->priority, LoadPriority::Low);

    StorytimeHint* hatMarker = Marker("2_Hat");
    world.freeItems[{1, 0}] = 2;  // only Picture hats are free
    // Stars are no part of the hat's price. The balance is changed only because that makes the
    // markers check their prices again after the free items were altered.
    CurrencyManager::Instance->SetCurrency("star", 4);
    EXPECT_FALSE(hatMarker->enoughCurrency);
    world.freeItems[{1, 1}] = 1;
    CurrencyManager::Instance->SetCurrency("star", 5);
    EXPECT_TRUE(hatMarker->enoughCurrency);
}

TEST_F(StoryMarkerTest, APressOpensItsStoryOnlyWhenTheFingerStayedNearlyStill) {
    Story("1_A", "A");
    StoryTimeManager* stories = StartHouse();
    // One unit is exactly the price of one opening, so a balance of 0 shows that the story was
    // paid for and 1 that the press was ignored.
    CurrencyManager::Instance->SetCurrency("reward", 1);
    StorytimeHint* marker = Marker("1_A");
    struct Case {
        float travel;
        bool opens;
    };
    // The drag first: an opening pays the unit and leaves the story starting.
    for (Case c : {Case{60, false}, Case{40, true}}) {
        marker->OnClickStart({100, 100, 0});
        marker->OnClickContinue({100 + c.travel / 2, 100, 0});
        marker->OnClickContinue({100 + c.travel, 100, 0});
        marker->OnClickEnd({100 + c.travel, 100, 0});
        EXPECT_EQ(Balance(), c.opens ? 0 : 1) << c.travel;
        // An opening may still be in its starting phase or already be playing when this is read,
        // so either counts as opened.
        EXPECT_EQ(stories->isStoryTimeStarting || Playing(), c.opens) << c.travel;
    }
}

TEST_F(StoryMarkerTest, HidingAndShowingRestartsThePulseAndARefusedOpeningShowsTheMarkerAgain) {
    Story("1_A", "A");
    StartHouse();
    StorytimeHint* marker = Marker("1_A");
    StepSeconds(0.3);
    EXPECT_NE(marker->child->transform()->localScale().x, 1.0f);  // pulsing
    marker->Hide();
    EXPECT_FALSE(marker->IsShown());
    EXPECT_FALSE(marker->child->activeSelf());
    // A hidden marker keeps its collider but shrinks it to nothing, so it can't be hit. Show
    // restores the remembered size.
    EXPECT_EQ(marker->boxCollider->size().x, 0);
    marker->Show();
    // Read without a step in between: Show begins the pulse anew from full size instead of going
    // on from where it was hidden.
    EXPECT_EQ(marker->child->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(marker->tweenId.IsRunning());
    EXPECT_EQ(marker->boxCollider->size().x, marker->colliderSize.x);

    // Hidden first, so that being shown afterwards can only come from the refused press.
    marker->Hide();
    marker->OnHintPress();  // no reward unit: the opening is refused and the marker comes back
    EXPECT_TRUE(marker->IsShown());
    EXPECT_FALSE(Playing());
}

TEST_F(StoryMarkerTest, TheLockDropsAndFadesBeforeTheOpeningGoesOn) {
    Story("1_A", "A");
    StartHouse();
    StorytimeHint* marker = Marker("1_A");
    const float startY = marker->lockGraphic->transform()->position().y;
    bool done = false;
    marker->DisableCollider();
    marker->RemoveLock(0.5f, [&] { done = true; });
    EXPECT_FALSE(marker->boxCollider->enabled());
    // The drop lasts 0.5 s, so the callback is still due at 0.3 s and has run by 0.6 s.
    StepSeconds(0.3);
    EXPECT_FALSE(done);
    StepSeconds(0.3);
    EXPECT_TRUE(done);
    // The start was read in world space and the end is local. The two can be compared because the
    // marker itself stands at height 0.
    EXPECT_NEAR(marker->lockGraphic->transform()->localPosition().y, startY - 1, 1e-3f);
    EXPECT_EQ(marker->lockGraphic->GetComponent<engine::SpriteRenderer>()->color().a, 0);
}

TEST_F(StoryMarkerTest, TheMarkerTemplateGivesAStoryBoxThatTakesTapsOnlyOnceShown) {
    Story("1_A", "A");
    StartHouse();
    // Both kinds of template go through the same checks; the tutorial kind differs in carrying the
    // derived hint type.
    for (bool tutorial : {false, true}) {
        GameObject* object = engine::Instantiate(MakeStoryMarkerTemplate(tutorial));
        auto* hint = object->GetComponent<StorytimeHint>();
        ASSERT_TRUE(hint && hint->child && hint->lockGraphic && hint->starPosition && hint->boxCollider);
        EXPECT_EQ(dynamic_cast<TutorialStoryTimeHint*>(hint) != nullptr, tutorial);
        // An instance starts with an empty collider and takes no taps until Init has given it a
        // story and its size.
        EXPECT_EQ(hint->boxCollider->size().x, 0);
        hint->Init("1_A", 20);
        EXPECT_EQ(hint->StKey(), "1_A");
        EXPECT_EQ(hint->boxCollider->size(), hint->colliderSize);
        EXPECT_EQ(hint->GetStarPosition(), hint->starPosition.get());
    }
}

TEST_F(StoryMarkerTest, ATapOpensOnlyAStoryThatCanOpenAndADrawingPriceTakesADrawing) {
    StoryTimeScriptableObject& drawing = *Story("1_Drawing", "None");
    drawing.price = {{StoryTimePriceRequirementType::Currency, "reward/1"},
                     {StoryTimePriceRequirementType::CraftedItem, "0"}};
    StoryTimeManager* stories = StartHouse();
    std::vector<bool> answers;
    // An unpaid story and an unknown one are both answered with false at once, and neither leaves
    // the house in its starting state.
    StorytimeHint::PlayOpening("1_Drawing", [&](bool opened) { answers.push_back(opened); });  // no reward unit
    StorytimeHint::PlayOpening("9_Unknown", [&](bool opened) { answers.push_back(opened); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(stories->isStoryTimeStarting);

    CurrencyManager::Instance->SetCurrency("reward", 1);
    StorytimeHint::PlayOpening("1_Drawing", [&](bool opened) { answers.push_back(opened); });
    // The story has no marker here and so no lock to wait for, which is why the answer is there
    // without a step.
    EXPECT_EQ(answers.back(), true);
    EXPECT_EQ(Balance(), 0);
    // The crafted item part of the price was met by a drawing, and its id must reach the runner
    // for the story to use it.
    EXPECT_EQ(stories->Runner()->drawingIds(), (std::vector<int>{world.nextDrawing}));
}

// A story locked while its marker's lock is still dropping takes the marker away mid-opening: the
// house must take touches again and open the next story as before.
TEST_F(StoryMarkerTest, AMarkerRemovedDuringItsLockDropGivesTheHouseItsTouchesBack) {
    Story("1_A", "A");
    Story("2_B", "B");
    StoryTimeManager* stories = StartHouse();
    auto* hints = GameObject::Create("Hints")->AddComponent<HintManager>();
    hints->storyTimeHintPrefab = MakeStoryMarkerTemplate(false);
    // Two units, so that the second story can still be paid for whatever the broken off opening
    // did with the first.
    CurrencyManager::Instance->SetCurrency("reward", 2);
    StepFrames(1);
    ASSERT_TRUE(hints->CreateStoryTimeHint("1_A"));
    auto* marker = dynamic_cast<StorytimeHint*>(hints->GetStoryHint("1_A"));
    ASSERT_NE(marker, nullptr);
    std::vector<bool> answers;
    // This story has a marker, so the opening waits for its lock. Meanwhile the house counts as
    // starting and touches are off.
    StorytimeHint::PlayOpening("1_A", [&](bool opened) { answers.push_back(opened); });
    EXPECT_TRUE(stories->isStoryTimeStarting);
    EXPECT_FALSE(touches->touchesEnabled());

    StepSeconds(0.2);
    // At 0.2 s the lock is still dropping. The removal must settle the waiting opening with false,
    // or touches would stay off.
    hints->RemoveHint(marker);
    StepSeconds(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(stories->isStoryTimeStarting);
    EXPECT_TRUE(touches->touchesEnabled());
    EXPECT_FALSE(Playing());

    // Settled once: nothing more arrives later, and the next story opens.
    StepSeconds(1);
    EXPECT_EQ(answers.size(), 1u);
    // The second story has no marker, so its answer comes within the call.
    StorytimeHint::PlayOpening("2_B", [&](bool opened) { answers.push_back(opened); });
    EXPECT_EQ(answers.back(), true) << log.Dump();
}

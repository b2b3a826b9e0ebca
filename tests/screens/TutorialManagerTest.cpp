/*
 * Tests the tutorial manager against a fake hint service and a fake house: how its stage is
 * raised, saved and restored, and which hints it asks for. FakeHints keeps one live hint and
 * records every request, refused ones included, so a test can tell a hint that was turned down
 * from one never asked for. Hiding a hint raises OnHintHide, through which the manager passes the
 * chance to point on to the item boxes. The fixture registers both fakes, and each test makes its
 * manager afterwards with MakeManager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/SavedDataFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/save/SavedData.h"
#include "screens/IActionHintService.h"
#include "screens/ITutorialHouse.h"
#include "screens/TutorialManager.h"
#include "story/StoryTimeManager.h"

using namespace engine;
using Stage = TutorialManager::TutorialStageProgress;

namespace {

// An empty component, there to give ShowHint something on an object of its own that can be
// returned, compared and destroyed.
class HintMarker : public Component {};

/// The house's rule: one hint at a time, a smaller number replacing the shown one.
class FakeHints : public IActionHintService {
public:
    struct Call {
        Transform* from;
        Vec3 fromOffset;
        Transform* to;
        Vec3 toOffset;
        ActionHintMoveType moveType;
        float wait;
        int priority;
    };
    Component* ShowHint(Transform* from, Vec3 fromOffset, Transform* to, Vec3 toOffset, ActionHintMoveType moveType,
                        float initialWait, int priority) override {
        // Recorded before the priority check, so refused requests count as well.
        calls.push_back({from, fromOffset, to, toOffset, moveType, initialWait, priority});
        // Equal numbers are refused too: a shown 8 stays when another 8 asks. Against a shown 2 a
        // request of 7 gets null, while a request of 2 against a shown 8 goes on to replace it.
        if (active && activePriority <= priority) return nullptr;
        // The old hint is hidden first, so OnHintHide is raised before the new one exists and
        // listeners then find no hint active.
        if (active) HideHint(active.get());
        active = GameObject::Create("hint")->AddComponent<HintMarker>();
        activePriority = priority;
        return active.get();
    }
    void HideHint(Component* hint) override {
        if (!hint) return;
        // Cleared before the object is destroyed, and the event comes last, so a listener that
        // asks for a hint at once meets a free slot.
        if (active.get() == hint) active.reset();
        DestroyImmediate(hint->gameObject());
        OnHintHide.Invoke();
    }
    void ShowNow(Component*) override { ++shownNow; }

    std::vector<Call> calls;
    Ref<HintMarker> active;
    int activePriority = 0;
    int shownNow = 0;
};

class FakeHouse : public ITutorialHouse {
public:
    Transform* FirstAnimal() override { return firstAnimal; }
    Transform* BabyFoodMachine() override { return machine; }
    bool MachineHasBottles() override { return bottles; }
    Transform* BabyFoodOnGround() override { return food; }
    // Null stands for a thing that is not in the house. Tests change these fields directly to set
    // the scene.
    Transform *firstAnimal = nullptr, *machine = nullptr, *food = nullptr;
    bool bottles = true;
};

class TutorialManagerTest : public SavedDataFixture {
protected:
    TutorialManagerTest() {
        SavedData::Init();
        engine::Service<IActionHintService>::Set(&hints);
        engine::Service<ITutorialHouse>::Set(&house);
        // Every pointer gets an object of its own, so comparing a hint's from and to tells exactly
        // which thing was chosen.
        for (Transform** t : {&a, &b, &house.firstAnimal, &house.machine, &house.food})
            *t = GameObject::Create("thing")->transform();
    }
    // The fakes go before the engine that may still ask them.
    ~TutorialManagerTest() override {
        engine::Service<IActionHintService>::Reset();
        engine::Service<ITutorialHouse>::Reset();
        engine::Service<IItemClickHint>::Reset();
    }
    TutorialManager* MakeManager() {
        auto* manager = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
        // Names the story that counts as the tutorial's. It has to be set before a story finishes,
        // since the finished story's name is matched against it.
        manager->firstStorySTKey.name = "1Intro";
        return manager;
    }

    FakeHints hints;
    FakeHouse house;
    Transform *a = nullptr, *b = nullptr;
};

}  // namespace

TEST_F(TutorialManagerTest, TheStageStartsAtNoneIsSavedAndOnlyRaisedAndTheSameStageRaisesAgain) {
    TutorialManager* tutorial = MakeManager();
    EXPECT_EQ(tutorial->tutorialStage(), Stage::None);
    std::vector<Stage> events;
    TutorialManager::OnTutorialProgress.Add([&](Stage stage) { events.push_back(stage); });

    tutorial->SetCompletedTutorialStage(Stage::HatchFirstEgg);
    tutorial->SetCompletedTutorialStage(Stage::FirstStoryCompleted);
    tutorial->SetCompletedTutorialStage(Stage::FeedFirstBaby);  // lower: ignored
    tutorial->SetCompletedTutorialStage(Stage::FirstStoryCompleted);
    EXPECT_EQ(events, (std::vector<Stage>{Stage::HatchFirstEgg, Stage::FirstStoryCompleted, Stage::FirstStoryCompleted}));
    // The stage is stored as a plain number, so renumbering the stages would change the meaning of
    // existing saves.
    EXPECT_EQ(SavedData::GetInt("Completed_Tutorial", -1), 5);

    DestroyImmediate(tutorial->gameObject());
    // The old manager is gone before the relaunch, so the stage the new one reports can come from
    // the saved data alone.
    Relaunch();
    EXPECT_EQ(MakeManager()->tutorialStage(), Stage::FirstStoryCompleted);
}

TEST_F(TutorialManagerTest, FinishingTheFirstStoryRaisesItsStageAndOtherStoriesDoNot) {
    TutorialManager* tutorial = MakeManager();
    tutorial->SetCompletedTutorialStage(Stage::FeedFirstBaby);
    StoryTimeManager::OnStoryTimeFinished.Invoke("2Other");
    EXPECT_EQ(tutorial->tutorialStage(), Stage::FeedFirstBaby);
    StoryTimeManager::OnStoryTimeFinished.Invoke("1Intro");
    EXPECT_EQ(tutorial->tutorialStage(), Stage::FirstStoryCompleted);
    EXPECT_TRUE(tutorial->TutorialStoryTime("1Intro"));
    EXPECT_FALSE(tutorial->TutorialStoryTime("2Other"));
}

TEST_F(TutorialManagerTest, ADamagedSavedStageIsLoggedAndStartsFromTheBeginning) {
    // Text under a key that is read as a number plays the damaged save.
    SavedData::SetString("Completed_Tutorial", "four");
    EXPECT_EQ(MakeManager()->tutorialStage(), Stage::None);
    EXPECT_TRUE(log.HasContaining("Completed_Tutorial")) << log.Dump();
}

TEST_F(TutorialManagerTest, EachHintPointsFromItsObjectWithItsOffsetsWaitAndPriority) {
    TutorialManager* tutorial = MakeManager();
    // The egg hint is held back at an earlier stage, so its row needs this one. Stages just rise,
    // so one call serves the whole table.
    tutorial->SetCompletedTutorialStage(Stage::CollectableRewardCompleted);
    using M = ActionHintMoveType;
    struct Case {
        const char* name;
        std::function<void()> show, hide;
        Transform *from, *to;
        Vec3 fromOffset, toOffset;
        M moveType;
        float wait;
        int priority;
    };
    const std::vector<Case> cases{
        {"collectable", [&] { tutorial->ShowCollectableHint(a); }, [&] { tutorial->HideCollectableHint(); }, a,
         nullptr, {0, -0.5f, 0}, {}, M::Stacionary, 0, 2},
        {"minigame", [&] { tutorial->ShowMinigameHint(b); }, [&] { tutorial->HideMinigameHint(); },
         house.firstAnimal, b, {0, 0.5f, 0}, {0, 0.5f, 0}, M::OnlyForward, 0, 3},
        {"egg", [&] { tutorial->ShowFirstEggHatchHint(a); }, [&] { tutorial->HideFirstEggHatchHint(); }, a, nullptr,
         {0, 0, 0}, {}, M::Stacionary, 5, 4},
        {"grow", [&] { tutorial->ShowGrowAnimalHint(a); }, [&] { tutorial->HideGrowAnimalHint(); }, a, nullptr,
         {0, 0.3f, 0}, {}, M::Stacionary, 5, 5},
        {"item box", [&] { tutorial->ShowClickItemHatchHint(a); }, [&] { tutorial->HideClickItemHatchHint(); }, a,
         nullptr, {0, 0.1f, 0}, {}, M::Stacionary, 5, 8},
        {"story marker", [&] { tutorial->ShowClickStoryHint(a); }, [&] { tutorial->HideClickStoryHint(); }, a,
         nullptr, {0, 0.1f, 0}, {}, M::Stacionary, 5, 8},
        {"tutorial story", [&] { tutorial->ShowStoryHint(a); }, [&] { tutorial->HideStoryHint(); }, a, nullptr,
         {0, 0.5f, 0}, {}, M::Stacionary, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hints.calls.clear();
        c.show();
        c.show();  // a live hint is not asked for twice
        ASSERT_EQ(hints.calls.size(), 1u);
        const FakeHints::Call& call = hints.calls[0];
        EXPECT_EQ(call.from, c.from);
        EXPECT_EQ(call.to, c.to);
        EXPECT_EQ(call.fromOffset, c.fromOffset);
        EXPECT_EQ(call.toOffset, c.toOffset);
        EXPECT_EQ(call.moveType, c.moveType);
        EXPECT_EQ(call.wait, c.wait);
        EXPECT_EQ(call.priority, c.priority);
        ASSERT_TRUE(hints.active);
        // The slot must be free again for the next row. A collectable hint of priority 2 left
        // standing would make the fake refuse the minigame's 3.
        c.hide();
        EXPECT_FALSE(hints.active);
    }
    EXPECT_EQ(hints.shownNow, 1);  // the pickup's hint shows at once
}

TEST_F(TutorialManagerTest, ASmallerNumberReplacesTheShownHintAndARefusedOneIsAskedAgainByItsNextTrigger) {
    TutorialManager* tutorial = MakeManager();
    // Counts how often the manager asks the item boxes to show their hint.
    struct : IItemClickHint {
        int asks = 0;
        void TryShowItemClickHint(bool) override { ++asks; }
    } items;
    engine::Service<IItemClickHint>::Set(&items);
    const int& itemHintAsks = items.asks;
    tutorial->ShowClickItemHatchHint(a);
    tutorial->ShowCollectableHint(b);  // 2 beats 8
    EXPECT_FALSE(tutorial->hatchItemActionHint);
    EXPECT_TRUE(tutorial->collectablesActionHint);
    EXPECT_EQ(itemHintAsks, 1);  // every removal asks the boxes to point again

    tutorial->ShowFeedBabyHint(a, nullptr);  // 7 loses to 2
    // The feed hint is given two frames before it is read, where the other hints are checked right
    // after the call.
    StepFrames(2);
    EXPECT_FALSE(tutorial->feedBabyKidActionHint);
    // Frees the slot, but the refused feed hint was not queued, so it has to be asked for again
    // below.
    tutorial->HideCollectableHint();
    EXPECT_EQ(itemHintAsks, 2);
    tutorial->ShowFeedBabyHint(a, nullptr);
    StepFrames(2);
    ASSERT_TRUE(tutorial->feedBabyKidActionHint);
    // The fake machine has bottles by default, so the hint starts there and not at the food on the
    // ground.
    EXPECT_EQ(hints.calls.back().from, house.machine);
    EXPECT_EQ(hints.calls.back().fromOffset, (Vec3{1.2f, 2.1f, 0}));
    EXPECT_EQ(hints.calls.back().priority, 7);
}

TEST_F(TutorialManagerTest, TheFeedHintStartsAtFloorFoodWhenTheMachineIsEmptyAndTheTutorialOneWaitsFiveSeconds) {
    TutorialManager* tutorial = MakeManager();
    house.bottles = false;
    tutorial->ShowFeedBabyHintTutorial(a, house.machine);
    // The checks stand on either side of the five seconds: nothing at 4.9, one request at 5.1.
    StepSeconds(4.9);
    EXPECT_TRUE(hints.calls.empty());
    StepSeconds(0.2);
    ASSERT_EQ(hints.calls.size(), 1u);
    // The food is chosen even though the call was given the machine, because the machine has no
    // bottles.
    EXPECT_EQ(hints.calls[0].from, house.food);
    EXPECT_EQ(hints.calls[0].fromOffset, (Vec3{0, 0.1f, 0}));
    EXPECT_EQ(hints.calls[0].to, a);

    tutorial->HideFeedBabyHint();
    house.food = nullptr;  // nothing to point from: no hint
    tutorial->ShowFeedBabyHint(a, nullptr);
    StepFrames(2);
    EXPECT_FALSE(tutorial->feedBabyKidActionHint);
    // Still the one request from before: with no start point the service is not asked at all,
    // which differs from a refusal.
    EXPECT_EQ(hints.calls.size(), 1u);
}

TEST_F(TutorialManagerTest, TheEggHintWaitsForTheIntroCurrency) {
    TutorialManager* tutorial = MakeManager();
    tutorial->SetCompletedTutorialStage(Stage::HatchFirstEgg);
    tutorial->ShowFirstEggHatchHint(a);
    EXPECT_TRUE(hints.calls.empty());
    tutorial->SetCompletedTutorialStage(Stage::CollectableRewardCompleted);
    // The earlier call left no request behind, so the hint is triggered again now that the stage
    // allows it.
    tutorial->ShowFirstEggHatchHint(a);
    EXPECT_EQ(hints.calls.size(), 1u);
}

/*
 * Checks how the story manager sorts stories into active, inactive and finished, and what makes a
 * story move between those lists. Tests describe stories with Story(), start the manager over the
 * resulting catalogue, then change a creature, an item, the nursery bed or the clock and compare
 * the lists, the events and the saved progress. The fixture creates the creature registry and the
 * timers before the story manager, which waits for the registry. Saved data carries progress over
 * a restart, so those tests go through RestartHouse().
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/SavedDataFixture.h"
#include "creatures/registry/AnimalManagerData.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SavedData.h"
#include "foundation/timer/TimerManager.h"
#include "items/nursery/NurseryBed.h"
#include "story/IStoryRequirementWorld.h"
#include "story/StoryTimeItem.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"

using namespace engine;
using Type = StoryTimeRequirementType;

namespace {

// Answers the two requirement questions that depend on the scene, how many babies lie in the bed
// and whether an item is out, from values a test sets directly. Changing a value notifies nobody;
// the test has to trigger the next look itself.
class FakeWorld : public IStoryRequirementWorld {
public:
    int BabiesInNurseryBed() override { return babiesInBed; }
    // Presence of the tag decides, whatever bool is stored with it.
    bool IsItemActive(const std::string& tag) override { return items.count(tag) > 0; }

    int babiesInBed = 0;
    std::map<std::string, bool> items;
};

using Stage = AnimalManager::AnimalStage;

// Records story events as short texts, "+" for unlocked, "-" for locked and "!" for finished, so
// one comparison covers both which events came and their order.
class StoryTimeManagerTest : public SavedDataFixture {
protected:
    StoryTimeManagerTest() {
        SavedData::Init();
        creatures = AnimalManagerData::Create({{"cat", AnimalData{}}, {"dog", AnimalData{}}, {"fox", AnimalData{}}});
        animals = GameObject::Create("AnimalManager")->AddComponent<AnimalManager>();
        GameObject::Create("Timers")->AddComponent<TimerManager>();
        // The fake world is registered before a story manager exists, because loading already
        // evaluates the requirements.
        engine::Service<IStoryRequirementWorld>::Set(&world);
        StoryTimeManager::OnStoryTimeUnlocked.Add([this](std::string key) { events.push_back("+" + key); });
        StoryTimeManager::OnStoryTimeLocked.Add([this](std::string key) { events.push_back("-" + key); });
        StoryTimeManager::OnStoryTimeFinished.Add([this](std::string key) { events.push_back("!" + key); });
    }
    ~StoryTimeManagerTest() override {
        AnimalManager::Instance.reset();
    }

    // Adds a story to the entries from which StartManager() builds the catalogue. A story added
    // after that start is not picked up, since the catalogue is built once and then reused.
    void Story(const std::string& key, std::vector<StoryTimeRequirement> requirements, bool live = true) {
        auto story = std::make_shared<StoryTimeScriptableObject>();
        story->name = key;
        story->requirements = std::move(requirements);
        story->isLive = live;
        entries.push_back({key, story});
    }
    StoryTimeManager* StartManager() {
        // Reusing an existing catalogue lets a restart run over the same stories, and lets a test
        // supply one of its own.
        if (!catalogue) catalogue = StoryTimeManagerData::Create(entries);
        auto* stories = GameObject::Create("StoryTime")->AddComponent<StoryTimeManager>();
        stories->manager = catalogue;
        StepFrames(1);
        // Drops the events of the load itself, so that events holds just what the test causes
        // afterwards. A test about load events has to keep its own list.
        events.clear();
        return stories;
    }
    /// The house ends and loads again in a new run over the same saved data.
    StoryTimeManager* RestartHouse(StoryTimeManager* stories) {
        DestroyImmediate(stories->gameObject());
        // A clean end: what the next run reads must not depend on whether an autosave came first.
        SavedData::Save();
        Relaunch();
        return StartManager();
    }

    /// The creatures' stored stages, as the registry keeps them.
    void SetStages(const std::map<std::string, Stage>& stages) {
        // Sets the three creatures on each call: one that is not named goes back to Locked, so no
        // stage is left over from an earlier table case.
        for (const char* key : {"cat", "dog", "fox"}) {
            auto found = stages.find(key);
            animals->FakeUnlockAnimal(key, found == stages.end() ? Stage::Locked : found->second);
        }
    }

    std::shared_ptr<AnimalManagerData> creatures;
    // Points to a component that belongs to its game object; the test that removes the registry
    // assigns it anew.
    AnimalManager* animals = nullptr;
    std::vector<StoryTimeManagerData::Entry> entries;
    std::shared_ptr<StoryTimeManagerData> catalogue;
    FakeWorld world;
    std::vector<std::string> events;
};

using Keys = std::vector<std::string>;

}  // namespace

TEST_F(StoryTimeManagerTest, TheKeyListHoldsStartTheLiveStoriesAndEndAndNumbersComeFromTheKeys) {
    Story("1Picnic", {});
    Story("2Hidden", {}, false);
    Story("12Party", {});
    auto data = StoryTimeManagerData::Create(entries);
    // "2Hidden" is missing from the list, which moves "12Party" up to index 2 and "END" to 3. The
    // story itself can still be looked up by key.
    EXPECT_EQ(data->Keys(), (Keys{"START", "1Picnic", "12Party", "END"}));
    EXPECT_NE(data->GetStoryTime("2Hidden"), nullptr);
    EXPECT_EQ(data->GetIndex("2Hidden"), -1);
    EXPECT_EQ(data->GetIndex("START"), 0);
    EXPECT_EQ(data->GetIndex("END"), 3);
    // The argument counts from zero, so 11 asks for story 12. A number without a live story gives
    // the text "NULL", not an empty key.
    EXPECT_EQ(StoryTimeManager::GetStoryFromNumber(11), "12Party");
    EXPECT_EQ(StoryTimeManager::GetStoryFromNumber(1), "NULL");  // "2Hidden" is not live
    // The number is read from the leading digits: "3a" gives 3 and "7" gives 7, while a key that
    // begins with a letter gives 0.
    for (auto [key, number] : {std::pair{"12Party", 12}, std::pair{"3a", 3}, std::pair{"START", 0},
                               std::pair{"END", 0}, std::pair{"7", 7}})
        EXPECT_EQ(StoryTimeManager::ParseStoryNumberFromKey(key), number) << key;

    StoryTimeManagerData::ResetForTests();
    // Both entries drop out, one because it has no story object, the other because entries[1] is
    // the story marked not live above, here under a new key. That leaves just the two end markers.
    EXPECT_EQ(StoryTimeManagerData::Create({{"2Hidden", nullptr}, {"3Off", entries[1].Value}})->Keys(),
              (Keys{"START", "END"}));
}

// The same item is asked before and after the manager starts. A failed lookup must not be
// remembered, or the reference would stay empty for good.
TEST_F(StoryTimeManagerTest, AStoryReferenceResolvesThroughTheRunningManagerAndTriesAgainUntilFound) {
    Story("1Picnic", {});
    StoryTimeItem item{"1Picnic", nullptr};
    EXPECT_EQ(item.StoryTime(), nullptr);  // no manager yet
    StartManager();
    EXPECT_EQ(item.StoryTime(), entries[0].Value);
    StoryTimeItem unknown{"9Nothing", nullptr};
    EXPECT_EQ(unknown.StoryTime(), nullptr);
}

// Requirements on other stories ask for finished ones: "4Later" stays inactive while "2After" is
// merely active.
TEST_F(StoryTimeManagerTest, LoadingOffersStoriesWhoseRequirementsHoldAndFinishingOneOpensThoseThatNeedIt) {
    Story("1Intro", {});
    Story("2After", {{Type::StoryTime, "1Intro"}});
    Story("3AlsoAfter", {{Type::StoryTime, "1Intro"}});
    Story("4Later", {{Type::StoryTime, "2After"}});
    StoryTimeManager* stories = StartManager();
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1Intro"}));
    EXPECT_EQ(stories->InactiveStoryTimes, (Keys{"2After", "3AlsoAfter", "4Later"}));

    stories->SetStoryTimeAsFinished("1Intro");
    // The finished story leaves the active list first, then its end is announced, and only then do
    // the stories open that needed it. "2After" and "3AlsoAfter" stand next to each other in the
    // inactive list, so a walk that skips an element after removing one would miss the second.
    EXPECT_EQ(events, (Keys{"-1Intro", "!1Intro", "+2After", "+3AlsoAfter"}));  // both neighbours
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"2After", "3AlsoAfter"}));
    EXPECT_EQ(stories->InactiveStoryTimes, (Keys{"4Later"}));
    events.clear();
    stories->FinishStoryTime("1Intro");  // finished before: nothing
    EXPECT_TRUE(events.empty());

    stories = RestartHouse(stories);
    // The lists are rebuilt from saved progress and the requirements: story 1 is read back as
    // finished, and that opens its two dependants again without a new finish event.
    EXPECT_TRUE(stories->IsStoryTimeFinished("1Intro"));
    EXPECT_FALSE(stories->IsStoryTimeFinished("2After"));
    EXPECT_EQ(stories->FinishedStoryTimes, (Keys{"1Intro"}));
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"2After", "3AlsoAfter"}));
    EXPECT_EQ(SavedData::GetString("Story_Played", ""), "1|0|0|0");  // read numbers grow the list
}

TEST_F(StoryTimeManagerTest, AManagerSubscribingDuringTheLoadEventHearsEveryUnfinishedStory) {
    Story("1Intro", {});
    Story("2After", {{Type::StoryTime, "1Intro"}});
    Keys heard;
    // Subscribes from inside the load event, so the test holds only if the manager raises that
    // event before it reports the stories one by one. Closed stories must be reported as well as
    // open ones, or a late subscriber would know half the state.
    StoryTimeManager::OnStoryTimeManagerLoad.Add([&] {
        StoryTimeManager::OnStoryTimeUnlocked.Add([&](std::string key) { heard.push_back("+" + key); });
        StoryTimeManager::OnStoryTimeLocked.Add([&](std::string key) { heard.push_back("-" + key); });
    });
    StartManager();
    EXPECT_EQ(heard, (Keys{"+1Intro", "-2After"}));
}

// A wait of 0 is over at once and leaves no timer, while 60 creates a timer under the story's key.
TEST_F(StoryTimeManagerTest, AWaitingTimeIsAPersistentTimerAndTheStoryOpensWhenItRunsOut) {
    Story("1Now", {{Type::TimeOut, "0"}});
    Story("2Wait", {{Type::TimeOut, "60"}});
    StoryTimeManager* stories = StartManager();
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1Now"}));
    EXPECT_EQ(TimerManager::Instance->GetTimer("1Now"), nullptr);
    ASSERT_NE(TimerManager::Instance->GetTimer("2Wait"), nullptr);
    EXPECT_TRUE(log.HasContaining("2Wait Evaluation returned with TimeOut (Time Left: 60, isDone: False.")) << log.Dump();

    // Closed for a while: on return the wall clock has moved on and the story opens at once.
    clock->Advance(45);
    // After 45 of the 60 seconds 15 remain, so coming back changes nothing. Another 20 make 65,
    // past the end, and the second return opens the story.
    stories->OnApplicationPause(false);
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1Now"}));
    clock->Advance(20);
    stories->OnApplicationPause(false);
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1Now", "2Wait"}));

    stories = RestartHouse(stories);
    // A wait that has run out stays over after a restart; the 60 seconds do not begin again.
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1Now", "2Wait"}));
}

TEST_F(StoryTimeManagerTest, ATenMinuteWaitThatRunsOutWhileTheAppIsClosedOffersTheStoryAtTheNextLoad) {
    Story("1_Wait", {{Type::TimeOut, "600"}});
    StoryTimeManager* stories = StartManager();
    ASSERT_NE(TimerManager::Instance->GetTimer("1_Wait"), nullptr);
    EXPECT_EQ(TimerManager::Instance->GetTimer("1_Wait")->GetTimeLeft(), 600);
    EXPECT_TRUE(stories->ActiveStoryTimes.empty());
    // The clock moves by exactly the wait, so zero seconds left has to count as finished. No
    // return from pause is signalled here, which leaves the next load as the moment when the story
    // opens.
    clock->Advance(600);  // closed meanwhile: 0 s left at the next start
    stories = RestartHouse(stories);
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1_Wait"}));
}

TEST_F(StoryTimeManagerTest, ANewBabyOpensAStoryWaitingForAnyBabyOnceItLiesInTheBed) {
    // The digit in a creature requirement is the stage, 1 egg, 2 baby, 3 kid and 4 adult, and the
    // rest is a creature key or "any". "2any" asks for a baby of whatever kind.
    Story("1_Baby", {{Type::Animal, "2any"}});
    StoryTimeManager* stories = StartManager();
    // The hatch reports the stage while the egg still holds the bed place.
    animals->SetAnimalStage("cat", Stage::Baby);
    EXPECT_TRUE(stories->ActiveStoryTimes.empty());
    // The stage change was reported while the bed was still empty. The manager must look again on
    // the next frame, because no further creature event comes to tell it about the bed.
    world.babiesInBed = 1;
    StepFrames(1);
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1_Baby"}));

    // At the next start the bed puts the baby back after the stories were loaded.
    world.babiesInBed = 0;
    stories = RestartHouse(stories);
    EXPECT_TRUE(stories->ActiveStoryTimes.empty());
    world.babiesInBed = 1;
    // The bed's own event opens the story directly, without a frame in between.
    NurseryBed::OnAnimalLoaded.Invoke("cat", Stage::Baby);
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1_Baby"}));
}

TEST_F(StoryTimeManagerTest, TheSceneWaitLooksAgainOneSecondAfterTheTimeLeft) {
    Story("1Wait", {{Type::TimeOut, "10"}});
    StoryTimeManager* stories = StartManager();
    // The wall clock and scene time move separately. Advancing the clock ends the timer, but with
    // no return from pause the story stays shut until the scene wait of 10 + 1 seconds is over:
    // 10.5 is too early, 11.5 is enough.
    clock->Advance(10);
    StepSeconds(10.5);
    EXPECT_TRUE(stories->ActiveStoryTimes.empty());
    StepSeconds(1);
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1Wait"}));
}

TEST_F(StoryTimeManagerTest, CreatureRequirementsCountEachCreatureOnceAndAnyBabyCountsOnlyBabiesInTheBed) {
    struct Case {
        const char* name;
        std::map<std::string, Stage> stages;
        int babiesInBed;
        std::vector<StoryTimeRequirement> requirements;
        StoryTimeState expected;
    };
    // A creature can satisfy one requirement at a time, so a single kid cannot fill "3any" twice.
    // Named creatures come first whatever the order in the list: "3any" before "3cat" with the cat
    // as sole kid is Locked, because the cat is taken by name. Stages must match exactly, so an
    // adult does not pass for a kid. In the last case the kid is there and just the wait is open,
    // which gives TimeOut instead of Locked.
    const std::vector<Case> cases{
        {"one kid, two any kids", {{"cat", Stage::Kid}}, 0, {{Type::Animal, "3any"}, {Type::Animal, "3any"}}, StoryTimeState::Locked},
        {"two kids, two any kids", {{"cat", Stage::Kid}, {"dog", Stage::Kid}}, 0, {{Type::Animal, "3any"}, {Type::Animal, "3any"}},
         StoryTimeState::Unlocked},
        {"named kid uses the only kid", {{"cat", Stage::Kid}}, 0, {{Type::Animal, "3any"}, {Type::Animal, "3cat"}},
         StoryTimeState::Locked},
        {"named creature at another stage", {{"cat", Stage::Adult}}, 0, {{Type::Animal, "3cat"}}, StoryTimeState::Locked},
        {"baby outside the bed", {{"cat", Stage::Baby}}, 0, {{Type::Animal, "2any"}}, StoryTimeState::Locked},
        {"baby in the bed", {{"cat", Stage::Baby}}, 1, {{Type::Animal, "2any"}}, StoryTimeState::Unlocked},
        {"item out", {}, 0, {{Type::Item, "Lamp"}}, StoryTimeState::Unlocked},
        {"item not out", {}, 0, {{Type::Item, "Piano"}}, StoryTimeState::Locked},
        {"wait after the rest", {{"cat", Stage::Kid}}, 0, {{Type::TimeOut, "30"}, {Type::Animal, "3cat"}}, StoryTimeState::TimeOut},
    };
    Story("1Any", {});
    StoryTimeManager* stories = StartManager();
    world.items["Lamp"] = true;
    for (const Case& c : cases) {
        SetStages(c.stages);
        world.babiesInBed = c.babiesInBed;
        int timeOut = -1;
        // Evaluates the bare requirement lists, so the cases need no stories of their own. The
        // time left is not compared here, only the state.
        EXPECT_EQ(stories->EvaluateAllRequirements(c.requirements, "", timeOut), c.expected) << c.name;
    }
}

TEST_F(StoryTimeManagerTest, GrowingCreaturesOpenAndLockTheStoriesThatNameThem) {
    // Set before the manager starts, so the first two stories are already open when the load is
    // done.
    SetStages({{"cat", Stage::Kid}});
    Story("1KidCat", {{Type::Animal, "3cat"}});
    Story("2AnyKid", {{Type::Animal, "3any"}});
    Story("3AdultCat", {{Type::Animal, "4cat"}});
    StoryTimeManager* stories = StartManager();
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1KidCat", "2AnyKid"}));

    animals->SetAnimalStage("cat", Stage::Adult);  // the registry reports the growth
    // One growth works both ways: "3AdultCat" opens, while the stories that asked for a kid close,
    // whether they name the cat or accept any kid.
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"3AdultCat"}));
    EXPECT_EQ(stories->InactiveStoryTimes, (Keys{"1KidCat", "2AnyKid"}));
    // The message about growth is written for the "any" story alone; the story that names the cat
    // closes without it.
    EXPECT_EQ(log.Count("Setting story 2AnyKid as inactive cause of Animal growth"), 1);
    EXPECT_EQ(log.CountContaining("Setting story 1KidCat"), 0);
}

TEST_F(StoryTimeManagerTest, AnUnlockedItemOpensTheStoriesThatWaitForIt) {
    Story("1Lamp", {{Type::Item, "Lamp"}});
    Story("2Piano", {{Type::Item, "Piano"}});
    StoryTimeManager* stories = StartManager();
    world.items["Lamp"] = true;
    // Putting the lamp in the world changes nothing by itself; this call makes the manager look.
    // "2Piano" stays inactive and raises no event.
    stories->ItemUnlocked("Lamp");
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1Lamp"}));
    EXPECT_EQ(events, (Keys{"+1Lamp"}));
}

TEST_F(StoryTimeManagerTest, MarkersShownAreRememberedAndSplitTheActiveStories) {
    Story("1A", {});
    Story("2B", {});
    Story("3C", {});
    StoryTimeManager* stories = StartManager();
    stories->StoryTimeGotShown("2B");
    Keys shown, notShown;
    stories->GetShownAndNotShownStoryTimes(shown, notShown);
    EXPECT_EQ(shown, (Keys{"2B"}));
    EXPECT_EQ(notShown, (Keys{"1A", "3C"}));
    // A marker that was shown is stored as 2 at the story's position, here the second for story 2,
    // next to 0 for not played.
    EXPECT_EQ(SavedData::GetString("Story_Played", ""), "0|2|0");

    // "START" parses to number 0 and has no position in the saved list, so the call must leave the
    // list as it was.
    stories->StoryTimeGotShown("START");  // no story number: nothing saved, logged
    EXPECT_EQ(SavedData::GetString("Story_Played", ""), "0|2|0");
    EXPECT_TRUE(log.HasContaining("has no story number"));
}

TEST_F(StoryTimeManagerTest, TheManagerWaitsForTheCreatureRegistryAndFollowsItsUnlocks) {
    // Undoes the fixture's registry, including its static instance, so that the story manager
    // really starts without one.
    DestroyImmediate(animals->gameObject());
    AnimalManager::Instance.reset();
    Story("1Egg", {{Type::Animal, "1dog"}});
    catalogue = StoryTimeManagerData::Create(entries);
    auto* stories = GameObject::Create("StoryTime")->AddComponent<StoryTimeManager>();
    stories->manager = catalogue;
    StepFrames(1);
    EXPECT_FALSE(StoryTimeManager::Instance);  // no creature registry yet

    animals = GameObject::Create("AnimalManager")->AddComponent<AnimalManager>();
    // No frame is stepped after the registry is created, so its arrival itself has to complete the
    // manager's delayed start.
    ASSERT_EQ(StoryTimeManager::Instance.get(), stories);
    EXPECT_EQ(stories->InactiveStoryTimes, (Keys{"1Egg"}));
    animals->FakeUnlockAnimal("dog", Stage::Egg);
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1Egg"}));
}

TEST_F(StoryTimeManagerTest, ThePreloaderLoadsAStorysFlowAndForgetsItWhenTheStoryIsLockedOrFinished) {
    Story("1Intro", {});
    // The entry and the test share one story object, so the flow name set here reaches the
    // catalogue that StartManager() builds later.
    entries.back().Value->flowAssetName = "intro flow";
    Story("2Kid", {{Type::Animal, "3cat"}});
    entries.back().Value->flowAssetName = "kid flow";
    SetStages({{"cat", Stage::Kid}});
    StoryTimeManager* stories = StartManager();
    ASSERT_TRUE(stories->storyTimeTemplates);
    stories->AddStoryTimeToPreloader("1Intro", LoadPriority::Low);
    stories->AddStoryTimeToPreloader("2Kid", LoadPriority::Low);
    stories->AddStoryTimeToPreloader("9Unknown", LoadPriority::Low);
    PreloadableStoryTimeContainer& preloader = *stories->storyTimeTemplates;
    // Three stories were requested but two entries exist: a key outside the catalogue is logged
    // and adds nothing.
    ASSERT_EQ(preloader.Prefabs.size(), 2u);
    EXPECT_EQ(preloader.Find("1Intro")->st, "intro flow");
    EXPECT_TRUE(log.HasContaining("\"9Unknown\" is not in the catalogue"));

    animals->FakeUnlockAnimal("cat", Stage::Adult);  // grown past the story's stage: locked again
    // Locking and finishing are two separate ways out of the preloader. The grown cat locks "2Kid"
    // and removes its entry, and finishing "1Intro" then removes the last one.
    EXPECT_EQ(preloader.Find("2Kid"), nullptr);
    stories->SetStoryTimeAsFinished("1Intro");
    EXPECT_TRUE(preloader.Prefabs.empty());
    StepFrames(3);  // the load in flight still completes without an entry
    EXPECT_FALSE(preloader.IsLoading);
}

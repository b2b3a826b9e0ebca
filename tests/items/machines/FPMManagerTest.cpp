/*
 * Checks the manager that remembers which creature runs which machine across a save, a restart and
 * a story. Entries are saved as creature|machine pairs joined by semicolons. When a creature
 * spawns, its entry leads to the machine and the machine's timer: a running timer puts the
 * creature back in, an ended one pays the reward. The recording machines note these calls in one
 * shared list, so the tests can compare both what happened and in which order. Machines must be
 * registered before a spawn or a resume can find them.
 */
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "foundation/save/SavedData.h"
#include "items/machines/BabyFoodMachine.h"
#include "story/StoryTimeManager.h"
#include "tests/items/MachineFixture.h"

namespace {

using FPMManagerTest = MachineFixture;

TEST_F(FPMManagerTest, SavedEntriesLoadAndMalformedPartsAreSkipped) {
    struct Case {
        std::string saved;
        std::vector<std::pair<std::string, std::string>> entries;
        int errors;
    };
    // In the third row, dog|bubbles|x has three parts and bird has one. Each is skipped with its
    // own error, hence 2, while the good cat entry before them still loads.
    const std::vector<Case> cases = {
        {"", {}, 0},
        {"cat|fridge", {{"cat", "fridge"}}, 0},
        {"cat|fridge;dog|bubbles|x;bird", {{"cat", "fridge"}}, 2},
        {"cat|fridge;dog|bubbles", {{"cat", "fridge"}, {"dog", "bubbles"}}, 0},
    };
    for (const Case& c : cases) {
        log.Clear();
        SavedData::SetString(FPMManager::SAVEDATA_KEY, c.saved);
        // The table is read from saved data at start-up, so the text must be stored before the
        // restart. The log is cleared per row to keep the error counts separate.
        Restart();
        std::vector<std::pair<std::string, std::string>> loaded(machines->recordedInteractions.begin(),
                                                                machines->recordedInteractions.end());
        EXPECT_EQ(loaded, c.entries) << c.saved;
        EXPECT_EQ(log.Count("FPMM - wrong number of arguments in a saveddata entry"), c.errors) << c.saved;
    }
}

TEST_F(FPMManagerTest, EntriesAreSavedAndASecondCreatureInOneMachineIsWarnedAboutButKept) {
    RecordingMachine* fridge = MakeMachine("fridge", "FridgeTimerKey");
    machines->ReleaseEntry("nobody");
    EXPECT_EQ(SavedData::GetString(FPMManager::SAVEDATA_KEY, "-"), "") << "an empty table saves the empty text";

    machines->RecordEntry(fridge, MakeGrown("cat"));
    EXPECT_TRUE(log.Has("TRACE{HIGH} - FPMManager: cat Recording Entry To fridge")) << log.Dump();
    // The table is keyed by creature, so a second entry for the same machine does not replace the
    // first; it only causes the warning.
    machines->RecordEntry(fridge, MakeGrown("dog"));
    EXPECT_TRUE(log.Has("FPMM - Attempting to record a dog entry with a machine(fridge) that is already part of "
                        "another entry with cat."))
        << log.Dump();
    EXPECT_EQ(SavedData::GetString(FPMManager::SAVEDATA_KEY, ""), "cat|fridge;dog|fridge");

    StartTimer("FridgeTimerKey", 30);
    // Only the cat's own entry goes, and the dog's stays. The timer belongs to the machine, so it
    // is deleted together with its saved target time.
    machines->ReleaseEntry("cat");
    EXPECT_EQ(SavedData::GetString(FPMManager::SAVEDATA_KEY, ""), "dog|fridge");
    EXPECT_EQ(timers->GetTimer("FridgeTimerKey"), nullptr) << "leaving for good deletes the machine's timer";
    EXPECT_FALSE(SavedData::HasKey("Timer_FridgeTimerKey_TargetTime"));
}

TEST_F(FPMManagerTest, APlacedCreatureGoesBackInWhileTheTimerRunsAndCollectsOnceItEnded) {
    MakeMachine("fridge", "FridgeTimerKey");
    MakeMachine("bubbles", "BubbleMachineTimerKey");
    MakeMachine("milk", "BabyFoodMachineTimerKey");
    SavedData::SetString(FPMManager::SAVEDATA_KEY, "cat|fridge;dog|bubbles;owl|milk");
    StartTimer("FridgeTimerKey", 60);
    StartTimer("BubbleMachineTimerKey", 10);
    // After 20 s the fridge timer has 40 s left and the bubbles timer ended 10 s ago. The milk
    // machine has no timer at all, which gives the three outcomes checked below.
    clock->Advance(20);
    Restart();
    RecordingMachine* fridge = MakeMachine("fridge", "FridgeTimerKey");
    MakeMachine("bubbles", "BubbleMachineTimerKey");
    MakeMachine("milk", "BabyFoodMachineTimerKey");
    // Switched off on purpose, so the later check proves that putting the cat back also switches
    // the machine on.
    fridge->active = false;

    // The stranger has no entry and must cause no call. The owl has one, but without a timer it
    // can neither go back in nor collect, so it only leaves a log line.
    for (const char* key : {"cat", "dog", "owl", "stranger"})
        HouseController::OnSpawnAnimal.Invoke(key, AnimalManager::AnimalStage::Adult);
    EXPECT_EQ(calls, (std::vector<std::string>{"into fridge cat", "reward bubbles dog"}))
        << "a machine without a timer leaves its creature alone";
    EXPECT_TRUE(fridge->active);
    EXPECT_TRUE(log.Has("FPMM - Attempting to restore owl into milk"));
}

TEST_F(FPMManagerTest, CreaturesLentToAStoryKeepTheirEntriesAndComeBackLastLockedFirst) {
    RecordingMachine* fridge = MakeMachine("fridge", "FridgeTimerKey");
    RecordingMachine* bubbles = MakeMachine("bubbles", "BubbleMachineTimerKey");
    machines->RecordEntry(fridge, MakeGrown("cat"));
    machines->RecordEntry(bubbles, MakeGrown("dog"));
    StartTimer("FridgeTimerKey", 60);
    StartTimer("BubbleMachineTimerKey", 60);

    // The cat is locked directly and the dog through the service, and both must end up in the same
    // list. The owl has no entry, so locking it adds nothing.
    machines->TryLockAnimal("cat");
    // A creature readied for a story asks the live registry.
    IMachineLock* lock = engine::Service<IMachineLock>::Get();
    ASSERT_EQ(lock, machines);
    lock->LockFromMachine("dog");
    machines->TryLockAnimal("owl");
    EXPECT_FALSE(fridge->active);
    EXPECT_FALSE(bubbles->active);
    EXPECT_EQ(machines->lockedAnimalKeys, (std::vector<std::string>{"cat", "dog"}));

    // While the cat is locked, a release leaves both its entry and the timer alone; the resume
    // needs them to put the cat back.
    machines->ReleaseEntry("cat");
    EXPECT_EQ(machines->recordedInteractions.count("cat"), 1u) << "a lent creature's entry waits for the resume";
    EXPECT_NE(timers->GetTimer("FridgeTimerKey"), nullptr);

    // The end of the story walks the locked list from its back: cat, dog were locked in that
    // order, so the dog returns first. The list is empty afterwards.
    StoryTimeManager::OnStoryTimeFinished.Invoke("1_KitchenBreakfast");
    EXPECT_EQ(calls, (std::vector<std::string>{"into bubbles dog", "into fridge cat"}));
    EXPECT_TRUE(fridge->active);
    EXPECT_TRUE(machines->lockedAnimalKeys.empty());
}

TEST_F(FPMManagerTest, TheMilkMachineRegistersAndItsOfflineBottlesNeverPassItsThreePlaces) {
    auto* object = engine::GameObject::Create("BabyFoodMachine");
    auto* milk = object->AddComponent<BabyFoodMachine>();
    EXPECT_EQ(machines->GetMachine("BabyFoodMachine"), milk);

    struct Case {
        int saved;
        double secondsPastTarget;
        int bottles;
    };
    // The results fit one bottle for the ended timer plus one for each further full 15 s, capped
    // at three. With 1 saved and 100 s past the target that would be 1 + 1 + 6 = 8, so 3.
    for (const Case& c : {Case{0, 0, 1}, Case{0, 20, 2}, Case{1, 100, 3}, Case{3, 1000, 3}}) {
        SavedData::SetInt(BabyFoodMachine::KEY_SAVEDATA_BOTTLES, c.saved);
        SavedData::SetString(FPMManager::SAVEDATA_KEY, "cat|BabyFoodMachine");
        // One machine serves all rows, so the bottle count, the entry and the timer are set anew
        // for each row.
        machines->Load("cat|BabyFoodMachine");
        StartTimer(BabyFoodMachine::_TIMER_KEY, 15);
        clock->Advance(15 + c.secondsPastTarget);
        milk->GiveOfflineCompletedReward("cat");
        EXPECT_EQ(SavedData::GetInt(BabyFoodMachine::KEY_SAVEDATA_BOTTLES, -1), c.bottles) << c.saved << " " << c.secondsPastTarget;
        EXPECT_EQ(timers->GetTimer(BabyFoodMachine::_TIMER_KEY), nullptr);
        // A full machine has no more work, so the cat's entry is released; below three bottles the
        // entry stays. The timer is gone either way.
        EXPECT_EQ(machines->recordedInteractions.count("cat"), c.bottles == 3 ? 0u : 1u);
    }
}

}  // namespace

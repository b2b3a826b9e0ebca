/*
 * Checks timers that outlive the program by saving a state, a start time and a target time as
 * text. A test adds a timer through the manager, starts it, moves the fake clock, and replaces the
 * manager to imitate a restart; the next lookup rebuilds the timer from the saved text. A rebuilt
 * running timer raises no end event until it is started again, which gives callers time to attach
 * handlers. The saved state reads 0 for stopped, 1 for completed and 2 for running.
 */
#include <gtest/gtest.h>

#include "tests/support/SavedDataFixture.h"
#include "engine/core/GameObject.h"
#include "foundation/timer/TimerExtensions.h"
#include "foundation/timer/TimerManager.h"

using engine::TimeSpan;

class TimerTest : public SavedDataFixture {
protected:
    TimerTest() {
        // The clock is set before anything reads it. From 1000, a timer of 10 minutes has its
        // target at 1600, and the tests count on such sums.
        clock->SetUtcNowUnixSeconds(1000);
        SavedData::Init();
        StartManager();
    }
    // The instance is static, so it is cleared here to keep the next test from finding this test's
    // manager.
    ~TimerTest() override { TimerManager::Instance.reset(); }

    /// A new manager, as after a restart of the program (the saved data stays).
    void StartManager() {
        // The old manager must be gone at once, since a manager that finds another one in place
        // destroys itself.
        if (TimerManager* old = TimerManager::Instance.get()) engine->DestroyImmediate(old->gameObject());
        manager = engine::GameObject::Create("Timers")->AddComponent<TimerManager>();
        StepFrames(1);
        ASSERT_EQ(TimerManager::Instance.get(), manager);
    }
    std::shared_ptr<Timer> Add(const std::string& key, TimeSpan time, TimerAddRule rule = TimerAddRule::OverrideTime) {
        bool wasCompleted = false;
        return manager->AddTimer(key, time, rule, wasCompleted);
    }
    // The start text is "state|start in Unix seconds". The default "-" stands for a key that is
    // not there.
    static std::string Start(const std::string& key) { return SavedData::GetString("Timer_" + key + "_StartTime", "-"); }
    static std::string Target(const std::string& key) {
        return SavedData::GetString("Timer_" + key + "_TargetTime", "-");
    }

    TimerManager* manager = nullptr;
};

TEST_F(TimerTest, RunningTimerIsSavedAndResumesAfterARestartWithoutChange) {
    auto timer = Add("FreeReward", TimeSpan::FromMinutes(10));
    EXPECT_EQ(Start("FreeReward"), "-") << "a new timer is not saved before it starts";
    timer->StartTimer();
    EXPECT_EQ(Start("FreeReward"), "2|1000");
    EXPECT_EQ(Target("FreeReward"), "1600");

    clock->SetUtcNowUnixSeconds(1200);
    StartManager();
    auto rebuilt = manager->GetTimer("FreeReward");
    ASSERT_TRUE(rebuilt);
    // Before it is started, a rebuilt timer gives its full length, 1600 - 1000 = 600, not what is
    // left at 1200.
    EXPECT_EQ(rebuilt->timeLeft.TotalSeconds(), 600);
    EXPECT_TRUE(rebuilt->justLoaded);
    EXPECT_EQ(rebuilt->state, TimerState::NONE);
    EXPECT_EQ(manager->GetTimer("FreeReward"), rebuilt) << "listed after the first lookup";
    // Starting a rebuilt timer resumes it: the saved start stays 1000 and 1600 - 1200 = 400 s are
    // left. A fresh start would have moved the target to 1800.
    rebuilt->StartTimer();
    EXPECT_EQ(rebuilt->state, TimerState::RUNNING);
    EXPECT_EQ(rebuilt->GetTimeLeft(), 400);
    EXPECT_EQ(Start("FreeReward"), "2|1000");
    EXPECT_EQ(Target("FreeReward"), "1600");
}

TEST_F(TimerTest, RebuiltTimerPastItsTargetRaisesItsEventOnlyOnceAfterStart) {
    Add("Story", TimeSpan::FromSeconds(60))->StartTimer();
    clock->SetUtcNowUnixSeconds(5000);
    StartManager();
    auto timer = manager->GetTimer("Story");
    int ends = 0;
    timer->TimerEndEvent.Add([&](std::string key) {
        EXPECT_EQ(key, "Story");
        // State is set before the event, so a handler polling the timer sees it ended.
        EXPECT_EQ(timer->state, TimerState::COMPLETED);
        EXPECT_TRUE(timer->IsDone());
        ++ends;
    });

    // The target, 1060, is long past at 5000, so the timer counts as done, but it raises no event
    // and stays saved as running until it is started.
    EXPECT_TRUE(timer->IsDone());
    EXPECT_EQ(timer->GetTimeLeft(), 0);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(Start("Story"), "2|1000");

    timer->StartTimer();
    EXPECT_TRUE(timer->IsDone());
    // The first check after the start raises the event and saves the timer as completed; asking
    // again must not raise it twice.
    EXPECT_TRUE(timer->IsDone());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Start("Story"), "1|1000");

    StartManager();
    auto completed = manager->GetTimer("Story");
    EXPECT_EQ(completed->state, TimerState::COMPLETED);
    EXPECT_EQ(completed->timeLeft.ticks, 0);
    completed->StartTimer();
    EXPECT_EQ(completed->state, TimerState::COMPLETED) << "a completed timer ignores StartTimer";
}

TEST_F(TimerTest, AddRulesOverrideExtendAndCancel) {
    auto timer = Add("Machine", TimeSpan::FromMinutes(10));
    timer->StartTimer();

    // Minus 30 days: the target moves 2,592,000 s earlier and the timer is done at the next check.
    bool wasCompleted = true;
    EXPECT_EQ(manager->AddTimer("Machine", TimeSpan::FromDays(-30), TimerAddRule::ExtendTime, wasCompleted), timer);
    EXPECT_FALSE(wasCompleted);
    EXPECT_EQ(timer->targetTime, 1600 - 2592000);
    EXPECT_EQ(Target("Machine"), std::to_string(1600 - 2592000));
    EXPECT_TRUE(timer->IsDone());

    // Cancel keeps the existing timer as it is, completed and with its own length of 600 -
    // 2,592,000 s, and ignores the 5 minutes.
    EXPECT_EQ(manager->AddTimer("Machine", TimeSpan::FromMinutes(5), TimerAddRule::Cancel, wasCompleted), timer);
    EXPECT_TRUE(wasCompleted);
    EXPECT_EQ(timer->state, TimerState::COMPLETED);
    EXPECT_EQ(timer->timeLeft, TimeSpan::FromMinutes(10) + TimeSpan::FromDays(-30));

    // Override puts the completed timer back to not started. The old times stay in the saved text
    // until the next start, and the result still tells that it had been completed.
    manager->AddTimer("Machine", TimeSpan::FromMinutes(5), TimerAddRule::OverrideTime, wasCompleted);
    EXPECT_TRUE(wasCompleted);
    EXPECT_EQ(timer->state, TimerState::NONE);
    EXPECT_EQ(Start("Machine"), "0|1000") << "saved stopped, with the old start";
    EXPECT_EQ(Target("Machine"), std::to_string(1600 - 2592000));
    StartManager();
    EXPECT_EQ(manager->GetTimer("Machine"), nullptr) << "a timer overridden before its start is not rebuilt";

    // A stopped timer does not move its target; the new length counts from its next start.
    auto idle = Add("Idle", TimeSpan::FromSeconds(30));
    // The length becomes 60.9 s, but the target is kept in whole seconds, so the start below saves
    // 1000 + 60 = 1060.
    idle->AddTime(TimeSpan::FromSeconds(30.9));
    EXPECT_EQ(idle->targetTime, 0);
    EXPECT_EQ(Start("Idle"), "-");
    idle->StartTimer();
    EXPECT_EQ(Target("Idle"), "1060");
}

TEST_F(TimerTest, ExtendingARebuiltRunningTimerIsKept) {
    Add("FreeReward", TimeSpan::FromMinutes(30))->StartTimer();
    StartManager();
    bool wasCompleted = false;
    // AddTimer itself rebuilds the timer from the saved data here. Its target goes from 1000 +
    // 1800 = 2800 to 2800 - 2,592,000, and the saved state must stay 2 though the timer has not
    // been started in this run; saved as 0, it would be lost at the next restart.
    auto timer = manager->AddTimer("FreeReward", TimeSpan::FromDays(-30), TimerAddRule::ExtendTime, wasCompleted);
    EXPECT_EQ(Start("FreeReward"), "2|1000") << "still running in the saved data";
    EXPECT_EQ(Target("FreeReward"), std::to_string(2800 - 2592000));
    timer->StartTimer();
    int ends = 0;
    timer->TimerEndEvent.Add([&](std::string) { ++ends; });
    EXPECT_TRUE(timer->IsDone());
    EXPECT_EQ(ends, 1);
}

TEST_F(TimerTest, StopAndDelete) {
    auto timer = Add("Chair", TimeSpan::FromSeconds(100));
    int ends = 0;
    timer->TimerEndEvent.Add([&](std::string) { ++ends; });
    timer->StartTimer();
    // The argument decides whether the end counts: false saves the timer as stopped and raises
    // nothing, true saves it as completed and raises the event.
    timer->StopTimer(false);
    EXPECT_EQ(Start("Chair"), "0|1000");
    EXPECT_EQ(ends, 0);
    timer->StartTimer();
    timer->StopTimer(true);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Start("Chair"), "1|1000");

    // A rebuilt running timer stopped without its event is dropped for good.
    Add("Massage_Chair", TimeSpan::FromSeconds(100))->StartTimer();
    StartManager();
    manager->GetTimer("Massage_Chair")->StopTimer(false);
    EXPECT_EQ(Start("Massage_Chair"), "0|1000");

    // Saved as completed, this timer is still rebuilt after the restart, so there is one to
    // delete. Deleting has to remove both keys, or a later lookup would bring it back.
    auto chair = manager->GetTimer("Chair");
    TimerExtensions::DeleteTimer(chair);
    EXPECT_FALSE(SavedData::HasKey("Timer_Chair_StartTime"));
    EXPECT_FALSE(SavedData::HasKey("Timer_Chair_TargetTime"));
    EXPECT_EQ(manager->GetTimer("Chair"), nullptr);

    // Never started: done, nothing left.
    auto fresh = Add("Fresh", TimeSpan::FromSeconds(5));
    EXPECT_TRUE(fresh->IsDone());
    EXPECT_EQ(fresh->GetTimeLeft(), 0);
}

TEST_F(TimerTest, BadSavedTextsGiveWarningsAndNoTimer) {
    struct Case {
        std::string start;
        std::string target;
        std::string warning;
    };
    // Each case spoils one part: the state, the missing separator, the start, the target, and last
    // a target that is all digits but too large.
    const std::vector<Case> cases{
        {"x|1000", "1600", "Timer 'Bad' type parse failed"},
        {"2", "1600", "Timer Timer_Bad_StartTime parse failed"},
        {"2|soon", "1600", "Timer Timer_Bad_StartTime parse failed"},
        {"2|1000", "later", "Timer Timer_Bad_TargetTime parse failed"},
        {"2|1000", "99999999999999999", "Timer Timer_Bad_TargetTime parse failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + " / " + c.target);
        SavedData::SetString("Timer_Bad_StartTime", c.start);
        SavedData::SetString("Timer_Bad_TargetTime", c.target);
        // Cleared for each case, so that a count of 1 belongs to this case alone.
        log.Clear();
        EXPECT_EQ(manager->GetTimer("Bad"), nullptr);
        EXPECT_EQ(log.Count(c.warning), 1) << log.Dump();
    }
    // Other saved states load as running.
    SavedData::SetString("Timer_Odd_StartTime", "7|1000");
    SavedData::SetString("Timer_Odd_TargetTime", "1010");
    auto odd = manager->GetTimer("Odd");
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->justLoaded);
    EXPECT_EQ(odd->timeLeft.TotalSeconds(), 10);
}

TEST_F(TimerTest, ASecondManagerDestroysItself) {
    engine::GameObject* second = engine::GameObject::Create("More timers");
    // The whole object goes, not just the component, so the Ref watches the object.
    engine::Ref<engine::GameObject> ref(second);
    second->AddComponent<TimerManager>();
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(TimerManager::Instance.get(), manager);
}

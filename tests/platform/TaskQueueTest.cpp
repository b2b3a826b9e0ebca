/*
 * Exercises the task queues, hand-completed tasks and the background timer through their public
 * calls. Threaded jobs run on workers, while completions and continuations wait in the main-thread
 * queue until a test drains it, so completions are checked only after a drain. That queue, the
 * default mode and the timer are shared across the tests, so the fixture clears the queue first
 * and a test that changes the mode or stops the timer puts it back.
 */
#include "platform/tasks/TaskQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/tasks/BackgroundTimer.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "platform/Log.h"
#include "platform/tasks/MainThreadQueue.h"

using namespace std::chrono_literals;
using platform::KeyedTaskQueue;
using platform::Task;
using platform::TaskMode;
using platform::TaskQueue;

namespace {

/// Drains the main-thread queue like the frame loop does until `done` holds or 10 s pass.
template <class Predicate>
bool DrainUntil(Predicate done) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // The condition is tested before the clock, so one that already holds returns true without
    // draining anything.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        platform::MainThreadQueue::Drain();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

/// A one-shot gate a job can wait on (with a time-out, so a broken queue fails instead of hanging).
class Gate {
public:
    void Open() {
        // The flag changes under the mutex; otherwise Open could fall between a waiter's check and
        // its sleep, and the notification would be lost.
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool Wait() {
        std::unique_lock lock(mutex_);
        // The predicate lets a Wait that comes after Open return at once and ignores spurious
        // wake-ups. False means that 5 s passed with the gate still shut.
        return changed_.wait_for(lock, 5s, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

class TaskQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetMainThread();
        // Callbacks left by an earlier test may refer to its dead locals, so they must not run in
        // this test's drains.
        platform::MainThreadQueue::Clear();
    }
};

TEST_F(TaskQueueTest, JobsRunInOrderOffTheMainThreadAndCompleteOnIt) {
    TaskQueue queue;
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<std::string> completions;
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> ranOnMain{false};

    auto job = [&](int i) {
        // The index is copied because the parameter is gone by the time the job runs; the other
        // captures are locals of the test, which outlive the jobs.
        return [&, i] {
            if (std::this_thread::get_id() == mainThread) ranOnMain = true;
            // Even jobs take 3 ms and odd ones none, so if jobs overlapped, 1 would tend to land
            // before 0 and the order check would fail.
            std::this_thread::sleep_for(std::chrono::milliseconds(i % 2 ? 0 : 3));
            std::lock_guard lock(mutex);
            ran.push_back(i);
            // Job 2 records itself before it throws, so it still appears in the run order while
            // its completion carries the exception's text.
            if (i == 2) throw std::runtime_error("disk full");
        };
    };
    auto complete = [&](int i) {
        return [&, i](const Task<void>& task) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            // No lock is needed here, since completions run on the main thread, the same one that
            // reads the vector.
            completions.push_back(std::to_string(i) + (task.succeeded() ? " ok" : " failed: " + task.error()));
        };
    };
    std::vector<platform::TaskPtr<void>> tasks;
    for (int i = 0; i < 5; ++i) tasks.push_back(queue.Enqueue(job(i), complete(i)));

    ASSERT_TRUE(DrainUntil([&] { return completions.size() == 5; }));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(ranOnMain);
    EXPECT_EQ(completions, (std::vector<std::string>{"0 ok", "1 ok", "2 failed: disk full", "3 ok", "4 ok"}));
    EXPECT_TRUE(tasks[2]->failed());
    EXPECT_TRUE(tasks[4]->succeeded());
}

TEST_F(TaskQueueTest, ResultsArePolledAndContinuationsNeverRunInline) {
    TaskQueue queue;
    auto answer = queue.Enqueue([] { return std::string("forty-two"); });
    // An int carries no message, so the task falls back to the fixed text checked below.
    auto failure = queue.Enqueue([]() -> int { throw 7; });
    // Idle means that the jobs are done, not that callbacks ran: results can be polled here
    // without a drain.
    ASSERT_TRUE(queue.WaitUntilIdle(5s));

    ASSERT_TRUE(answer->isDone());
    ASSERT_TRUE(answer->result().has_value());
    EXPECT_EQ(*answer->result(), "forty-two");
    EXPECT_TRUE(failure->failed());
    EXPECT_FALSE(failure->result().has_value());
    EXPECT_EQ(failure->error(), "unknown exception");

    // Already done: the continuation still waits for the main-thread queue.
    int calls = 0;
    answer->Then([&](const Task<std::string>&) { ++calls; });
    EXPECT_EQ(calls, 0);
    platform::MainThreadQueue::Drain();
    EXPECT_EQ(calls, 1);
    // A second drain shows that the continuation was used up by the first.
    platform::MainThreadQueue::Drain();
    EXPECT_EQ(calls, 1);
}

TEST_F(TaskQueueTest, ATaskCanBeCompletedByHandOnlyOnce) {
    auto task = Task<int>::Create();
    EXPECT_FALSE(task->isDone());
    EXPECT_FALSE(task->result().has_value());
    EXPECT_TRUE(task->Succeed(3));
    // The first completion wins: later calls return false and leave both the value 3 and the empty
    // error untouched.
    EXPECT_FALSE(task->Fail("too late"));
    EXPECT_FALSE(task->Succeed(4));
    EXPECT_EQ(task->result().value(), 3);
    EXPECT_EQ(task->error(), "");
}

TEST_F(TaskQueueTest, AThrowingContinuationIsLoggedAndTheOthersStillRun) {
    std::vector<std::string> exceptions;
    int token = platform::Log::AddListener([&](const platform::LogEntry& entry) {
        if (entry.type == platform::LogType::Exception) exceptions.push_back(entry.message);
    });
    auto task = Task<void>::Create();
    int later = 0;
    // The throwing handler is registered first, so the counter rises only if the drain carries on
    // past the exception.
    task->Then([](const Task<void>&) { throw std::runtime_error("handler broke"); });
    task->Then([&](const Task<void>&) { ++later; });
    task->Succeed();
    platform::MainThreadQueue::Drain();
    EXPECT_EQ(later, 1);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("handler broke"), std::string::npos);
    platform::Log::RemoveListener(token);
}

TEST_F(TaskQueueTest, SameKeyRunsInOrderDifferentKeysRunSideBySide) {
    KeyedTaskQueue queue(4);
    std::mutex mutex;
    std::vector<std::string> order;
    auto record = [&](std::string text) {
        std::lock_guard lock(mutex);
        order.push_back(std::move(text));
    };

    // "a.json"'s first job waits for "b.json"'s job: only parallel keys let it finish.
    Gate bStarted;
    auto a1 = queue.Enqueue("a.json", [&] {
        // The wait comes before record takes the mutex; b1 needs that mutex before it can open the
        // gate.
        bool opened = bStarted.Wait();
        record("a1");
        return opened;
    });
    auto a2 = queue.Enqueue("a.json", [&] { record("a2"); });
    auto b1 = queue.Enqueue("b.json", [&] {
        // Recorded before the gate opens, so b1 always precedes a1, and a2 and a3 queue behind a1.
        // That makes b1 the first entry on every good run.
        record("b1");
        bStarted.Open();
    });
    auto a3 = queue.Enqueue("a.json", [&] { record("a3"); });
    ASSERT_TRUE(queue.WaitUntilIdle(10s));

    EXPECT_TRUE(a1->result().value_or(false)) << "the jobs of different keys did not run side by side";
    std::vector<std::string> aOrder;
    for (const std::string& entry : order)
        if (entry[0] == 'a') aOrder.push_back(entry);
    EXPECT_EQ(aOrder, (std::vector<std::string>{"a1", "a2", "a3"}));
    EXPECT_EQ(order.front(), "b1");
}

TEST_F(TaskQueueTest, ManualAndInlineModesRunOnTheCallingThread) {
    KeyedTaskQueue manual(4, TaskMode::Manual);
    std::vector<int> ran;
    manual.Enqueue("k", [&] { ran.push_back(1); });
    manual.Enqueue("k", [&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(manual.IsIdle());
    EXPECT_EQ(manual.RunPending(), 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(manual.IsIdle());

    KeyedTaskQueue::SetDefaultMode(TaskMode::Inline);
    TaskQueue inlineQueue;
    // The mode is taken when a queue is built, so inlineQueue stays inline while later queues are
    // threaded again.
    KeyedTaskQueue::SetDefaultMode(TaskMode::Threaded);
    int completions = 0;
    auto task = inlineQueue.Enqueue([] { return 5; }, [&](const Task<int>&) { ++completions; });
    EXPECT_EQ(task->result().value_or(0), 5);
    // Inline mode runs the job inside Enqueue, yet its completion still waits for a drain.
    EXPECT_EQ(completions, 0);
    platform::MainThreadQueue::Drain();
    EXPECT_EQ(completions, 1);
}

TEST_F(TaskQueueTest, ShutdownFinishesQueuedJobsAndRefusesNewOnes) {
    std::atomic<int> ran{0};
    TaskQueue queue;
    Gate release;
    queue.Enqueue([&] {
        release.Wait();
        ++ran;
    });
    for (int i = 0; i < 3; ++i) queue.Enqueue([&] { ++ran; });
    // Shutdown blocks this thread until the queued jobs finish, so another thread has to open the
    // gate that holds the first one.
    std::thread opener([&] {
        std::this_thread::sleep_for(20ms);
        release.Open();
    });
    queue.Shutdown();
    opener.join();
    EXPECT_EQ(ran.load(), 4);

    int completions = 0;
    // A refused job still yields a task, already failed, and its completion arrives through the
    // drain like any other.
    auto refused = queue.Enqueue([&] { ++ran; }, [&](const Task<void>&) { ++completions; });
    EXPECT_TRUE(refused->failed());
    EXPECT_FALSE(refused->error().empty());
    platform::MainThreadQueue::Drain();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ran.load(), 4);
}

TEST_F(TaskQueueTest, TimerRunsWorkOnABackgroundThreadAfterTheDelay) {
    const auto mainThread = std::this_thread::get_id();
    // Starts as true, so the later check also proves that the job wrote to it.
    std::atomic<bool> onMain{true};
    auto started = std::chrono::steady_clock::now();
    std::atomic<std::chrono::steady_clock::duration> elapsed{};
    auto later = platform::BackgroundTimer::RunAfter(120ms, [&] {
        elapsed = std::chrono::steady_clock::now() - started;
        onMain = std::this_thread::get_id() == mainThread;
    });
    // Scheduled second but due first; its exception becomes the task's error and must not stop the
    // 120 ms job.
    auto sooner = platform::BackgroundTimer::RunAfter(10ms, [] { throw std::runtime_error("fallback failed"); });
    EXPECT_FALSE(later->isDone());

    ASSERT_TRUE(DrainUntil([&] { return later->isDone() && sooner->isDone(); }));
    EXPECT_TRUE(later->succeeded());
    EXPECT_GE(elapsed.load(), 120ms);
    EXPECT_FALSE(onMain);
    EXPECT_EQ(sooner->error(), "fallback failed");

    // Due in an hour, so Shutdown has to fail it instead of waiting for it.
    auto dropped = platform::BackgroundTimer::RunAfter(1h, [] {});
    platform::BackgroundTimer::Shutdown();
    EXPECT_TRUE(dropped->failed());
    EXPECT_TRUE(platform::BackgroundTimer::RunAfter(1ms, [] {})->failed());
    // The app's quit is over: the rest of the program runs on a started timer again.
    platform::BackgroundTimer::Reset();
    // The init-capture schedules the work once; a call in the body would start a new task at each
    // poll.
    EXPECT_TRUE(DrainUntil([task = platform::BackgroundTimer::RunAfter(1ms, [] {})] { return task->succeeded(); }));
}

}  // namespace

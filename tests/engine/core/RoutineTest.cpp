/*
 * Checks how routines are started, resumed and stopped. StartRoutine runs a body up to its first
 * co_await, and from then on it moves forward only inside engine.Step, so the tests start
 * routines, step frames of a chosen length and look at what was recorded. The routines report
 * through references to locals of the test, which must stay alive for as long as frames are
 * stepped. Counters therefore read one more than the frames stepped, because the first increment
 * happens during the start itself. Handles, string keys and delayed calls are checked against the
 * same frame loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the engine exists before the host object is
    // created.
    Engine engine;
    Host* host = GameObject::Create("host")->AddComponent<Host>();

    // Steps frames of `dt` until `done` or `maxFrames`; returns the frames stepped.
    int StepUntil(const bool& done, float dt, int maxFrames = 1000) {
        int frames = 0;
        // The flag is taken by reference, so the loop sees a routine set it during Step. A routine
        // that does not finish ends the loop at maxFrames instead of hanging the test.
        while (!done && frames < maxFrames) {
            engine.Step(dt);
            ++frames;
        }
        return frames;
    }
};

Routine WaitScaled(float seconds, bool& done) {
    // The coroutine frame holds a reference to the flag, not a copy, so the caller's bool must
    // outlive the routine.
    co_await WaitSeconds{seconds};
    done = true;
}

Routine WaitReal(float seconds, bool& done) {
    co_await WaitRealtime{seconds};
    done = true;
}

// An operation a routine can wait on: it has nothing but isDone(), and the test decides through
// the flag when the wait may end.
struct FakeOperation {
    bool finished = false;
    bool isDone() const { return finished; }
};

}  // namespace

TEST_F(RoutineTest, RunsSynchronouslyToFirstWait) {
    std::vector<int> steps;
    // State goes in as parameters, not captures. Captures live in the lambda object, a temporary
    // that is gone after this statement, while parameters are kept in the coroutine frame and stay
    // valid across the waits.
    host->StartRoutine([](std::vector<int>& s) -> Routine {
        s.push_back(1);
        co_await NextFrame{};
        s.push_back(2);
    }(steps));
    EXPECT_EQ(steps, std::vector<int>{1});
    engine.Step(0.1f);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, WaitSecondsFollowsTimeScaleAndRealtimeDoesNot) {
    bool scaledDone = false, realDone = false;
    host->StartRoutine(WaitScaled(1.0f, scaledDone));
    host->StartRoutine(WaitReal(1.0f, realDone));
    // Set after both waits have begun but before a frame is stepped. A step of 0.1 now adds 0.01
    // scaled seconds, so one scaled second takes 100 frames, while the realtime wait still takes
    // 10.
    Time::SetTimeScale(0.1f);
    EXPECT_EQ(StepUntil(realDone, 0.1f), 10);
    EXPECT_FALSE(scaledDone);
    // The 10 frames already stepped counted towards the scaled wait too, so about 90 more are
    // needed to reach 100 in total.
    EXPECT_EQ(StepUntil(scaledDone, 0.1f) + 10, 100);
}

TEST_F(RoutineTest, ZeroWaitStillSuspendsOneFrame) {
    bool done = false;
    host->StartRoutine(WaitScaled(0, done));
    // The wait is over as soon as it begins, yet the body must not run on inside StartRoutine; a
    // loop around a zero wait would otherwise never give the frame back.
    EXPECT_FALSE(done);
    engine.Step(0.1f);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, WaitsOnNestedRoutineAndAsyncOperation) {
    auto op = std::make_shared<FakeOperation>();
    std::vector<std::string> log;
    host->StartRoutine([](std::vector<std::string>& l, std::shared_ptr<FakeOperation> o) -> Routine {
        l.push_back("outer start");
        // The inner routine starts within the outer one's co_await and runs to its own first wait,
        // so both start entries are logged before a single frame is stepped.
        co_await [](std::vector<std::string>& inner) -> Routine {
            inner.push_back("inner start");
            co_await WaitSeconds{0.3f};
            inner.push_back("inner end");
        }(l);
        l.push_back("after inner");
        co_await o;
        l.push_back("after operation");
    }(log, op));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    // Three steps of 0.1 cover the 0.3 second wait. The outer routine goes on in the same frame in
    // which the inner one ends, so both entries appear together.
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "after inner"}));
    // The operation is still unfinished, so this frame leaves the log at four entries.
    engine.Step(0.1f);
    EXPECT_EQ(log.size(), 4u);
    // The routine holds the same operation through its shared_ptr, so it finds the change on the
    // next step.
    op->finished = true;
    engine.Step(0.1f);
    EXPECT_EQ(log.back(), "after operation");
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    int a = 0, b = 0;
    // An endless routine that counts its own resumptions; the wait in the loop is what returns
    // control to the engine.
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    RoutineHandle ha = host->StartRoutine(counter(a));
    host->StartRoutine(counter(b));
    engine.Step(0.1f);
    // By now both counters stand at 2, one from the start and one from the first step. Stopping by
    // handle freezes a there, while b goes on to 3.
    host->StopRoutine(ha);
    engine.Step(0.1f);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    host->StopAllRoutines();
    engine.Step(0.1f);
    EXPECT_EQ(b, 3);
    // Counted after one more step, when the stopped routines are gone from the engine as well.
    EXPECT_EQ(engine.runningRoutineCount(), 0);
}

TEST_F(RoutineTest, RoutinesStartedAndStoppedFromARoutineKeepTheirHandles) {
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    int ticks = 0;
    bool resumedAfterStop = false;
    std::vector<RoutineHandle> spawned;
    // Passed to the routine by reference while still 0. The routine waits a frame before it reads
    // the handle, and by then the assignment from StartRoutine has happened.
    RoutineHandle spawner = 0;
    // Starts many routines while it runs itself, then stops itself mid-run.
    spawner = host->StartRoutine([](Host* h, std::vector<RoutineHandle>& out, int& n, const RoutineHandle& self,
                                    bool& resumed, auto makeCounter) -> Routine {
        co_await NextFrame{};
        // The 100 starts happen while this routine is itself being resumed, so the engine's set of
        // routines grows in the middle of its pass over them.
        for (int i = 0; i < 100; ++i) out.push_back(h->StartRoutine(makeCounter(n)));
        // Stopping itself does not cut the body short here: it runs on to the next co_await and is
        // not resumed from there, so the flag below stays false.
        h->StopRoutine(self);
        co_await NextFrame{};
        resumed = true;
    }(host, spawned, ticks, spawner, resumedAfterStop, counter));
    engine.Step(0.1f);
    ASSERT_EQ(spawned.size(), 100u);
    // The new routines ran once during their start and were not resumed again in the same frame,
    // or this would read 200.
    EXPECT_EQ(ticks, 100);
    EXPECT_FALSE(engine.IsRoutineRunning(spawner));
    engine.Step(0.1f);
    EXPECT_EQ(ticks, 200);
    // Stops the even indices, 50 of the 100, so the next step adds 50 to the 200 ticks.
    for (size_t i = 0; i < spawned.size(); i += 2) host->StopRoutine(spawned[i]);
    engine.Step(0.1f);  // the sweep drops the stopped ones; handles of the rest still find them
    EXPECT_EQ(ticks, 250);
    for (size_t i = 0; i < spawned.size(); ++i) EXPECT_EQ(engine.IsRoutineRunning(spawned[i]), i % 2 == 1) << i;
    EXPECT_EQ(engine.runningRoutineCount(), 50);
    // Index 1 is among the 50 survivors, so its handle must still lead to the right routine after
    // the others were removed. 49 are left to tick: 250 + 49 = 299.
    host->StopRoutine(spawned[1]);
    engine.Step(0.1f);
    EXPECT_EQ(ticks, 299);
    EXPECT_FALSE(resumedAfterStop);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    int other = 0;
    host->StartRoutine([]() -> Routine {
        // Waiting first makes the exception rise inside engine.Step rather than inside
        // StartRoutine. This routine was started first, so the counter is still to be resumed in
        // that frame when it throws.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }());
    host->StartRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    }(other));
    engine.Step(0.1f);
    engine.Step(0.1f);
    // One tick from the start and one from each of the two steps: the throw neither stopped the
    // pass nor the steps after it.
    EXPECT_EQ(other, 3);
    EXPECT_EQ(engine.runningRoutineCount(), 1);
}

TEST_F(RoutineTest, DelayedCallsFireOnceAndCancel) {
    int fired = 0, cancelled = 0, repeated = 0;
    host->Invoke("StopFPMAnimation", 1.5f, [&] { ++fired; });
    host->Invoke("Never", 0.5f, [&] { ++cancelled; });
    // The arguments after the name are the first delay and then the interval, so the calls fall
    // due at 1, 2 and 3 seconds and so on.
    host->InvokeRepeating("Tick", 1.0f, 1.0f, [&] { ++repeated; });
    EXPECT_TRUE(host->IsInvoking("Never"));
    // Cancelling goes by name, so the two other pending calls stay in place.
    host->CancelInvoke("Never");
    EXPECT_FALSE(host->IsInvoking("Never"));
    // 14 steps make 1.4 seconds, just short of the 1.5 second delay; the 15th step reaches it.
    for (int i = 0; i < 14; ++i) engine.Step(0.1f);
    EXPECT_EQ(fired, 0);
    engine.Step(0.1f);
    EXPECT_EQ(fired, 1);
    for (int i = 0; i < 20; ++i) engine.Step(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
    // 35 steps make 3.5 seconds, which takes in the calls at 1, 2 and 3 seconds but not the one at
    // 4.
    EXPECT_EQ(repeated, 3);
}

namespace {
// Waits `seconds`, then records its name: a track's play routine with its completion callback.
Routine PlayOnTrack(std::string name, float seconds, std::vector<std::string>& done) {
    // The name is a by-value parameter because the frame lives on after the caller's string is
    // gone.
    co_await WaitSeconds{seconds};
    done.push_back(name);
}
// Starts another routine under its own key before its first wait, which replaces it.
Routine Restarts(Behaviour* owner, std::vector<std::string>& done) {
    // Runs while the outer StartRoutine call for the same key is still in progress. The outer body
    // goes on to its own co_await but is not resumed, so its last line is not reached.
    owner->StartRoutine("track 0", PlayOnTrack("replacement", 0.1f, done));
    co_await NextFrame{};
    done.push_back("restarted one resumed");
}
}  // namespace

TEST_F(RoutineTest, KeyedRoutineReplacesTheOneUnderTheSameKeyOnly) {
    std::vector<std::string> done;
    RoutineHandle first = host->StartRoutine("track 0", PlayOnTrack("idle", 0.5f, done));
    host->StartRoutine("track 1", PlayOnTrack("face", 0.3f, done));
    EXPECT_EQ(host->RoutineUnder("track 0"), first);
    // Starting under a key in use stops the old routine at once, without waiting for a step.
    RoutineHandle second = host->StartRoutine("track 0", PlayOnTrack("jump", 0.2f, done));
    EXPECT_FALSE(engine.IsRoutineRunning(first));
    EXPECT_EQ(host->RoutineUnder("track 0"), second);

    // Another owner's key of the same name is its own.
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    other->StartRoutine("track 0", PlayOnTrack("other idle", 0.1f, done));

    // Ten steps make a full second, long enough for the replaced 0.5 second routine too, so its
    // absence from the list shows that it was really stopped.
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_EQ(done, (std::vector<std::string>{"other idle", "jump", "face"}));
    // A routine that ends by itself frees its key; a handle of 0 means that nothing runs under it.
    EXPECT_EQ(host->RoutineUnder("track 0"), 0);

    host->StartRoutine("track 2", PlayOnTrack("stopped", 0.1f, done));
    host->StopRoutine("track 2");
    host->StartRoutine("track 0", Restarts(host, done));
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    EXPECT_EQ(done.back(), "replacement");
    EXPECT_EQ(std::count(done.begin(), done.end(), "restarted one resumed"), 0);
    EXPECT_EQ(std::count(done.begin(), done.end(), "stopped"), 0);
}

namespace {
// Works with any wait type, so one body can compare how the different waits behave.
template <class Wait>
Routine LogAfter(Wait wait, std::string name, std::vector<std::string>& log) {
    // Moving hands the captures of a predicate over to the wait instead of leaving a second copy
    // in the coroutine frame. The use counts checked in the predicate test depend on this.
    co_await std::move(wait);
    log.push_back(name);
}

Routine LogAfterTwoFrames(std::string name, std::vector<std::string>& log) {
    // Two waits make this routine due in the second frame, together with waits of 0.15 seconds
    // when the step is 0.1.
    co_await NextFrame{};
    co_await NextFrame{};
    log.push_back(name);
}

// Logs its frame hooks; its first Update runs `onFirstUpdate`.
class Stages : public Behaviour {
public:
    // Must be set before the first frame is stepped, as the hooks use it without a check.
    std::vector<std::string>* log = nullptr;
    std::function<void()> onFirstUpdate;
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override {
        log->push_back("Update");
        // The hook is emptied before it is called, so it runs once and could set a new one while
        // running.
        if (auto call = std::exchange(onFirstUpdate, nullptr)) call();
    }
    void LateUpdate() override { log->push_back("LateUpdate"); }
};
}  // namespace

TEST_F(RoutineTest, EachWaitResumesInItsPlaceInTheFrame) {
    std::vector<std::string> log;
    auto* stages = GameObject::Create("stages")->AddComponent<Stages>();
    stages->log = &log;
    // Gets the object's first frame out of the way, so the lists below hold entries from ordinary
    // frames only.
    engine.Step(0.02f);
    log.clear();

    // These three are started in a different order from the one expected below, so the log shows
    // that the kind of wait decides the place in the frame, not the start order.
    host->StartRoutine(LogAfter(EndOfFrame{}, "end of frame", log));
    host->StartRoutine(LogAfter(NextFrame{}, "next frame", log));
    host->StartRoutine(LogAfter(NextFixedStep{}, "after fixed step", log));
    // Started in this frame's Update, it waits for the next frame's routines.
    stages->onFirstUpdate = [&] { host->StartRoutine(LogAfter(NextFrame{}, "started in Update", log)); };
    engine.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "after fixed step", "Update", "next frame", "LateUpdate",
                                             "end of frame"}));
    log.clear();
    // The waits of the last frame are used up, so just the routine started in Update is left, and
    // it resumes after this frame's Update.
    engine.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "Update", "started in Update", "LateUpdate"}));
}

TEST_F(RoutineTest, RoutinesDueInOneFrameResumeInTheOrderTheyStarted) {
    std::vector<std::string> log;
    bool open = false;
    // With steps of 0.1, a wait of 0.15 seconds is unmet after the first frame and met after the
    // second, when the frame-counting and predicate waits fall due too.
    host->StartRoutine(LogAfter(WaitSeconds{0.15f}, "seconds", log));
    host->StartRoutine(LogAfter(WaitWhile{[&] { return !open; }}, "while", log));
    host->StartRoutine(LogAfterTwoFrames("frames", log));
    host->StartRoutine(LogAfter(WaitRealtime{0.15f}, "realtime", log));
    host->StartRoutine(LogAfter(WaitUntil{[&] { return open; }}, "until", log));
    engine.Step(0.1f);
    EXPECT_TRUE(log.empty());
    // Opens both predicates between the frames, so all five routines become due in the same step
    // and only their start order can decide the log.
    open = true;
    engine.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"seconds", "while", "frames", "realtime", "until"}));
}

TEST_F(RoutineTest, APredicateLetsGoOfWhatItCapturedWhenItsWaitEndsOrStops) {
    std::vector<std::string> log;
    auto token = std::make_shared<int>(0);
    // Watches the token without keeping it alive, so its use count shows how many predicates still
    // hold it.
    std::weak_ptr<int> watch = token;
    bool open = false;
    RoutineHandle stopped = host->StartRoutine(LogAfter(WaitUntil{[token] { return false; }}, "never", log));
    host->StartRoutine(LogAfter(WaitUntil{[token, &open] { return open; }}, "opened", log));
    Host* doomed = GameObject::Create("doomed")->AddComponent<Host>();
    doomed->StartRoutine(LogAfter(WaitWhile{[token] { return true; }}, "doomed", log));
    token.reset();
    engine.Step(0.1f);
    // The test's own reference is gone, which leaves one for each of the three waiting predicates.
    EXPECT_EQ(watch.use_count(), 3);
    host->StopRoutine(stopped);
    // Falls at once, with no step in between: stopping a routine destroys its predicate right
    // away, and so does destroying its owner below.
    EXPECT_EQ(watch.use_count(), 2);
    DestroyImmediate(doomed->gameObject());
    EXPECT_EQ(watch.use_count(), 1);
    open = true;
    engine.Step(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"opened"});
    // The last holder let go when its wait ended normally.
    EXPECT_TRUE(watch.expired());
}

TEST_F(RoutineTest, APredicateMayStartRoutinesThatWaitOnPredicates) {
    int resumed = 0;
    auto count = [](int& n) -> Routine {
        co_await WaitUntil{[] { return true; }};
        ++n;
    };
    std::vector<std::string> log;
    host->StartRoutine(LogAfter(WaitUntil{[&] {
                                    // Starts 100 predicate waits while the engine is in the middle
                                    // of asking this predicate, so its list of waits grows under
                                    // it.
                                    for (int i = 0; i < 100; ++i) host->StartRoutine(count(resumed));
                                    // True on the first call, as nothing has resumed yet. The wait
                                    // then ends and the predicate is not asked again; a second
                                    // call would start 100 more.
                                    return resumed == 0;
                                }},
                                "spawner", log));
    engine.Step(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"spawner"});
    // A predicate that is true from the outset still waits for a later frame, so none of the new
    // routines got past its wait in the frame that started it.
    EXPECT_EQ(resumed, 0);
    engine.Step(0.1f);
    EXPECT_EQ(resumed, 100);
    EXPECT_EQ(engine.runningRoutineCount(), 0);
}

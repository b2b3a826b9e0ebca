/*
 * Checks that a guarded call turns an exception into a log entry and a false result, first
 * directly and then through the engine's delayed calls. The context may be a string or a callable
 * that makes one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GuardedCall.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

using namespace engine;

TEST(GuardedCall, LogsWhatWasThrownWithTheContextAndGoesOn) {
    testsupport::LogCapture log;
    int contextsMade = 0;
    auto context = [&] {
        ++contextsMade;
        return std::string("Tween 3 onComplete");
    };

    EXPECT_TRUE(GuardedCall(context, [] {}));
    EXPECT_EQ(contextsMade, 0) << "no text is made when nothing is thrown";
    EXPECT_TRUE(log.entries().empty());

    EXPECT_FALSE(GuardedCall(context, [] { throw std::runtime_error("boom"); }));
    // An int carries no what() text, hence the "unknown exception" entry. The context is a plain
    // string here, so contextsMade stays at 1.
    EXPECT_FALSE(GuardedCall(std::string("Listener"), [] { throw 42; }));
    EXPECT_EQ(contextsMade, 1);
    EXPECT_TRUE(log.Has("Tween 3 onComplete: boom")) << log.Dump();
    EXPECT_TRUE(log.Has("Listener: unknown exception")) << log.Dump();
}

using GuardedCallEngineTest = testsupport::EngineTest;

TEST_F(GuardedCallEngineTest, ADelayedCallThrowingAnythingIsLoggedAndTheOthersStillRun) {
    int ran = 0;
    // Both calls have the same delay and this one is added first, so an escaping exception could
    // keep the second from running.
    engine->AddDelayedCall(nullptr, "Throws", 0.05f, 0, false, [] { throw 7; });
    engine->AddDelayedCall(nullptr, "Counts", 0.05f, 0, false, [&] { ++ran; });
    StepFrames(10);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Has("Delayed call 'Throws': unknown exception")) << log.Dump();
}

/*
 * Checks that a HIGH trace becomes one ordinary log entry holding the priority, the sender and the
 * message, while a LOW one leaves no entry. The sender is given either as a type, whose name is
 * worked out, or as a ready string.
 */
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "foundation/common/TraceLogging.h"

namespace {

class GrownAnimal {};

namespace creatures {
template <class T>
class Machine {};
}  // namespace creatures

class TraceLoggingTest : public ::testing::Test {
protected:
    TraceLoggingTest() { platform::Log::SetEchoToStderr(false); }
    ~TraceLoggingTest() override { platform::Log::SetEchoToStderr(true); }
    testsupport::LogCapture log;
};

TEST_F(TraceLoggingTest, HighWritesOneLineWithTheSenderClass) {
    TraceLogging::Log<GrownAnimal>(TraceLogging::LogPrio::HIGH, "m");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, "TRACE{HIGH} - GrownAnimal: m");
    EXPECT_EQ(log.entries()[0].type, platform::LogType::Log);
}

TEST_F(TraceLoggingTest, LowWritesNothing) {
    TraceLogging::Log<GrownAnimal>(TraceLogging::LogPrio::LOW, "m");
    TraceLogging::Log(TraceLogging::LogPrio::LOW, "GrownAnimal", "m");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(TraceLoggingTest, SenderNameIsTheUnqualifiedClassName) {
    EXPECT_EQ(TraceLogging::TypeName<GrownAnimal>(), "GrownAnimal");
    // Only the outer qualifiers are removed; the template argument keeps its namespace.
    EXPECT_EQ(TraceLogging::TypeName<creatures::Machine<GrownAnimal>>(), "Machine<{anonymous}::GrownAnimal>");
    TraceLogging::Log(TraceLogging::LogPrio::HIGH, "MilkMachine", "started {0}");
    // The "{0}" comes out unchanged: the message is not treated as a format string.
    EXPECT_TRUE(log.Has("TRACE{HIGH} - MilkMachine: started {0}"));
}

}  // namespace

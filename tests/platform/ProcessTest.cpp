#include <gtest/gtest.h>

#include "platform/Process.h"

TEST(Process, RunsProgramsWithoutAShellAndReportsTheirExit) {
    auto ok = platform::Process::RunAndWait({"true"});
    ASSERT_TRUE(ok) << ok.errorText();
    EXPECT_EQ(ok.value(), 0);
    auto failed = platform::Process::RunAndWait({"false"});
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed.value(), 1);
    // A shell would read the semicolon; the program gets it as part of its one argument.
    auto literal = platform::Process::RunAndWait({"test", "a;exit 3", "=", "a;exit 3"});
    ASSERT_TRUE(literal);
    EXPECT_EQ(literal.value(), 0);
    EXPECT_FALSE(platform::Process::RunAndWait({"no-such-program-fluffins"}));
    EXPECT_FALSE(platform::Process::RunAndWait({}));
}

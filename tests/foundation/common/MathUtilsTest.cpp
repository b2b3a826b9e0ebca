/*
 * Pins down how text becomes a number whatever the device's culture. A lone comma or point is the
 * decimal mark, and where both occur the last one is. Text that cannot be read gives the caller's
 * default and one log entry, so the tests compare the returned value and the captured log
 * together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/LogCapture.h"
#include "engine/format/Culture.h"
#include "foundation/common/MathUtils.h"

using engine::Culture;
using Plumora::MathUtils;

namespace {

class MathUtilsTest : public ::testing::Test {
protected:
    // The current culture and the stderr echo are process-wide, so the constructor and destructor
    // both set them; a culture left behind would change what a later test reads.
    MathUtilsTest() {
        Culture::ResetCurrent();
        platform::Log::SetEchoToStderr(false);
    }
    ~MathUtilsTest() override {
        Culture::ResetCurrent();
        platform::Log::SetEchoToStderr(true);
    }
    testsupport::LogCapture log;
};

TEST_F(MathUtilsTest, OneMarkReadsTheSameOnEveryDevice) {
    struct Case {
        const char* text;
        double expected;
    };
    // "1,234" is 1.234 even under en-US, where the comma groups thousands. "1e400" is too large
    // for a double and gives infinity, not the default.
    const Case cases[] = {{"2,5", 2.5},     {"2.5", 2.5},     {" -1,5e2 ", -150.0}, {"(5)", -5.0},
                          {"1,234", 1.234}, {"7", 7.0},       {"+0,25", 0.25},      {"1e400", INFINITY}};
    for (const char* culture : {"", "de-DE", "en-US", "ru-RU"}) {
        Culture::SetCurrent(*Culture::Find(culture));
        for (const Case& c : cases) EXPECT_EQ(MathUtils::ParseDouble(c.text, -99), c.expected) << c.text << " " << culture;
    }
    EXPECT_TRUE(log.entries().empty()) << log.Dump();
}

TEST_F(MathUtilsTest, UnreadableTextGivesTheDefaultWithTheReason) {
    EXPECT_EQ(MathUtils::ParseDouble("abc", 7), 7);
    EXPECT_EQ(MathUtils::ParseDouble("1.2.3", 7), 7);
    EXPECT_EQ(MathUtils::ParseDouble("", 7), 7);
    EXPECT_EQ(log.Count("ParseDouble parse failed with error: The input string 'abc' was not in a correct format."), 1);
    // Three failed parses give three entries, so empty text is reported as well.
    EXPECT_EQ(log.entries().size(), 3u);
}

TEST_F(MathUtilsTest, WithBothMarksTheLastOneIsTheDecimalMark) {
    struct Case { const char* text; double expected; };
    for (const char* culture : {"en-US", "de-DE"}) {
        Culture::SetCurrent(*Culture::Find(culture));
        // In "1.234,5" the comma comes last, so the point only groups digits and the value is
        // 1234.5 under either culture.
        for (Case c : {Case{"1,234.5", 1234.5}, Case{"1.234,5", 1234.5}, Case{"2.345.678,75", 2345678.75},
                       Case{"1,000,000.25", 1000000.25}, Case{"-1.234,5", -1234.5}})
            EXPECT_EQ(MathUtils::ParseDouble(c.text, 0), c.expected) << c.text << " on " << culture;
    }
    EXPECT_TRUE(log.entries().empty()) << log.Dump();
    // Marks in the wrong places still fail, with the reason logged once.
    EXPECT_EQ(MathUtils::ParseDouble("1.2,3.4", -1), -1);
    EXPECT_EQ(log.CountContaining("ParseDouble parse failed with error: "), 1) << log.Dump();
}

TEST_F(MathUtilsTest, ParseFloatRefusesNaN) {
    EXPECT_EQ(MathUtils::ParseFloat("2,5", 0), 2.5f);
    EXPECT_EQ(MathUtils::ParseFloat("NaN", 3), 3.0f);
    EXPECT_TRUE(std::isnan(MathUtils::ParseDouble("NaN", 3)));
    // 1e39 is beyond the largest float, about 3.4e38. It becomes infinity, while NaN is replaced
    // by the default.
    EXPECT_EQ(MathUtils::ParseFloat("1e39", 0), INFINITY);
    EXPECT_EQ(MathUtils::ParseFloat("x", 1), 1.0f);
    EXPECT_EQ(log.Count("ParseFloat parse failed with error: The input string 'x' was not in a correct format."), 1);
    EXPECT_EQ(MathUtils::ParseFloat("1.234,5", 0), 1234.5f);
}

}  // namespace

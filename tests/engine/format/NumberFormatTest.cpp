/*
 * Checks how numbers become text and how text becomes numbers, with the separators, signs and
 * symbols of a culture. Two tables drive the bulk of it: one maps a double, a pattern and a
 * culture to exact output, the other maps text, culture and style flags to a value or a refusal.
 * Smaller tests cover what a table of doubles cannot show, such as exact 64-bit digits,
 * single-precision digits, padding, the fmt bridge and the split between malformed and overflowing
 * text. The calls are static and need no fixture. The one piece of shared state is the current
 * culture, which a single test changes and puts back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/format/FormatError.h"
#include "engine/format/NumberFormat.h"

using engine::Culture;
using engine::NumberFormat;
using engine::NumberStyles;

namespace {

// The lookup result is dereferenced unchecked, so a name used in the tables must be one that
// Culture::Find knows.
const Culture& C(const char* name) { return *Culture::Find(name); }

// The output is compared byte for byte, so a narrow space, a no-break space or the infinity sign
// has to be spelled out as the exact character.
struct FormatCase {
    double value;
    const char* format;
    const char* culture;
    const char* expected;
};

TEST(NumberFormat, FormatsTheGamesPatterns) {
    // Up to three sections split by semicolons serve positive, negative and zero values. The
    // choice for zero falls after rounding: 0.001 under "0.0" rounds to 0.0 and so prints "zero".
    // A trailing comma divides by 1000, so "0,," turns 1234567 into 1.234567 and then "1". A
    // percent sign multiplies by 100 unless it is escaped, which is why 0.256 gives "26%" but 7.5
    // with "\\%" stays 7.5. "R" keeps plain digits for 0.0001 and changes to an exponent at
    // 0.00001 and at 1e15.
    const FormatCase cases[] = {
        {0.5, ".##", "", ".5"},
        {1.5, ".##", "", "1.5"},
        {0.456, ".##", "", ".46"},
        {2.0, "0.##", "", "2"},
        {2.4, "0.##", "", "2.4"},
        {2.456, "0.##", "", "2.46"},
        {0.5, "0.##", "de-DE", "0,5"},
        {3.14159, "0.0", "", "3.1"},
        {-3.16, "0.0", "", "-3.2"},
        {-0.04, "0.0", "", "0.0"},  // no "-0.0"
        {2.675, "0.00", "", "2.68"},  // 15 significant digits first, then half away from zero
        {0.125, "0.00", "", "0.13"},
        {-12.5, "0.000", "", "-12.500"},
        {1.0005, "0.000", "", "1.001"},
        {12.0, "0.000", "de-DE", "12,000"},
        {1234567.891, "#,##0.00", "", "1,234,567.89"},
        {1234567.891, "#,##0.00", "de-DE", "1.234.567,89"},
        {1234567.891, "#,##0.00", "fr-FR", "1\u202f234\u202f567,89"},
        {1234567.0, "0,,", "", "1"},
        {5.0, "00", "", "05"},
        {123.0, "0", "", "123"},
        {0.256, "0%", "", "26%"},
        {-5.0, "0;(0)", "", "(5)"},
        {0.0, "0;-0;'zero'", "", "zero"},
        {0.001, "0.0;-0.0;'zero'", "", "zero"},
        {7.5, "'x'0.0\\%", "", "x7.5%"},
        {1.005, "F2", "", "1.01"},
        {2.0, "F0", "", "2"},
        {2.5, "F0", "", "3"},
        {1234.5, "N0", "", "1,235"},
        {1234.5, "N1", "de-DE", "1.234,5"},
        {-1234.5, "N2", "en-US", "-1,234.50"},
        {0.256, "P0", "en-US", "26%"},
        {0.256, "P0", "", "26 %"},
        {0.256, "P0", "de-DE", "26\u00a0%"},
        {-0.5, "P0", "en-US", "-50%"},
        {0.12345, "P1", "en-US", "12.3%"},
        {1234.5678, "E2", "", "1.23E+003"},
        {0.1, "R", "", "0.1"},
        {1.0 / 3.0, "R", "", "0.3333333333333333"},
        {0.1 + 0.2, "R", "", "0.30000000000000004"},
        {0.1 + 0.2, "R50", "", "0.30000000000000004"},
        {-2.5, "R", "de-DE", "-2,5"},
        {123456789012345.0, "R", "", "123456789012345"},
        {1e15, "R", "", "1E+15"},
        {0.0001, "R", "", "0.0001"},
        {0.00001, "R", "", "1E-05"},
        {0.1 + 0.2, "G15", "", "0.3"},
        {1.0 / 3.0, "G15", "", "0.333333333333333"},
        {123456789.123456789, "G15", "", "123456789.123457"},
        {1e20, "G15", "", "1E+20"},
        {2.5, "G15", "de-DE", "2,5"},
        {0.0, "G15", "", "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0.0", "", "NaN"},
        {std::numeric_limits<double>::infinity(), "R", "", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "0.0", "en-US", "-\u221e"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed inputs tell which row
    // failed, since the rows share one source line.
    for (const FormatCase& c : cases)
        EXPECT_EQ(NumberFormat::Format(c.value, c.format, C(c.culture)), c.expected)
            << c.value << " with \"" << c.format << "\" in \"" << c.culture << "\"";
}

TEST(NumberFormat, FormatsWholeNumbersExactly) {
    EXPECT_EQ(NumberFormat::Format(7, "D2"), "07");
    // The precision of "D" counts digits only, so the minus sign comes on top of the three.
    EXPECT_EQ(NumberFormat::Format(-7, "D3"), "-007");
    EXPECT_EQ(NumberFormat::Format(123, "D2"), "123");
    // This is 2^53 + 1, which a double cannot hold; a detour through double would end in 2 instead
    // of 3.
    EXPECT_EQ(NumberFormat::Format(9007199254740993LL, "R"), "9007199254740993");
    EXPECT_EQ(NumberFormat::Format(1234567, "N0", C("de-DE")), "1.234.567");
    EXPECT_EQ(NumberFormat::Format(42, "0.00", C("de-DE")), "42,00");
    // The smallest long long has no positive counterpart, so its digits cannot be had by negating
    // it in the same type.
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<long long>::min(), "D"), "-9223372036854775808");
}

TEST(NumberFormat, FloatsUseSinglePrecisionDigits) {
    EXPECT_EQ(NumberFormat::Format(0.1f, "R"), "0.1");
    // Widened to double, 0.1f is about 0.10000000149 and would print 0.100000001 here. The zeros
    // prove that the digits are taken at float precision before the pattern pads them.
    EXPECT_EQ(NumberFormat::Format(0.1f, "0.000000000"), "0.100000000");
    EXPECT_EQ(NumberFormat::Format(2.5f, "0.0", C("de-DE")), "2,5");
}

TEST(NumberFormat, UnknownStandardFormatsThrow) {
    EXPECT_THROW(NumberFormat::Format(2.5, "Q"), engine::FormatError);
    // "D2" pads the whole number 7 to "07" above, but the same format is refused for a double.
    EXPECT_THROW(NumberFormat::Format(2.5, "D2"), engine::FormatError);
}

TEST(NumberFormat, HelpersMatchTheirStandardFormats) {
    EXPECT_EQ(NumberFormat::RoundTrip(2.5), "2.5");
    EXPECT_EQ(NumberFormat::General(1.0 / 3.0, C("de-DE")), "0,333333333333333");
    // 99.9 rounds up to a full 100, and en-US puts no space before the sign.
    EXPECT_EQ(NumberFormat::WholePercent(0.999, C("en-US")), "100%");
    // General without a culture argument reads this process-wide setting. It has to be reset
    // before the test ends, or later calls of that kind would print a comma; the check in between
    // is an EXPECT, so a mismatch does not skip the reset.
    Culture::SetCurrent(C("de-DE"));
    EXPECT_EQ(NumberFormat::General(0.25), "0,25");
    Culture::ResetCurrent();
    EXPECT_EQ(NumberFormat::General(0.25), "0.25");
}

TEST(NumberFormat, AlignsByCharacters) {
    // A negative width pads on the right and a positive one on the left. The width is a minimum:
    // longer text comes back whole.
    EXPECT_EQ(NumberFormat::Align("7", -3), "7  ");
    EXPECT_EQ(NumberFormat::Align("7", 3), "  7");
    EXPECT_EQ(NumberFormat::Align("1234", -3), "1234");
    // The accented letter takes two bytes in UTF-8, so counting bytes would add no space at all.
    EXPECT_EQ(NumberFormat::Align("\u00e9", -2), "\u00e9 ");
    EXPECT_EQ(NumberFormat::Align("x", 0), "x");
}

TEST(NumberFormat, FmtTakesNumericSpecs) {
    // The part after the colon is read as a pattern of this formatter, not as fmt's own grammar.
    EXPECT_EQ(fmt::format("{0:0.00} / {1:D2}", engine::Numeric(2.5), engine::Numeric(3)), "2.50 / 03");
    // The culture travels inside the argument. 2.25 is an exact tie and rounds away from zero to
    // 2,3.
    EXPECT_EQ(fmt::format("{0:0.0}", engine::Numeric(2.25, C("de-DE"))), "2,3");
    EXPECT_EQ(fmt::format("{0}", engine::Numeric(0.5)), "0.5");
}

// An empty expected value means that the text must be refused. Too large a number is not a
// refusal: it parses to infinity.
struct ParseCase {
    const char* text;
    const char* culture;
    NumberStyles styles;
    std::optional<double> expected;
};

TEST(NumberFormat, ParsesDoublesByCulture) {
    constexpr NumberStyles kFloat = NumberStyles::Float | NumberStyles::AllowThousands;
    constexpr NumberStyles kAny = NumberStyles::Any;
    const double inf = std::numeric_limits<double>::infinity();
    // The same text can be valid or not by culture: in "1.234,5" German reads the point as a group
    // mark and gets 1234.5, while elsewhere the comma follows the decimal point and the text
    // fails. French takes a plain space as well as its narrow one. A zero mantissa stays 0 however
    // large the exponent. Parentheses and a trailing minus need the wider kAny flags.
    const ParseCase cases[] = {
        {"2.5", "", kFloat, 2.5},
        {"  -2.5e3 ", "", kFloat, -2500.0},
        {"1,234.5", "", kFloat, 1234.5},
        {"1,2,3", "", kFloat, 123.0},  // groups are not counted, as the platform reads them
        {"1.234,5", "de-DE", kFloat, 1234.5},
        {"1.234,5", "", kFloat, std::nullopt},
        {"1,234.5", "de-DE", kFloat, std::nullopt},
        {"1 234,5", "fr-FR", kFloat, 1234.5},
        {"1\u202f234,5", "fr-FR", kFloat, 1234.5},
        {"1\u00a0234,5", "ru-RU", kFloat, 1234.5},
        {".5", "", kFloat, 0.5},
        {"5.", "", kFloat, 5.0},
        {"+7", "", kFloat, 7.0},
        {",5", "", kFloat, std::nullopt},
        {"", "", kFloat, std::nullopt},
        {"   ", "", kFloat, std::nullopt},
        {"abc", "", kFloat, std::nullopt},
        {"1e", "", kFloat, std::nullopt},
        {"1.2.3", "", kFloat, std::nullopt},
        {"- 5", "", kFloat, std::nullopt},
        {"1e400", "", kFloat, inf},
        {"-1e400", "", kFloat, -inf},
        {"1e-400", "", kFloat, 0.0},
        {"0.000e99999999", "", kFloat, 0.0},
        {"-Infinity", "", kFloat, -inf},
        {"\u221e", "de-DE", kFloat, inf},
        {"(5)", "", kAny, -5.0},
        {"5-", "", kAny, -5.0},
        {"(5)", "", kFloat, std::nullopt},
        {"1,000", "", NumberStyles::Float, std::nullopt},
    };
    for (const ParseCase& c : cases) {
        std::optional<double> got = NumberFormat::TryParseDouble(c.text, C(c.culture), c.styles);
        // This must be an ASSERT: past it, a parsed result guarantees that c.expected holds a
        // value to dereference.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << "\" in \"" << c.culture << '"';
        if (got) {
            EXPECT_EQ(*got, *c.expected) << '"' << c.text << "\" in \"" << c.culture << '"';
        }
    }
    // NaN differs from itself, so the table's equality check could not cover it.
    EXPECT_TRUE(std::isnan(*NumberFormat::TryParseDouble("nan", Culture::Invariant())));
    // -0 equals 0 in a comparison; only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(*NumberFormat::TryParseDouble("-0", Culture::Invariant())));
}

TEST(NumberFormat, ParseFailureNamesTheText) {
    std::string error;
    EXPECT_FALSE(NumberFormat::TryParseDouble("abc", Culture::Invariant(), NumberStyles::Float, &error));
    EXPECT_EQ(error, "The input string 'abc' was not in a correct format.");
    try {
        // Float alone does not allow group marks, so the comma cannot be skipped and read as 25.
        NumberFormat::ParseDouble("2,5", Culture::Invariant(), NumberStyles::Float);
        // Without this, a call that returns normally would let the test pass.
        FAIL() << "no exception";
    } catch (const engine::FormatError& e) {
        EXPECT_STREQ(e.what(), "The input string '2,5' was not in a correct format.");
    }
    EXPECT_EQ(NumberFormat::TryParseFloat("3.25", Culture::Invariant()), 3.25f);
}

TEST(NumberFormat, StrictWholeNumbers) {
    EXPECT_EQ(NumberFormat::ParseInt32("42"), 42);
    EXPECT_EQ(NumberFormat::ParseInt32(" -7 "), -7);
    EXPECT_EQ(NumberFormat::ParseInt32("+3"), 3);
    EXPECT_EQ(NumberFormat::ParseInt32("007"), 7);
    EXPECT_EQ(NumberFormat::ParseInt32("2147483647"), 2147483647);
    // The negative limit is one larger in magnitude than the positive one, so the range check has
    // to take the sign into account.
    EXPECT_EQ(NumberFormat::ParseInt32("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(NumberFormat::ParseInt64("-9223372036854775808"), std::numeric_limits<long long>::min());
    for (const char* bad : {"", " ", "4.5", "12a", "1,000", "--1", "0x10", "1 2"})
        EXPECT_THROW(NumberFormat::ParseInt32(bad), engine::FormatError) << '"' << bad << '"';
    // Well-formed digits that do not fit raise a different error from malformed text, so callers
    // can tell the two apart.
    EXPECT_THROW(NumberFormat::ParseInt32("2147483648"), engine::OverflowError);
    EXPECT_THROW(NumberFormat::ParseInt32("-2147483649"), engine::OverflowError);
    EXPECT_THROW(NumberFormat::ParseInt64("99999999999999999999"), engine::OverflowError);
    try {
        NumberFormat::ParseInt32("12a");
        FAIL() << "no exception";
    } catch (const engine::FormatError& e) {
        EXPECT_STREQ(e.what(), "The input string '12a' was not in a correct format.");
    }
    // The flags allow group marks but no decimal point. Here the point is a decimal one, so the
    // text fails although its value is whole; in German it is a group mark and gives 1000.
    EXPECT_EQ(NumberFormat::TryParseInt32("1.000", Culture::Invariant(),
                                          NumberStyles::Integer | NumberStyles::AllowThousands),
              std::nullopt);
    EXPECT_EQ(NumberFormat::TryParseInt32("1.000", *Culture::Find("de-DE"),
                                          NumberStyles::Integer | NumberStyles::AllowThousands),
              1000);
}

}  // namespace

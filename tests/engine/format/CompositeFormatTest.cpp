/*
 * Checks CompositeFormat through its two entry points. A table of culture, format text and
 * arguments goes through FormatList, which takes the arguments as a vector, and the result must
 * match to the character. The second test uses the variadic Format with format text that must be
 * refused, and expects FormatError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/format/CompositeFormat.h"
#include "engine/format/FormatError.h"

using namespace engine;

namespace {

// The name must be one Find knows: it returns null for others, and the result is dereferenced
// unchecked.
const Culture& C(const char* name) { return *Culture::Find(name); }

TEST(CompositeFormat, FormatsItemsByCultureWidthAndNumberFormat) {
    struct Case {
        const Culture& culture;
        // An item is {index,width:format}, where width and format may be left out. Doubled braces
        // give one brace, so "{{{0}}}" with 5 reads as "{", the item, "}".
        std::string format;
        // A default-made FormatArg prints as nothing, which is why "{0} {1}" ends in a space.
        std::vector<FormatArg> args;
        std::string expected;
    };
    const Culture& invariant = Culture::Invariant();
    const Culture& german = C("de-DE");  // "," decimal mark, "." groups
    const Culture& us = C("en-US");      // "." decimal mark, "," groups
    // Halves round away from zero: 2.25 is exact in binary, so half-to-even would give 2.2, not
    // 2.3. A positive width pads on the left, a negative one on the right, and longer text is not
    // cut: 1.50 in width -5 gains one space. D2 counts digits without the sign, so -7 gives -07.
    const std::vector<Case> cases = {
        {invariant, "{0} and {1}", {"cats", 3}, "cats and 3"},
        {invariant, "{1}{0}{1}", {"a", "b"}, "bab"},
        {invariant, "{0:0.0}", {2.25}, "2.3"},
        {german, "{0:0.0}", {2.25}, "2,3"},
        {invariant, "[{0,-3}]", {7}, "[7  ]"},
        {invariant, "[{0,5}]", {"ab"}, "[   ab]"},
        {invariant, "[{0,-5:0.00}]", {1.5}, "[1.50 ]"},
        {invariant, "[{0 , 4}]", {1}, "[   1]"},
        {invariant, "[{0,2}]", {"wider"}, "[wider]"},
        {invariant, "{0:0.##}", {0.5}, "0.5"},
        {invariant, "{0:0.##}", {2.0}, "2"},
        {invariant, "{0:.##}", {0.5}, ".5"},
        {german, "{0:.##}", {0.5}, ",5"},
        {invariant, "{0:0.00}", {3.14159}, "3.14"},
        {invariant, "{0:0.000}", {1.0f}, "1.000"},
        {invariant, "{0:D2}", {7}, "07"},
        {invariant, "{0:D2}", {-7}, "-07"},
        {us, "{0:N0}", {1234567}, "1,234,567"},
        {german, "{0:N0}", {1234567.4}, "1.234.567"},
        {us, "{0:P0}", {0.256}, "26%"},
        {invariant, "{0:P0}", {0.256}, "26 %"},
        {german, "{0:F1}", {2.25}, "2,3"},
        {invariant, "{0:R}", {0.1}, "0.1"},
        {german, "{0:R}", {1.5}, "1,5"},
        {invariant, "{0}", {0.1 + 0.2}, "0.30000000000000004"},
        {german, "{0}", {2.5f}, "2,5"},
        {invariant, "{0} {1}", {true, FormatArg()}, "True "},
        {invariant, "{0:0.00}", {"text ignores formats"}, "text ignores formats"},
        {invariant, "{{{0}}}", {5}, "{5}"},
        {invariant, "}}{{", {}, "}{"},
        {invariant, "{0} é{1,3}", {"ü", "ß"}, "ü é  ß"},  // widths count characters, not bytes
        {invariant, "{0}", {std::int64_t{-9000000000}}, "-9000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompositeFormat::FormatList(c.culture, c.format, c.args), c.expected) << c.format;
}

TEST(CompositeFormat, MalformedItemsAndMissingArgumentsAreFormatErrors) {
    const std::vector<std::string> bad = {"{",    "}",      "{0",   "{a}",     "{-1}",   "{0,}",   "{0,x}",
                                          "{0:{}", "{1}",   "x}y",  "{0,-}",   "{ 0}",   "{0:Q}",  "{0,1000000}",
                                          "{99999999999}"};
    // Each string gets the single argument 1.5, so "{1}" is well formed but has no argument to
    // take.
    for (const std::string& format : bad)
        EXPECT_THROW(CompositeFormat::Format(Culture::Invariant(), format, 1.5), FormatError) << format;
    // D accepts the integer 7 in the table above but not a fractional value.
    EXPECT_THROW(CompositeFormat::Format(Culture::Invariant(), "{0:D2}", 1.5), FormatError);
    EXPECT_THROW(CompositeFormat::Format(Culture::Invariant(), "{0}"), FormatError);
    EXPECT_EQ(CompositeFormat::Format(Culture::Invariant(), "{0} of {1}", 2, 5), "2 of 5");
}

}  // namespace

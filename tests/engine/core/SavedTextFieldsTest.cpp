/*
 * Checks the two helpers that read saved text, one splitting a list into fields and one turning a
 * field into a number. Both are strict: no field is dropped and no half-readable number is
 * accepted.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SplitFields.h"
#include "engine/core/WholeNumber.h"

// Saved lists keep their positions: an empty field is a slot, never skipped.
TEST(SavedTextFieldsTest, SplitKeepsEveryFieldInPlace) {
    struct Case {
        std::string text;
        std::vector<std::string> fields;
    };
    // The field count is the separator count plus one, so the empty text gives one empty field and
    // ";;" gives three.
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a;b", {"a", "b"}},
        {"a;", {"a", ""}},
        {";a", {"", "a"}},
        {"a;;b", {"a", "", "b"}},
        {";;", {"", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::SplitFields(c.text), c.fields) << '"' << c.text << '"';
    EXPECT_EQ(engine::SplitFields("1|2", '|'), (std::vector<std::string>{"1", "2"}));
}

TEST(SavedTextFieldsTest, WholeNumberTakesOnlyTheWholeText) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // 2147483648 is one above INT_MAX and is refused rather than wrapped; the wider type below
    // takes the same text.
    const Case cases[] = {
        {"0", 0},       {"42", 42},          {"-7", -7},          {"2147483647", INT_MAX},
        {"", {}},       {"+3", {}},          {" 3", {}},          {"3 ", {}},
        {"3x", {}},     {"1.5", {}},         {"2147483648", {}},  {"-", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ParseWholeNumber(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(engine::ParseWholeNumber<long long>("2147483648"), 2147483648LL);
}

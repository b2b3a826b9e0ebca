/*
 * Checks the culture list, the separators and date orders of chosen cultures, and the current
 * culture that formatting falls back on. The list is read through All, Find and Invariant, while
 * SetCurrent and ResetCurrent change state shared by the whole process, so a test that sets it
 * must also reset it. The last test sends numbers and dates through NumberFormat and DateTime and
 * back for every listed culture.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/format/Culture.h"
#include "engine/format/DateTime.h"
#include "engine/format/NumberFormat.h"

using engine::Culture;
using engine::DateOrder;

namespace {

TEST(Culture, ListStartsInvariantThenByName) {
    const auto& all = Culture::All();
    ASSERT_GE(all.size(), 8u);
    EXPECT_TRUE(all.front().IsInvariant());
    EXPECT_EQ(&Culture::Invariant(), &all.front());
    // Starts at 2 because the invariant entry at 0 stands outside the name order. The strict
    // comparison also rules out duplicate names.
    for (std::size_t i = 2; i < all.size(); ++i) EXPECT_LT(all[i - 1].name, all[i].name);
    EXPECT_EQ(Culture::Find("xx-XX"), nullptr);
}

TEST(Culture, CoversBothDecimalMarksAndEveryDateOrder) {
    struct Case {
        const char* name;
        const char* decimal;
        const char* group;
        DateOrder order;
    };
    // The French group separator is U+202F and the Russian one U+00A0. Both look like a plain
    // space but do not compare equal to one.
    const Case cases[] = {
        {"", ".", ",", DateOrder::MonthDayYear},      {"en-US", ".", ",", DateOrder::MonthDayYear},
        {"en-GB", ".", ",", DateOrder::DayMonthYear}, {"de-DE", ",", ".", DateOrder::DayMonthYear},
        {"fr-FR", ",", "\u202f", DateOrder::DayMonthYear}, {"ru-RU", ",", "\u00a0", DateOrder::DayMonthYear},
        {"ja-JP", ".", ",", DateOrder::YearMonthDay},
    };
    for (const Case& c : cases) {
        const Culture* culture = Culture::Find(c.name);
        // Stops the test here, since the checks below dereference the pointer.
        ASSERT_NE(culture, nullptr) << c.name;
        EXPECT_EQ(culture->decimalSeparator, c.decimal) << c.name;
        EXPECT_EQ(culture->groupSeparator, c.group) << c.name;
        EXPECT_EQ(culture->dateOrder(), c.order) << c.name;
    }
}

TEST(Culture, CurrentIsInjectableAndOutlivesTheCultureGiven) {
    EXPECT_TRUE(Culture::Current().IsInvariant());
    Culture::SetCurrent(*Culture::Find("de-DE"));
    // Compares addresses: setting a listed culture yields the list's own entry.
    EXPECT_EQ(&Culture::Current(), Culture::Find("de-DE"));
    {
        // This copy dies at the end of the block, so the checks after it fail if Current still
        // relies on the caller's object.
        Culture custom = *Culture::Find("en-US");
        custom.name = "en-XX";
        custom.decimalSeparator = "'";
        Culture::SetCurrent(custom);
    }
    EXPECT_EQ(Culture::Current().name, "en-XX");
    // Without a culture argument Format uses the current one, hence the apostrophe as decimal
    // mark.
    EXPECT_EQ(engine::NumberFormat::Format(1.5, "0.0"), "1'5");
    std::string seenOnOtherThread;
    // The setting is not per thread. The join finishes the write before the string is read.
    std::thread([&] { seenOnOtherThread = Culture::Current().name; }).join();
    EXPECT_EQ(seenOnOtherThread, "en-XX");
    Culture::ResetCurrent();
    EXPECT_TRUE(Culture::Current().IsInvariant());
}

// What each culture writes, it reads back: numbers and its default date text.
TEST(Culture, EveryCultureReadsWhatItWrites) {
    // Day 23 cannot pass for a month, so a mixed-up date order fails instead of swapping silently.
    // Hour 16 needs the PM mark in 12-hour cultures, and there is no fraction because "G" would
    // drop it.
    engine::DateTime date(2024, 11, 23, 16, 5, 9);
    for (const Culture& culture : Culture::All()) {
        std::string number = engine::NumberFormat::Format(-1234567.25, "N2", culture);
        EXPECT_EQ(engine::NumberFormat::TryParseDouble(number, culture), -1234567.25) << culture.name << ": " << number;
        std::string text = date.ToString("G", culture);
        std::optional<engine::DateTime> back = engine::DateTime::TryParse(text, culture);
        ASSERT_TRUE(back.has_value()) << culture.name << ": " << text;
        EXPECT_EQ(*back, date) << culture.name << ": " << text;
        std::string shortDate = date.ToString("d", culture);
        EXPECT_EQ(engine::DateTime::TryParse(shortDate, culture), date.Date()) << culture.name << ": " << shortDate;
    }
}

}  // namespace

/*
 * Drives the typed helpers for flags, dates and JSON records through the shared SavedData store,
 * checking both the text they leave there and the value they read back. Each test starts from an
 * initialised store, then writes through the helper or plants raw text with SavedData to reach the
 * fallback cases. Input that cannot be read gives a default value rather than an exception.
 */
#include <gtest/gtest.h>

#include "tests/support/SavedDataFixture.h"
#include "foundation/save/SavedDataHelper.h"

namespace {

struct HouseRecord {
    std::string room;
    std::vector<int> items;
};
void to_json(nlohmann::json& json, const HouseRecord& record) { json = {{"room", record.room}, {"items", record.items}}; }
void from_json(const nlohmann::json& json, HouseRecord& record) {
    json.at("room").get_to(record.room);
    json.at("items").get_to(record.items);
}

}  // namespace

class SavedDataHelperTest : public SavedDataFixture {
protected:
    // Init has to run before the test body, since a value written earlier is logged and dropped.
    SavedDataHelperTest() { SavedData::Init(); }
};

TEST_F(SavedDataHelperTest, FlagsAreWholeNumbers) {
    EXPECT_TRUE(SavedDataHelper::GetBool("tutorial_done", true));
    EXPECT_FALSE(SavedDataHelper::GetBool("tutorial_done", false));
    SavedDataHelper::SetBool("tutorial_done", true);
    EXPECT_EQ(SavedData::GetString("tutorial_done", ""), "1");
    EXPECT_TRUE(SavedDataHelper::GetBool("tutorial_done", false));
    // Not every non-zero number counts as true: -3 reads as false, and because the key exists the
    // default of true is not used.
    SavedData::SetInt("tutorial_done", -3);
    EXPECT_FALSE(SavedDataHelper::GetBool("tutorial_done", true));
}

TEST_F(SavedDataHelperTest, DatesUseTheRoundTripFormAndReadLeniently) {
    // The 250 milliseconds come out as seven fraction digits, .2500000, and the Utc kind as the
    // closing Z, which lets Kind survive the trip back.
    engine::DateTime closed(2026, 1, 14, 18, 30, 5, 250, engine::DateTimeKind::Utc);
    SavedDataHelper::SetDateTime("HiddenRewardsAppCloseTime", closed);
    EXPECT_EQ(SavedData::GetString("HiddenRewardsAppCloseTime", ""), "2026-01-14T18:30:05.2500000Z");
    engine::DateTime read;
    EXPECT_TRUE(SavedDataHelper::TryGetUnfixedDateTimeByKey("HiddenRewardsAppCloseTime", read));
    EXPECT_EQ(read, closed);
    EXPECT_EQ(read.Kind(), engine::DateTimeKind::Utc);

    // Absent or blank: the earliest date, as a success.
    EXPECT_TRUE(SavedDataHelper::TryGetUnfixedDateTimeByKey("absent", read));
    EXPECT_EQ(read, engine::DateTime::MinValue());
    EXPECT_TRUE(SavedDataHelper::TryGetUnfixedDateTime(std::string(" \t"), read));
    EXPECT_EQ(read, engine::DateTime::MinValue());
    // Another form is read leniently and reported as not exact; unreadable text gives now.
    EXPECT_FALSE(SavedDataHelper::TryGetUnfixedDateTime(std::string("2026-01-14"), read));
    EXPECT_EQ(read, engine::DateTime(2026, 1, 14));
    EXPECT_FALSE(SavedDataHelper::TryGetUnfixedDateTime(std::string("yesterday"), read));
    // Comparing with a second call to Now() works because the fixture's clock stands still between
    // the two calls.
    EXPECT_EQ(read, engine::DateTime::Now());
}

TEST_F(SavedDataHelperTest, RecordsRoundTripAsJson) {
    // The quotes inside the room name check escaping, and the items 3, 1 are unsorted so that a
    // change of order would show.
    SavedDataHelper::SetAsJson("Animal_House_Data", HouseRecord{"nursery \"blue\"", {3, 1}});
    SavedData::Save();
    Relaunch();
    HouseRecord record = SavedDataHelper::GetFromJson<HouseRecord>("Animal_House_Data");
    EXPECT_EQ(record.room, "nursery \"blue\"");
    EXPECT_EQ(record.items, (std::vector<int>{3, 1}));

    EXPECT_TRUE(SavedDataHelper::GetFromJson<HouseRecord>("absent").room.empty());
    // The closing brace is missing, so parsing itself fails; the text under "other" parses but has
    // a number for room and no items, which gives a different log message.
    SavedData::SetString("broken", "{\"room\": 5");
    EXPECT_TRUE(SavedDataHelper::GetFromJson<HouseRecord>("broken").room.empty());
    EXPECT_TRUE(log.HasContaining("SavedDataHelper::GetFromJson: \"broken\" is not JSON"));
    SavedData::SetString("other", "{\"room\": 5}");
    EXPECT_TRUE(SavedDataHelper::GetFromJson<HouseRecord>("other").room.empty());
    EXPECT_TRUE(log.HasContaining("SavedDataHelper::GetFromJson: \"other\" does not hold the record"));
}

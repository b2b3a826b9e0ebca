/*
 * Checks lists that are kept as one separated text under a single SavedData key. A container reads
 * its key while it is constructed, so each test stores the text first, builds the container, and
 * then compares its elements, its text and what was saved. Further tests cover how lists grow,
 * when they save, how object elements are cloned from the default, the game's own containers, and
 * the converter that moves old values into a new layout.
 */
#include <gtest/gtest.h>

#include "tests/support/SavedDataFixture.h"
#include "foundation/save/SaveDataContainers.h"
#include "foundation/save/SaveDataConverter.h"

namespace {

/// A record element with its own text form "id;flag", cloned for every new element.
struct Slot {
    int id = -1;
    bool open = true;
    // Left out of the text form, so it tells where an element came from: 0 for a parsed or
    // directly stored one, 1 for a clone of the default.
    int clones = 0;

    // Adds one to the source's count, so a clone made from another clone would show 2 instead of
    // 1.
    Slot Clone() const { return Slot{id, open, clones + 1}; }
    std::string ToString() const { return std::to_string(id) + ";" + (open ? "True" : "False"); }
    // "3;False" splits at the first semicolon into id 3 and flag False. The output is assigned
    // only after both parts pass, so failed input leaves it untouched. A second semicolon fails
    // too, since it ends up in the flag.
    static bool TryParse(std::string_view text, Slot& slot) {
        std::size_t semicolon = text.find(';');
        if (semicolon == std::string_view::npos) return false;
        auto id = engine::NumberFormat::TryParseInt32(text.substr(0, semicolon));
        std::string_view flag = text.substr(semicolon + 1);
        if (!id || (flag != "True" && flag != "False")) return false;
        slot = Slot{*id, flag == "True", 0};
        return true;
    }
};

}  // namespace

class SaveDataContainerTest : public SavedDataFixture {
protected:
    // Containers read SavedData in their constructors, so the store must be initialised before a
    // test body runs.
    SaveDataContainerTest() { SavedData::Init(); }
};

TEST_F(SaveDataContainerTest, LoadsSavedTextsAndWritesThemBack) {
    struct Case {
        std::string saved;
        int defaultValue;
        std::vector<int> loaded;
        std::string text;
        int errors;
    };
    // An empty piece takes the default without an error, while "x" and a number beyond the int
    // range take it with one. An empty text still gives one default element, and spaces around a
    // number are dropped when it is written back.
    const std::vector<Case> cases{
        {"1|0|1", 1, {1, 0, 1}, "1|0|1", 0},
        {"1||x", 0, {1, 0, 0}, "1|0|0", 1},
        {"", 1, {1}, "1", 0},
        {" 7 |-2", 0, {7, -2}, "7|-2", 0},
        {"99999999999|4", 3, {3, 4}, "3|4", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        SavedData::SetString("ints", c.saved);
        log.Clear();
        SaveDataContainer<int> container("ints", c.defaultValue, '|', true, true);
        EXPECT_EQ(container.savedData, c.loaded);
        EXPECT_EQ(container.ToString(), c.text);
        EXPECT_EQ(log.CountContaining("Couldn't parse value from "), c.errors);
    }
    // Reads the log left by the last case of the loop, so the out-of-range case has to stay last.
    EXPECT_EQ(log.Count("Couldn't parse value from 99999999999"), 1);
    SavedData::SetString("ints", "1||x");
    log.Clear();
    SaveDataContainer<int> container("ints", 0, '|', true, true);
    EXPECT_EQ(log.Count("Couldn't parse value from x"), 1);

    // Text elements accept every piece, the empty one included.
    SaveDataContainer<std::string> texts("absent_texts", "0;0", '|', true, true);
    // An absent key reads as one empty piece. For text that is a valid element, so the list holds
    // "" and not the default "0;0".
    EXPECT_EQ(texts.savedData, std::vector<std::string>{""});
}

TEST_F(SaveDataContainerTest, GrowingWithGetValueDoesNotSaveButSetValueDoes) {
    SavedData::SetString("flags", "1|1");
    SaveDataContainer<int> flags("flags", 0, '|', true, true);
    // Index 5 in a list of 2 fills the gap with defaults up to a length of 6, in memory only.
    EXPECT_EQ(flags.GetValue(5), 0);
    EXPECT_EQ(flags.Length(), 6);
    EXPECT_EQ(SavedData::GetString("flags", ""), "1|1") << "reading past the end saves nothing";

    SaveDataContainer<int> one("one", 9, '|', true, true);
    ASSERT_EQ(one.Length(), 1);
    // Writing index 3 of a one-element list first adds defaults at 1 and 2, which gives 9|9|9|4.
    one.SetValue(3, 4);
    EXPECT_EQ(SavedData::GetString("one", ""), "9|9|9|4");

    // The indexer never grows the list; past the end it logs and gives the default.
    EXPECT_EQ(one[1], 9);
    EXPECT_EQ(one[10], 9);
    EXPECT_EQ(one.Length(), 4);
    EXPECT_TRUE(log.HasContaining("index 10 is outside its 4 elements"));
    // Damaged indexes are refused instead of exhausting memory.
    one.SetValue(-1, 5);
    // Growing to this index would take over a billion elements, so the default comes back and the
    // length stays 4.
    EXPECT_EQ(one.GetValue(1 << 30), 9);
    EXPECT_EQ(one.Length(), 4);
}

namespace {

/// Counts the saves: each one writes the container's text once.
class CountingContainer : public SaveDataContainer<int> {
public:
    using SaveDataContainer<int>::SaveDataContainer;
    // Calls made while the base class is being constructed do not reach this override, so only
    // later ones count. A test that calls ToString itself adds to the count as well.
    std::string ToString() const override {
        ++texts;
        return SaveDataContainer<int>::ToString();
    }
    mutable int texts = 0;
};

}  // namespace

TEST_F(SaveDataContainerTest, ReplaceAllDataSavesExactlyOnce) {
    SavedData::SetString("five", "1|2|3|4|5");
    CountingContainer five("five", 0, '|', true, true);
    five.ReplaceAllData({8, 9});
    EXPECT_EQ(five.texts, 1);
    // The two new values replace the first two elements and the rest of the list stays.
    EXPECT_EQ(SavedData::GetString("five", ""), "8|9|3|4|5");
    EXPECT_TRUE(five.saveAutomatically);

    CountingContainer manual("manual", 0, '|', false, true);
    // Automatic saving is off, so the list becomes 0|0|1 in memory and the key stays absent.
    manual.SetValue(2, 1);
    EXPECT_FALSE(SavedData::HasKey("manual"));
    // Saves even with automatic saving off, and leaves that setting as it was.
    manual.ReplaceAllData({5});
    EXPECT_EQ(manual.texts, 1);
    EXPECT_EQ(SavedData::GetString("manual", ""), "5|0|1");
    EXPECT_FALSE(manual.saveAutomatically);
}

TEST_F(SaveDataContainerTest, ObjectContainerMakesADistinctCloneForEveryNewElement) {
    SavedData::SetString("slots", "3;False");
    SaveDataObjectContainer<Slot> slots("slots", Slot{-1, true, 0}, '|', true, true);
    ASSERT_EQ(slots.Length(), 1);
    EXPECT_EQ(slots[0].id, 3);
    EXPECT_FALSE(slots[0].open);
    slots.TryExpandArray(3);
    ASSERT_EQ(slots.Length(), 4);
    // Starts at 1 because element 0 was parsed from the saved text and is not a clone.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(slots[i].clones, 1) << i;
    slots.SetValue(2, Slot{7, false, 0});
    EXPECT_EQ(SavedData::GetString("slots", ""), "3;False|-1;True|7;False|-1;True");

    SavedData::SetString("slots_bad", "oops|2;True");
    // "oops" has no semicolon and fails to parse, so its place is taken by a clone of the default
    // while the second element still loads.
    SaveDataObjectContainer<Slot> bad("slots_bad", Slot{-1, true, 0}, '|', true, true);
    EXPECT_EQ(bad.ToString(), "-1;True|2;True");
    EXPECT_EQ(bad[0].clones, 1);
}

// Each character is an element of its own, so this form suits single digits only: a 12 would read
// back as 1 and 2.
TEST_F(SaveDataContainerTest, NulSeparatorReadsOneElementPerCharacter) {
    SavedData::SetString("chars", "10x1");
    SaveDataContainer<int> chars("chars", 5, '\0', true, true);
    EXPECT_EQ(chars.savedData, (std::vector<int>{1, 0, 5, 1}));
    EXPECT_EQ(log.Count("Couldn't parse value from x"), 1);
    EXPECT_EQ(chars.ToString(), "1051") << "written without separators, so it reads back";
}

TEST_F(SaveDataContainerTest, TheGamesContainersHaveTheirKeysAndDefaults) {
    auto toggles = SaveDataContainers::ToggleSettings();
    auto buttons = SaveDataContainers::ButtonFirstAnimation();
    auto stories = SaveDataContainers::StoryPlayed();
    auto boosters = SaveDataContainers::BoostersCollected();
    auto minigames = SaveDataContainers::UnlockedMinigames();
    auto drawings = SaveDataContainers::HouseDrawingSlots(Slot{-1, true, 0});
    // Covers the four int containers; the other two hold different element types and are checked
    // separately below.
    struct Expected {
        const SaveDataContainer<int>* container;
        const char* key;
        int defaultValue;
    };
    for (const Expected& e : {Expected{&toggles, "Toggle_Settings", 1}, Expected{&buttons, "Button_First_Animation", 0},
                              Expected{&stories, "Story_Played", 0}, Expected{&boosters, "Boosters_Collected", 0}}) {
        EXPECT_EQ(e.container->key, e.key);
        EXPECT_EQ(e.container->defaultValue, e.defaultValue) << e.key;
        EXPECT_EQ(e.container->separator, '|');
        EXPECT_TRUE(e.container->saveAutomatically);
        EXPECT_EQ(e.container->savedData, std::vector<int>{e.defaultValue}) << "loaded at once: " << e.key;
    }
    EXPECT_EQ(minigames.key, "Unlocked_Minigames");
    EXPECT_EQ(minigames.defaultValue, "0;0");
    EXPECT_EQ(drawings.key, "House_Drawing_Slots");
    EXPECT_EQ(drawings.Length(), 1);
    EXPECT_EQ(drawings[0].id, -1);

    boosters.SetValue(0, 2);
    EXPECT_EQ(SavedData::GetString("Boosters_Collected", ""), "2");
    // Index 1 is new, so the list grows and is saved even though the value written equals the
    // default.
    boosters.SetValue(1, 0);
    EXPECT_EQ(SavedData::GetString("Boosters_Collected", ""), "2|0");
}

namespace {

/// Old entry i moves to i + 1 in the new format.
class ShiftConverter : public SaveDataConverter<int, int> {
public:
    void TryConvert(std::vector<int>& converted, SaveDataContainer<int>& container, int i) override {
        // The bounds check drops an old entry whose new place lies past the end of the result.
        if (i + 1 < static_cast<int>(converted.size())) converted[static_cast<std::size_t>(i + 1)] = container.GetValue(i);
    }
    bool IsNewFormat() override { return SavedData::GetInt("shift_format", 0) >= 1; }
    void SetIsNewFormatFlag(int flag) override { SavedData::SetInt("shift_format", flag); }
    int GetFormatVersion() override { return 1; }
};

}  // namespace

TEST_F(SaveDataContainerTest, ConverterVisitsEveryElementIntoDefaults) {
    SavedData::SetString("old", "4|5|6");
    SaveDataContainer<int> old("old", 0, '|', true, true);
    ShiftConverter converter;
    // Old entries 4, 5, 6 land at 1 to 3, and places 0 and 4 keep the default. With a size of 2
    // only the 4 still fits.
    EXPECT_EQ(converter.GetConvertedValues(old, 5), (std::vector<int>{0, 4, 5, 6, 0}));
    EXPECT_EQ(converter.GetConvertedValues(old, 2), (std::vector<int>{0, 4}));
}

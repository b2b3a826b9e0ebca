/*
 * Checks how saved story progress from earlier releases is brought up to the current format when
 * the story manager starts. A test usually writes an old save, relaunches over it, starts the
 * currency and story managers, then compares the saved version in "ST_con", the finished stories,
 * the opened rooms and the reward balance. FakeHouse takes the place of the house scene and
 * records what the conversion does to it. The old save has to reach the file before the relaunch,
 * and the managers have to be created after it, or the conversion would not meet it as earlier
 * data.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/SavedDataFixture.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/GameObject.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/save/SavedData.h"
#include "foundation/timer/TimerManager.h"
#include "story/IStoryConversionWorld.h"
#include "story/StoryTimeDataConverter.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"

using namespace engine;

namespace {

using Keys = std::vector<std::string>;
// Stands for a key with no stored value. Saved() gives back the same text, which tells an absent
// key from one stored as an empty string, and OldSave() takes it as the sign to leave
// "Story_Played" unwritten.
constexpr const char* kAbsent = "<absent>";

/// Rooms opened by "START", "13Old" and "2Never"; boxes over items in the second and third room
/// and one in no room; currency pickups on the floor.
class FakeHouse : public IStoryConversionWorld {
public:
    struct Room {
        // Key of the story that has to be finished before a conversion opens this room; the
        // "START" room opens in a conversion without a finished story.
        std::string required;
        bool whole = false;
    };
    struct Box {
        std::string item;
        // Index into rooms, or -1 for an item that lies in no room.
        int room;
        bool opened = false;
    };

    int RoomCount() override { return static_cast<int>(rooms.size()); }
    // at() throws on a bad index. If the converter passed on the -1 of an item without a room, the
    // cast would make it a huge number and the test would fail at once instead of reading past the
    // rooms.
    std::string GetRequiredSTKey(int room) override { return rooms.at(static_cast<std::size_t>(room)).required; }
    void SetUnlockEntireRoom(int room) override { rooms.at(static_cast<std::size_t>(room)).whole = true; }
    bool IsRoomUnlockedEntirely(int room) override { return rooms.at(static_cast<std::size_t>(room)).whole; }
    // Gives back a list of its own, so a caller can open boxes while walking through it.
    std::vector<std::string> ActiveItemBoxItems() override {
        std::vector<std::string> items;
        for (const Box& box : boxes)
            if (!box.opened) items.push_back(box.item);
        return items;
    }
    // The result is -1 in two cases: no box holds the item, or its box is stored with room -1, as
    // "ghost" is.
    int GetRoomOfItem(const std::string& item) override {
        for (const Box& box : boxes)
            if (box.item == item) return box.room;
        return -1;
    }
    void OpenItemBox(const std::string& item) override {
        for (Box& box : boxes)
            if (box.item == item) box.opened = true;
    }
    // Hands over the pickups and leaves the floor empty, so a second call would yield nothing to
    // convert. The counter rises even when the floor is bare, which lets a test prove that the
    // step ran once or not at all.
    std::vector<FloorCurrency> RemoveFloorCurrencyPickups() override {
        ++floorRemovals;
        return std::exchange(floorCurrencies, {});
    }

    std::vector<Room> rooms{{"START"}, {"13Old"}, {"2Never"}};
    std::vector<Box> boxes{{"lamp", 1}, {"sofa", 2}, {"ghost", -1}};
    std::vector<FloorCurrency> floorCurrencies{{"bolt", 10}, {"key", 3}, {"seashell", 5}};
    int floorRemovals = 0;
};

// Builds the catalogues and the fake house, and offers helpers that start the managers separately,
// so that a test can choose which of them exist when the conversion runs.
class StoryTimeDataConverterTest : public SavedDataFixture {
protected:
    // The creature and currency catalogues are created before a manager exists and are not passed
    // to one explicitly; only the story catalogue is assigned by hand, in StartHouse().
    StoryTimeDataConverterTest() {
        SavedData::Init();
        creatures = AnimalManagerData::Create({{"cat", AnimalData{}}, {"dog", AnimalData{}}});
        // "key" and "egg" are retired and no longer in the catalogue.
        currencyCatalogue =
            CurrencyManagerData::Create({{"reward", {}}, {"star", {}}, {"bolt", {}}, {"seashell", {}}, {"marble", {}}});
        std::vector<StoryTimeManagerData::Entry> entries;
        // The digits that open a key give the story's number, and progress is stored by number
        // minus one: "13Old" belongs to position 12. The gaps between the numbers leave positions
        // without a catalogue story.
        for (const char* key : {"1First", "2Never", "13Old", "31Mid", "49Late", "50Hidden"}) {
            auto story = std::make_shared<StoryTimeScriptableObject>();
            story->name = key;
            story->isLive = std::string(key) != "50Hidden";
            entries.push_back({key, story});
        }
        stories = StoryTimeManagerData::Create(entries);
        engine::Service<IStoryConversionWorld>::Set(&house);
    }
    // The service holds a plain pointer to the house member, so it is withdrawn before that member
    // is destroyed.
    ~StoryTimeDataConverterTest() override {
        engine::Service<IStoryConversionWorld>::Reset();
        AnimalManager::Instance.reset();
    }

    /// Writes a save of an earlier version of the game and starts the program again over it.
    void OldSave(const std::string& progress, const std::string& version) {
        // A key is left unwritten for an absent progress or an empty version. Whatever an earlier
        // save put there would then stay, which is why the table test deletes both keys between
        // its cases.
        if (progress != kAbsent) SavedData::SetString("Story_Played", progress);
        if (!version.empty()) SavedData::SetString("ST_con", version);
        for (const auto& [key, amount] : std::map<std::string, int>{
                 {"reward", 4}, {"bolt", 25}, {"seashell", 3}, {"marble", 1}, {"key", 50}})
            SavedData::SetInt("Currency_" + key, amount);
        SavedData::Save();  // a relaunch keeps only what reached the file
        Relaunch();
    }
    CurrencyManager* StartCurrencies() {
        return GameObject::Create("Currencies")->AddComponent<CurrencyManager>();
    }
    // Creates the registry and the timers first, then the story manager, whose catalogue must be
    // assigned before the frame is stepped because that frame lets it start. The two unlocked
    // creatures are the "2 creatures" in the collected reward totals.
    StoryTimeManager* StartHouse() {
        auto* animals = GameObject::Create("AnimalManager")->AddComponent<AnimalManager>();
        animals->FakeUnlockAnimal("cat", AnimalManager::AnimalStage::Kid);
        animals->FakeUnlockAnimal("dog", AnimalManager::AnimalStage::Baby);
        GameObject::Create("Timers")->AddComponent<TimerManager>();
        auto* manager = GameObject::Create("StoryTime")->AddComponent<StoryTimeManager>();
        manager->manager = stories;
        StepFrames(1);
        return manager;
    }
    static std::string Saved(const std::string& key) { return SavedData::GetString(key, "<absent>"); }
    /// Story numbers whose saved progress is "finished".
    static std::vector<int> FinishedNumbers(StoryTimeManager& manager) {
        std::vector<int> numbers;
        // Turns positions into story numbers: position 0 is story 1. It reads the saved progress
        // alone, so a number may appear that has no story in the catalogue, such as 3 in the
        // version table.
        for (int i = 0; i < manager.dataContainer->Length(); ++i)
            if (manager.dataContainer->GetValue(i) == StoryTimeManager::kFinished) numbers.push_back(i + 1);
        return numbers;
    }
    std::vector<bool> WholeRooms() const {
        std::vector<bool> whole;
        for (const auto& room : house.rooms) whole.push_back(room.whole);
        return whole;
    }
    std::vector<bool> OpenedBoxes() const {
        std::vector<bool> opened;
        for (const auto& box : house.boxes) opened.push_back(box.opened);
        return opened;
    }

    std::shared_ptr<AnimalManagerData> creatures;
    std::shared_ptr<CurrencyManagerData> currencyCatalogue;
    std::shared_ptr<StoryTimeManagerData> stories;
    FakeHouse house;
};

}  // namespace

// With progress saved but no version, the conversion starts from the oldest format and has to
// reach version 3 within the single frame that StartHouse() steps.
TEST_F(StoryTimeDataConverterTest, AnOldSaveGoesThroughEveryStepInOneStart) {
    OldSave("0|0|0|0|0|0|0|1", "");
    CurrencyManager* currencies = StartCurrencies();
    StoryTimeManager* manager = StartHouse();

    // The finished mark at old index 7 moves to story 13. Stories 31 and 49 come from the later
    // steps, as the version table below shows: a save at version 1 gains both, one at version 2
    // gains just 49.
    EXPECT_EQ(FinishedNumbers(*manager), (std::vector<int>{13, 31, 49}));
    EXPECT_EQ(manager->dataContainer->GetValue(7), StoryTimeManager::kNotPlayed) << "old index 7 is story 8 no more";
    EXPECT_EQ(Saved("ST_con"), "3");
    EXPECT_EQ(manager->FinishedStoryTimes, (Keys{"13Old", "31Mid", "49Late"}));
    EXPECT_EQ(manager->ActiveStoryTimes, (Keys{"1First", "2Never"}));

    // "START" opens by itself and "13Old" through its finished story, while "2Never" stays shut.
    // Of the boxes only the lamp lies in an opened room; the sofa's room 2 is still closed.
    EXPECT_EQ(WholeRooms(), (std::vector<bool>{true, true, false})) << "START and the finished story's room";
    EXPECT_EQ(OpenedBoxes(), (std::vector<bool>{true, false, false})) << "a box in no room stays";
    // 25 bolts 2.5 + 3 seashells 0.6 + 1 marble 0.5; floor: 10 bolts 1, 3 keys 3, 5 seashells 1.
    // The saved "key" balance counts for nothing: "key" is no longer a catalogue currency.
    EXPECT_EQ(currencies->GetCurrencyAmount("reward"), 9);
    // The shares from balances and floor add up to 8.6 and are rounded up to 9. The 4 saved before
    // is replaced, not added, and the new balance must reach the saved data as well.
    EXPECT_EQ(Saved("Currency_reward"), "9");
    EXPECT_EQ(currencies->GetCurrencyAmount("bolt"), 25) << "retired balances are left as they are";
    EXPECT_EQ(house.floorRemovals, 1);
    // 5 per room opened by a finished story + 2 creatures + 3 finished stories.
    EXPECT_EQ(currencies->GetRewardCurrencyCollected(), 5 * 1 + 2 + 3);
}

TEST_F(StoryTimeDataConverterTest, EachSavedVersionTakesOnlyTheStepsAfterIt) {
    struct Case {
        const char* name;
        std::string version;  // "ST_con" text; empty: absent
        std::string progress;
        std::vector<int> finished;
        bool roomsAndCurrencies;
        std::string versionAfter;
    };
    // Saved progress "1|0|1" finishes stories 1 and 3, and none of these versions moves them. A
    // version that cannot be read or is not known keeps its text and its progress, since
    // converting from a guessed format could damage the save. With no version and no progress, the
    // saved balances alone do not make the save an old one.
    const std::vector<Case> cases = {
        {"version 1", "1", "1|0|1", {1, 3, 31, 49}, true, "3"},
        {"version 2", "2", "1|0|1", {1, 3, 49}, true, "3"},
        {"current", "3", "1|0|1", {1, 3}, false, "3"},
        {"damaged version", "x2", "1|0|1", {1, 3}, false, "x2"},
        {"unknown version", "7", "1|0|1", {1, 3}, false, "7"},
        {"nothing saved: a first session that ended before the house", "", kAbsent, {}, false, "3"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        OldSave(test.progress, test.version);
        CurrencyManager* currencies = StartCurrencies();
        StoryTimeManager* manager = StartHouse();
        EXPECT_EQ(FinishedNumbers(*manager), test.finished);
        EXPECT_EQ(Saved("ST_con"), test.versionAfter);
        EXPECT_EQ(WholeRooms()[0], test.roomsAndCurrencies);
        // 9 is the converted balance worked out in the test above, 4 the untouched one from
        // OldSave().
        EXPECT_EQ(currencies->GetCurrencyAmount("reward"), test.roomsAndCurrencies ? 9 : 4);
        if (test.version == "x2" || test.version == "7") {
            EXPECT_TRUE(log.HasContaining("progress is left as it is")) << log.Dump();
        }
        // The next case needs managers that start afresh over its own save, so the objects of this
        // one are removed before OldSave() relaunches.
        DestroyImmediate(manager->gameObject());
        DestroyImmediate(currencies->gameObject());
        DestroyImmediate(AnimalManager::Instance->gameObject());
        DestroyImmediate(TimerManager::Instance->gameObject());
        // Assigning to the same object restores rooms, boxes and pickups while the address
        // registered with the service stays valid.
        house = FakeHouse{};
        SavedData::DeleteKey("ST_con");
        SavedData::DeleteKey("Story_Played");
    }
}

// Here the progress is written without a relaunch, in a run that began with no save. The same text
// that moves to story 13 in an old save therefore stays story 8, and rooms, floor and balances are
// left alone.
TEST_F(StoryTimeDataConverterTest, ANewPlayerIsMarkedCurrentAndNothingIsConverted) {
    SavedData::SetString("Story_Played", "0|0|0|0|0|0|0|1");
    SavedData::SetInt("Currency_reward", 4);
    CurrencyManager* currencies = StartCurrencies();
    StoryTimeManager* manager = StartHouse();
    EXPECT_EQ(Saved("ST_con"), "3");
    EXPECT_EQ(FinishedNumbers(*manager), (std::vector<int>{8}));
    EXPECT_EQ(WholeRooms(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(currencies->GetCurrencyAmount("reward"), 4);
    EXPECT_EQ(house.floorRemovals, 0);
}

TEST_F(StoryTimeDataConverterTest, OldIndexesBeyondTheTableAreLoggedOneByOneAndTheRestConverts) {
    std::string progress = "1";
    // Builds 20 values in which 0, 16 and 18 are finished and 17 is 2, the mark for a story shown
    // but not finished. Three zeros follow, so the list has 23 values.
    for (int i = 1; i < 20; ++i) progress += i == 16 || i == 18 ? "|1" : i == 17 ? "|2" : "|0";
    OldSave(progress + "|0|0|0", "");
    StartCurrencies();
    StoryTimeManager* manager = StartHouse();
    // Just the finished marks at 16 and 18 are reported; the shown mark at 17 and the zeros beyond
    // the table pass silently. Index 0 still becomes story 1, so one bad position does not stop
    // the rest.
    EXPECT_EQ(log.CountContaining("Couldn't convert at index "), 2) << log.Dump();
    EXPECT_TRUE(log.HasContaining("Couldn't convert at index 16. "));
    EXPECT_TRUE(log.HasContaining("Couldn't convert at index 18. "));
    EXPECT_EQ(FinishedNumbers(*manager), (std::vector<int>{1, 31, 49}));
    EXPECT_EQ(Saved("ST_con"), "3");
}

TEST_F(StoryTimeDataConverterTest, WithoutTheHouseOrTheCurrenciesVersion3WaitsUntilAllIsConverted) {
    OldSave("1", "2");
    // Takes away the house that the fixture registered, so the story lists can be converted but
    // nothing else.
    engine::Service<IStoryConversionWorld>::Reset();
    StoryTimeManager* manager = StartHouse();
    EXPECT_EQ(Saved("ST_con"), "2") << "rooms, boxes and currencies are still owed";
    // Story 49 is added although version 3 is not reached, so the part that needs no house runs
    // without waiting.
    EXPECT_EQ(FinishedNumbers(*manager), (std::vector<int>{1, 49}));
    DestroyImmediate(manager->gameObject());
    DestroyImmediate(AnimalManager::Instance->gameObject());
    DestroyImmediate(TimerManager::Instance->gameObject());

    // Next start: the house is there, the currencies arrive only later.
    engine::Service<IStoryConversionWorld>::Set(&house);
    Relaunch();
    manager = StartHouse();
    EXPECT_EQ(WholeRooms(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Saved("ST_con"), "2");
    EXPECT_EQ(house.floorRemovals, 0);
    // No frame is stepped after this line, so the arrival of the currencies must itself finish the
    // conversion. The floor is emptied at this point and not before, since pickups taken earlier
    // would have had no balance to go to.
    CurrencyManager* currencies = StartCurrencies();
    EXPECT_EQ(Saved("ST_con"), "3");
    EXPECT_EQ(house.floorRemovals, 1);
    // Floor pickups only: 1 + 3 + 1 (no balances were saved); 2 creatures + 2 finished stories.
    EXPECT_EQ(currencies->GetCurrencyAmount("reward"), 5);
    EXPECT_EQ(currencies->GetRewardCurrencyCollected(), 4);
}

// In tenths of a reward a bolt is worth 1, a seashell 2 and a marble 5. Sums that land on a whole
// number must not be pushed up by a rounding error: 60 bolts give 6, while 61 give 7.
TEST_F(StoryTimeDataConverterTest, TheRewardBalanceIsTheCeilingOfTheExactSum) {
    // With the floor bare, the result depends on the balances alone.
    house.floorCurrencies.clear();
    struct Case {
        std::map<std::string, int> balances;
        int reward;
    };
    const std::vector<Case> cases = {
        {{{"bolt", 60}}, 6},                      // 6.0
        {{{"bolt", 61}}, 7},                      // 6.1
        {{{"bolt", 30}, {"seashell", 15}}, 6},    // 3.0 + 3.0
        {{{"marble", 3}, {"bolt", 1}}, 2},        // 1.6
        {{{"reward", 40}}, 0},                    // the earlier reward balance is replaced
        {{{"bolt", -15}}, -1},                    // balances are not clamped: ceiling of -1.5
    };
    CurrencyManager* currencies = StartCurrencies();
    auto* manager = GameObject::Create("StoryTime")->AddComponent<StoryTimeManager>();
    StoryTimeDataConverter converter(*manager);
    for (const Case& test : cases) {
        // Converting leaves the bolts and other old balances in place, so they are set to zero
        // here or they would count again in the next case.
        for (const char* key : {"reward", "bolt", "seashell", "marble"}) currencies->SetCurrency(key, 0);
        for (const auto& [key, amount] : test.balances) currencies->SetCurrency(key, amount);
        converter.ConvertCurrency();
        EXPECT_EQ(currencies->GetCurrencyAmount("reward"), test.reward) << test.balances.begin()->first;
    }
}

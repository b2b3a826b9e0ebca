/*
 * Exercises the life of the saved-data store: launch, change, save, autosave, recovery, clearing,
 * export and error reports. A save writes a temp file, turns the old main file into the backup and
 * renames the temp file to main, while a copy of the values goes to the preference store. Save
 * returns once the write is queued, so a test waits with Flush or WaitForPendingSaves before it
 * looks at a file. SavedData and the preference store are static state, and Relaunch stands for
 * the next start of the app on the same data folder.
 */
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "tests/support/LoopbackServer.h"
#include "tests/support/SavedDataFixture.h"
#include "engine/format/Culture.h"
#include "engine/format/FormatError.h"
#include "platform/SystemInfo.h"
#include "platform/Url.h"

namespace {

using Events = std::vector<platform::RecordingEventAnalyticsSdk::Event>;

std::string RecoveryCause(const Events& events) {
    for (const auto& event : events)
        if (event.name == "saved_data_recovered" && event.parameters.size() == 1 &&
            event.parameters[0].name == "error_cause")
            return std::get<std::string>(event.parameters[0].value);
    return "<none>";
}

}  // namespace

class SavedDataTest : public SavedDataFixture {};

TEST_F(SavedDataTest, FirstLaunchCreatesPlayerAndMovesTempToMain) {
    // The quarter second matters twice: it matches the 250 that opens the player id, and it shows
    // that the stored timestamp keeps its fraction.
    clock->SetUtcNowUnixSeconds(1768471200.25);
    int generators = 0;
    engine::Random::SetFreshFactory([&] {
        ++generators;
        auto scripted = std::make_unique<engine::ScriptedRandom>();
        // Codes 48 to 57 are the digits, and 58 to 83 are shifted by 7 onto the capital letters:
        // 58 becomes 65, 'A', 60 becomes 'C' and 83 becomes 90, 'Z'. The 13 codes therefore give
        // 09AZC12345678, with both ends of each range covered.
        for (int code : {48, 57, 58, 83, 60, 49, 50, 51, 52, 53, 54, 55, 56}) scripted->PushInt(code);
        return scripted;
    });

    SavedData::Init();
    Flush();

    EXPECT_EQ(SavedData::player_id, "25009AZC12345678");
    EXPECT_EQ(SavedData::player_id.size(), 16u);
    EXPECT_EQ(generators, 1) << "all 13 characters come from one generator";
    EXPECT_TRUE(SavedData::first_run);
    EXPECT_TRUE(SavedData::initialized);
    EXPECT_EQ(SavedData::session_num, 1);
    EXPECT_EQ(SavedData::total_play_time, 0);
    EXPECT_EQ(log.Count("SavedData doesn't exist, creating new."), 1);

    // The temp file is renamed into place (a copy would need the disk space twice); no backup yet.
    EXPECT_TRUE(Exists(SavedData::SAVED_DATA_FILE));
    EXPECT_FALSE(Exists(SavedData::SAVED_DATA_FILE_TEMP));
    EXPECT_FALSE(Exists(SavedData::SAVED_DATA_FILE_BACKUP));
    EXPECT_EQ(SavedData::GetString("player_id", ""), SavedData::player_id);
    EXPECT_EQ(SavedData::GetString("session_num", ""), "1");
    EXPECT_EQ(SavedData::GetString("total_play_time", ""), "0");
    EXPECT_EQ(SavedData::GetString("first_launch_timestamp", ""), "1768471200.25");
    EXPECT_EQ(SavedData::GetInt("first_launch_version_code", 0), 1000000);
    EXPECT_EQ(SavedData::GetInt("last_launch_version_code", 0), 1000000);

    // Everything reached the disk, the preference-store copy included.
    platform::PreferenceStore::Init(dataDir);
    EXPECT_EQ(platform::PreferenceStore::GetString("PlayerPref_has_backup"), "1");
    EXPECT_EQ(platform::PreferenceStore::GetString("player_id"), SavedData::player_id);
    EXPECT_EQ(platform::PreferenceStore::GetString("android_persistentDataPath"), dataDir.string());
}

TEST_F(SavedDataTest, PlayerIdIsThreeDigitsThenThirteenCharacters) {
    SavedData::Init();
    // regex_match must cover the whole string, so this also fixes the length at 16.
    EXPECT_TRUE(std::regex_match(SavedData::player_id, std::regex("[0-9]{3}[0-9A-Z]{13}"))) << SavedData::player_id;
}

TEST_F(SavedDataTest, SecondLaunchCountsSessionAndKeepsPreviousFileAsBackup) {
    SavedData::Init();
    SavedData::SetInt("coins", 5);
    SavedData::Save();
    Flush();
    const std::string id = SavedData::player_id;
    // Taken before the relaunch, whose own save moves this file to the backup; the two are later
    // compared byte for byte.
    const std::string firstMain = ReadFile(SavedData::SAVED_DATA_FILE);

    auto settings = platform::SystemInfo::Settings();
    // The version code is major * 1000000 + minor * 1000 + patch, so 1.2.3 becomes 1002003.
    settings.version = "1.2.3";
    platform::SystemInfo::SetSettings(settings);
    clock->Advance(3600);
    log.Clear();
    Relaunch();
    Flush();
    // The settings belong to the process, so they are put back before the checks and do not reach
    // later tests.
    platform::SystemInfo::Reset();

    EXPECT_FALSE(SavedData::first_run);
    EXPECT_EQ(SavedData::session_num, 2);
    EXPECT_EQ(SavedData::player_id, id);
    EXPECT_EQ(SavedData::GetInt("coins", 0), 5);
    EXPECT_EQ(SavedData::last_launch_version_code, 1000000) << "the field holds the previous launch's code";
    EXPECT_EQ(SavedData::GetInt("last_launch_version_code", 0), 1002003);
    EXPECT_EQ(SavedData::first_launch_version_code, 1000000);
    EXPECT_EQ(SavedData::GetInt("session_num", 0), 2);
    EXPECT_EQ(ReadFile(SavedData::SAVED_DATA_FILE_BACKUP), firstMain);
    EXPECT_FALSE(Exists(SavedData::SAVED_DATA_FILE_TEMP)) << "the temp file became the main file";
    EXPECT_FALSE(log.Has("SavedData doesn't exist, creating new."));
}

TEST_F(SavedDataTest, DamagedMainFileIsReadFromTemp) {
    SavedData::Init();
    SavedData::SetInt("coins", 5);
    SavedData::Save();
    Flush();
    // The temp file gets the good text before the main file is cut off in the middle of a pair.
    // The backup dates from the save made by Init, before coins was set, so a value of 5 points to
    // the temp file.
    WriteFile(SavedData::SAVED_DATA_FILE_TEMP, ReadFile(SavedData::SAVED_DATA_FILE));
    WriteFile(SavedData::SAVED_DATA_FILE, "{\"pairs\":[{\"k\":\"coins\",");
    // Emptying the preference store rules it out as the source of coins.
    platform::PreferenceStore::DeleteAll();
    platform::PreferenceStore::Save();
    log.Clear();

    Relaunch();

    EXPECT_EQ(SavedData::GetInt("coins", 0), 5);
    EXPECT_EQ(SavedData::session_num, 2);
    EXPECT_EQ(log.CountContaining("SavedData::GetSavedData: Failed To read " + File(SavedData::SAVED_DATA_FILE).string() +
                                  " "),
              2)
        << "logged, and reported (the report is logged as not sent: no event service)";
    // Reading another file of the set is logged as an error but does not count as a recovery
    // event.
    EXPECT_EQ(RecoveryCause(AnalyticsEvents()), "<none>");
}

TEST_F(SavedDataTest, ADamagedFilesBytesReachTheLogEscapedNeverRaw) {
    SavedData::Init();
    SavedData::SetInt("coins", 5);
    SavedData::Save();
    Flush();
    // The bytes 0xff and 0xfe are not valid UTF-8, and 0x1b with "[2J" is the terminal sequence
    // that clears the screen, so raw output could garble a log or act on the terminal showing it.
    WriteFile(SavedData::SAVED_DATA_FILE, "{\"pairs\":[\xff\xfe\x1b[2J");
    log.Clear();

    Relaunch();

    bool reported = false;
    for (const auto& entry : log.entries()) {
        for (char c : entry.message) {
            // Plain char may be signed, in which case 0xff would compare as -1; the cast makes the
            // range check and the printed number correct. The accepted range is printable ASCII,
            // 0x20 to 0x7e, so a line break inside a message fails too.
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << "a raw byte " << int(byte) << " in: " << log.Dump();
        }
        if (entry.message.find("Failed To read") != std::string::npos) {
            reported = true;
            // This looks for four characters, a backslash followed by xff, not for the byte
            // itself.
            EXPECT_NE(entry.message.find("\\xff"), std::string::npos) << entry.message;
        }
    }
    EXPECT_TRUE(reported) << log.Dump();
}

TEST_F(SavedDataTest, MissingMainFileReadsNeitherTempNorBackupButThePreferenceCopy) {
    SavedData::Init();
    SavedData::SetInt("coins", 5);
    SavedData::Save();
    Flush();
    const std::string id = SavedData::player_id;
    // Temp and backup hold other values; without a main file they must not be read.
    const std::string other = ReadFile(SavedData::SAVED_DATA_FILE);
    std::string changed = other;
    // The searched text is 7 characters long and so is its replacement, which keeps the file size
    // and padding as they were. A later reading of 7 would mean the temp or backup file was used,
    // and 5 means the preference copy was.
    changed.replace(changed.find("\"v\":\"5\""), 7, "\"v\":\"7\"");
    WriteFile(SavedData::SAVED_DATA_FILE_TEMP, changed);
    WriteFile(SavedData::SAVED_DATA_FILE_BACKUP, changed);
    ASSERT_TRUE(platform::DataFolder::Delete(File(SavedData::SAVED_DATA_FILE)));

    Relaunch();

    EXPECT_FALSE(SavedData::first_run);
    EXPECT_EQ(SavedData::GetInt("coins", 0), 5) << "read from the preference store";
    EXPECT_TRUE(SavedData::HasKey("coins"));
    EXPECT_EQ(SavedData::player_id, id);
    EXPECT_EQ(SavedData::session_num, 2);
    EXPECT_EQ(RecoveryCause(AnalyticsEvents()), "file_does_not_exist");
}

TEST_F(SavedDataTest, UnreadableFileSetWithPreferenceCopyReportsParseFailure) {
    SavedData::Init();
    SavedData::SetInt("coins", 5);
    SavedData::Save();
    Flush();
    // An empty main file still exists, so the cause is file_parse_failed; deleting it would give
    // file_does_not_exist instead.
    WriteFile(SavedData::SAVED_DATA_FILE, "");
    // With temp and backup gone as well, the preference copy is the one source left for coins.
    ASSERT_TRUE(platform::DataFolder::Delete(File(SavedData::SAVED_DATA_FILE_TEMP)));
    ASSERT_TRUE(platform::DataFolder::Delete(File(SavedData::SAVED_DATA_FILE_BACKUP)));

    Relaunch();
    Flush();

    EXPECT_EQ(SavedData::GetInt("coins", 0), 5);
    EXPECT_EQ(RecoveryCause(AnalyticsEvents()), "file_parse_failed");
    // The next file holds what the store has by then; the rest stays in the preference store.
    Relaunch();
    EXPECT_EQ(SavedData::GetInt("coins", 0), 5);
    EXPECT_EQ(SavedData::session_num, 3);
}

TEST_F(SavedDataTest, ChangedDataFolderIsReportedAndRecorded) {
    // Planted before Init, which compares the recorded folder with the current one, reports the
    // difference and then records the current folder.
    platform::PreferenceStore::SetString("android_persistentDataPath", "/old/place/fluffins");
    SavedData::Init();
    EXPECT_EQ(RecoveryCause(AnalyticsEvents()), "data_path_changed");
    EXPECT_EQ(platform::PreferenceStore::GetString("android_persistentDataPath"), dataDir.string());
}

TEST_F(SavedDataTest, DamagedSessionValueIsLoggedAndReadAsAbsent) {
    // "twelve" cannot be read as a count, so the session number starts from 0 and becomes 1. The
    // values beside it are unaffected: 90 and 4 still load, and the player id is kept rather than
    // created again.
    std::map<std::string, std::string> pairs{{"player_id", "123ABCDEFGHIJKLM"},
                                             {"session_num", "twelve"},
                                             {"total_play_time", "90"},
                                             {"coins", "4"}};
    std::string text = SavedData::GenerateJSON(pairs);
    // AddPadding changes the text in place, giving the planted file the same form as one written
    // by a save.
    SavedData::AddPadding(text);
    WriteFile(SavedData::SAVED_DATA_FILE, text);

    ASSERT_NO_THROW(SavedData::Init());

    EXPECT_EQ(SavedData::session_num, 1);
    EXPECT_EQ(SavedData::total_play_time, 90);
    EXPECT_EQ(SavedData::player_id, "123ABCDEFGHIJKLM");
    EXPECT_EQ(SavedData::GetInt("coins", 0), 4);
    EXPECT_TRUE(log.HasContaining("\"session_num\" is not a whole number"));
    // Other callers still get the format error.
    SavedData::SetString("broken", "x");
    EXPECT_THROW(SavedData::GetInt("broken", 0), engine::FormatError);
}

TEST_F(SavedDataTest, ASessionCountAtTheLimitStaysThereRatherThanWrapping) {
    // 2147483647 is the largest 32-bit int. Counting this launch would overflow, which is
    // undefined for signed integers, so the count is held and a message logged.
    std::map<std::string, std::string> pairs{{"player_id", "123ABCDEFGHIJKLM"}, {"session_num", "2147483647"}};
    std::string text = SavedData::GenerateJSON(pairs);
    SavedData::AddPadding(text);
    WriteFile(SavedData::SAVED_DATA_FILE, text);

    SavedData::Init();
    EXPECT_EQ(SavedData::session_num, 2147483647);
    EXPECT_EQ(SavedData::GetString("session_num", ""), "2147483647");
    EXPECT_TRUE(log.HasContaining("\"session_num\" is at the largest count")) << log.Dump();
}

TEST_F(SavedDataTest, GettersFallBackToThePreferenceStoreThenTheDefault) {
    SavedData::Init();
    // Written past SavedData, so the value is absent from its own pairs and has to come from the
    // second place a getter looks.
    platform::PreferenceStore::SetString("only_in_preferences", "kept");
    EXPECT_EQ(SavedData::GetString("only_in_preferences", "default"), "kept");
    EXPECT_TRUE(SavedData::HasKey("only_in_preferences"));
    EXPECT_EQ(SavedData::GetString("absent", "default"), "default");
    // A default of nullopt lets a caller tell an absent key from one that holds empty text.
    EXPECT_FALSE(SavedData::GetString("absent", std::nullopt).has_value());
    EXPECT_FALSE(SavedData::GetJSON("absent", std::nullopt).has_value());
    EXPECT_EQ(SavedData::GetInt("absent", 7), 7);
    EXPECT_FALSE(SavedData::HasKey("absent"));

    SavedData::SetString("gone", "1");
    // The key must leave both places. If the preference copy stayed, the fallback would bring the
    // deleted value back.
    SavedData::DeleteKey("gone");
    EXPECT_FALSE(SavedData::HasKey("gone"));
    EXPECT_FALSE(platform::PreferenceStore::HasKey("gone"));
}

TEST_F(SavedDataTest, HasKeyInitialisesTheStore) {
    EXPECT_FALSE(SavedData::initialized);
    // No Init call comes first: the query itself runs the launch, which is why the session number
    // is 1 afterwards.
    EXPECT_FALSE(SavedData::HasKey("anything"));
    EXPECT_TRUE(SavedData::initialized);
    EXPECT_EQ(SavedData::session_num, 1);
}

TEST_F(SavedDataTest, WritesBeforeInitAreLoggedNotKept) {
    // Unlike HasKey, a setter does not start the store. The value is dropped, and the later Init
    // does not bring it back.
    SavedData::SetInt("early", 3);
    EXPECT_TRUE(log.HasContaining("\"early\" was written before SavedData.Init"));
    SavedData::Init();
    EXPECT_FALSE(SavedData::HasKey("early"));
}

TEST_F(SavedDataTest, CommaDecimalMarksAreWrittenAndRead) {
    // German number format uses a comma as the decimal mark, so 2.5 is stored as "2,5".
    engine::Culture::SetCurrent(*engine::Culture::Find("de-DE"));
    clock->SetUtcNowUnixSeconds(1768471200.5);
    SavedData::Init();
    SavedData::SetDouble("ratio", 2.5);
    EXPECT_EQ(SavedData::GetString("ratio", ""), "2,5");
    EXPECT_EQ(SavedData::GetDouble("ratio", 0), 2.5);
    SavedData::SetString("typed", "2,5");
    EXPECT_EQ(SavedData::GetDouble("typed", 0), 2.5);
    EXPECT_EQ(SavedData::GetString("first_launch_timestamp", ""), "1768471200,5");

    Relaunch();
    EXPECT_EQ(SavedData::first_launch_timestamp, 1768471200.5);
    engine::Culture::ResetCurrent();
    // "2,5" is read with the comma as a decimal mark here too; taking it for a group separator
    // would give 25.
    EXPECT_EQ(SavedData::GetDouble("ratio", 0), 2.5) << "either mark reads";
}

TEST_F(SavedDataTest, TwoSavesInOneFrameAreWrittenInOrderEachWithItsOwnText) {
    SavedData::Init();
    Flush();
    SavedData::SetString("step", "first");
    ASSERT_TRUE(SavedData::Save());
    // The store changes while the first write may still be queued. Each save must carry the text
    // from the moment of its call: if the text were built when the write runs, both files could
    // hold "second".
    SavedData::SetString("step", "second");
    ASSERT_TRUE(SavedData::Save());
    Flush();
    EXPECT_NE(ReadFile(SavedData::SAVED_DATA_FILE).find("\"v\":\"second\""), std::string::npos);
    EXPECT_NE(ReadFile(SavedData::SAVED_DATA_FILE_BACKUP).find("\"v\":\"first\""), std::string::npos);
}

TEST_F(SavedDataTest, AutosaveRunsOneSecondOfCappedFrameTimeAfterTheFirstChange) {
    SavedData::Init();
    Flush();
    // Waits for queued writes before reading, so a false result means that no save was started,
    // not that one is still under way.
    auto savedStep = [&] {
        EXPECT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(10)));
        std::string main = ReadFile(SavedData::SAVED_DATA_FILE);
        return main.find("\"k\":\"step\"") != std::string::npos;
    };
    // Step comes first because Update works from the frame time that Step has just set.
    auto frame = [&](float dt) {
        engine->Step(dt);
        SavedData::Update();
    };

    SavedData::SetString("step", "1");
    // The wait is counted from the change to step: frames 1 to 59 must leave the file alone and
    // frame 60 writes it. The change to later at frame 30 goes out in the same save.
    for (int i = 1; i <= 59; ++i) {
        frame(kFrame);
        // A later change does not restart the wait.
        if (i == 30) SavedData::SetString("later", "x");
        ASSERT_FALSE(savedStep()) << "saved after " << i << " frames";
    }
    frame(kFrame);
    EXPECT_TRUE(savedStep());
    EXPECT_NE(ReadFile(SavedData::SAVED_DATA_FILE).find("\"k\":\"later\""), std::string::npos);

    // A long frame counts only up to the engine's maximum frame time (1/3 s).
    SavedData::SetString("long", "1");
    // Each 2 second frame adds 1/3 second to the wait, so two of them reach 2/3 and the third
    // completes the second.
    frame(2.0f);
    frame(2.0f);
    ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(10)));
    EXPECT_EQ(ReadFile(SavedData::SAVED_DATA_FILE).find("\"k\":\"long\""), std::string::npos);
    frame(2.0f);
    ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(10)));
    EXPECT_NE(ReadFile(SavedData::SAVED_DATA_FILE).find("\"k\":\"long\""), std::string::npos);
    // Play time uses the capped frames as well: the three long ones add 1.0, not 6.0. The
    // tolerance allows for rounding in the float sums.
    EXPECT_NEAR(SavedData::total_play_time, 60 * kFrame + 1.0, 1e-5);

    SavedData::SetAutosaveState(false);
    SavedData::SetString("off", "1");
    // 120 frames is twice the autosave wait, so an autosave that was still on would have written
    // by now.
    for (int i = 0; i < 120; ++i) frame(kFrame);
    ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(10)));
    EXPECT_EQ(ReadFile(SavedData::SAVED_DATA_FILE).find("\"k\":\"off\""), std::string::npos);
}

TEST_F(SavedDataTest, FailedWriteIsReportedAndRetriedByTheAutosave) {
    SavedData::Init();
    Flush();
    const std::string before = ReadFile(SavedData::SAVED_DATA_FILE);
    // A folder where the temp file should go makes every write fail.
    ASSERT_TRUE(platform::DataFolder::Delete(File(SavedData::SAVED_DATA_FILE_TEMP)));
    ASSERT_TRUE(platform::DataFolder::CreateDirectories(File(SavedData::SAVED_DATA_FILE_TEMP)));

    SavedData::SetInt("coins", 9);
    // True means accepted for writing. The failure happens afterwards, so it shows in the log and
    // not in this result.
    EXPECT_TRUE(SavedData::Save()) << "the write was queued";
    Flush();
    EXPECT_TRUE(log.HasContaining("SavedData::SaveToFile: Could not open"));
    EXPECT_EQ(ReadFile(SavedData::SAVED_DATA_FILE), before) << "the last good file stays";

    ASSERT_TRUE(platform::DataFolder::RemoveAll(File(SavedData::SAVED_DATA_FILE_TEMP)));
    // No setter is called after the failure, so the write happens just if the failed save left its
    // change marked as unsaved. The loop runs one frame past the 60 that the wait takes.
    for (int i = 0; i < 61; ++i) {
        engine->Step(kFrame);
        SavedData::Update();
    }
    Flush();
    EXPECT_NE(ReadFile(SavedData::SAVED_DATA_FILE).find("\"k\":\"coins\""), std::string::npos);
}

TEST_F(SavedDataTest, SaveOfAGivenMapNeedsTheSessionKeysAndLeavesTheStoreUnsaved) {
    SavedData::Init();
    Flush();
    // There is no session_num among other keys, so the map is refused before anything is written.
    std::map<std::string, std::string> incomplete{{"player_id", "x"}, {"coins", "1"}};
    EXPECT_FALSE(SavedData::Save(&incomplete));
    EXPECT_TRUE(log.Has("Failed parsing save parameters"));
    EXPECT_TRUE(log.Has("Failed saving data."));

    SavedData::SetInt("store_only", 1);
    // Saving a given map also loads its session values into the fields, so session_num becomes 8.
    // The timestamp has a decimal comma and reads as 1700000000.25.
    std::map<std::string, std::string> snapshot{{"player_id", "111AAAAAAAAAAAAA"},
                                                {"session_num", "8"},
                                                {"total_play_time", "100"},
                                                {"first_launch_timestamp", "1700000000,25"},
                                                {"first_launch_version_code", "1000000"},
                                                {"coins", "12"}};
    engine::Culture::SetCurrent(*engine::Culture::Find("de-DE"));
    EXPECT_TRUE(SavedData::Save(&snapshot));
    engine::Culture::ResetCurrent();
    ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(10)));
    std::string main = ReadFile(SavedData::SAVED_DATA_FILE);
    EXPECT_NE(main.find("\"v\":\"12\""), std::string::npos);
    // The file was built from the map alone, so the store's own key is not in it yet.
    EXPECT_EQ(main.find("store_only"), std::string::npos);
    EXPECT_EQ(SavedData::session_num, 8);
    EXPECT_EQ(SavedData::first_launch_timestamp, 1700000000.25);

    // The store's own change is still unsaved, so the autosave writes it.
    for (int i = 0; i < 61; ++i) {
        engine->Step(kFrame);
        SavedData::Update();
    }
    Flush();
    EXPECT_NE(ReadFile(SavedData::SAVED_DATA_FILE).find("store_only"), std::string::npos);
}

TEST_F(SavedDataTest, ClearDeletesTheFilesAndPreferencesButKeepsSessionFields) {
    SavedData::Init();
    SavedData::SetInt("coins", 3);
    SavedData::Save();
    SavedData::Save();
    Flush();
    // A backup appears once a second write replaces an existing main file, so this confirms there
    // is one for Clear to delete.
    ASSERT_TRUE(Exists(SavedData::SAVED_DATA_FILE_BACKUP));
    const std::string id = SavedData::player_id;

    SavedData::Clear();

    EXPECT_EQ(log.Count("Data cleared from saved_data.json"), 1);
    EXPECT_EQ(log.Count("Data cleared from saved_data_backup.json"), 1);
    EXPECT_FALSE(Exists(SavedData::SAVED_DATA_FILE));
    EXPECT_FALSE(Exists(SavedData::SAVED_DATA_FILE_BACKUP));
    EXPECT_FALSE(SavedData::HasKey("coins"));
    // Clear empties the stored values but leaves the fields in memory, so the session goes on
    // under the same player id.
    EXPECT_EQ(SavedData::player_id, id);
    // Loading the preference store again from its folder shows that the keys are gone from disk,
    // not just from memory.
    platform::PreferenceStore::Init(dataDir);
    EXPECT_FALSE(platform::PreferenceStore::HasKey("PlayerPref_has_backup"));
}

TEST_F(SavedDataTest, ExportWritesTheStoreIntoASubfolderOnly) {
    SavedData::Init();
    // Removes the session keys written by Init, so that the export holds one pair and its full
    // text can be spelled out below.
    SavedData::Clear();
    SavedData::SetString("a", "1");
    ASSERT_TRUE(platform::DataFolder::CreateDirectories(dataDir / "snapshot"));
    SavedData::Export("snapshot");
    // A path that climbs out of the data folder and an absolute path are both refused, which
    // accounts for the two log messages expected below.
    SavedData::Export("../outside");
    SavedData::Export("/tmp");
    Flush();

    std::string expected = "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"a\",\n\t\t\t\"v\":\"1\"\n\t\t}\n\t]\n}";
    expected += '\n';
    // The JSON takes 48 characters and the line break one more, so 99951 spaces fill the file up
    // to 100000.
    expected.append(100000 - expected.size(), ' ');
    EXPECT_EQ(ReadFile("snapshot/saved_data.json"), expected);
    EXPECT_EQ(ReadFile("snapshot/saved_data.json").size(), 100000u);
    EXPECT_EQ(log.CountContaining("is not a folder inside the data folder"), 2);
    EXPECT_FALSE(platform::DataFolder::FileExists(dataDir.parent_path() / "outside" / "saved_data.json"));
}

TEST_F(SavedDataTest, ErrorReportsGoToTheEventServiceFiveTimesAtMost) {
    testsupport::LoopbackServer server;
    server.Answer("/v3/insert/temp_event", 200, "ok");
    UseEventService(server.Url("/"));
    SavedData::Init();

    const std::string message = "SavedData::GetSavedData: Failed To read /x y&z=1#frag";
    // Six calls against a limit of five; the limit counts reports even when the message is the
    // same.
    for (int i = 0; i < 6; ++i) SavedData::SendError(message);
    ASSERT_TRUE(server.WaitForRequests(5, std::chrono::seconds(10)));
    // The wait above ends as soon as five requests are in, so this pause gives a sixth one time to
    // arrive and be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 5u) << "the sixth report is not sent";
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/v3/insert/temp_event");
    platform::QueryParams expected{{"title", "test"},
                                   {"bundle_id", "com.plumora.fluffins"},
                                   {"param1", "saved_data_error_v2"},
                                   {"param2", "error_message"},
                                   {"event_data", message}};
    EXPECT_EQ(requests[0].query, expected);
    // The raw query shows the escaping. An unescaped & would split the message into a second
    // parameter, and # would begin a fragment, which is not sent to a server.
    EXPECT_NE(requests[0].rawQuery.find("%26z%3D1%23frag"), std::string::npos) << requests[0].rawQuery;
}

TEST_F(SavedDataTest, ErrorReportsWithoutAnEventServiceAreOnlyLogged) {
    SavedData::Init();
    SavedData::SendError("broken");
    EXPECT_TRUE(log.Has("SavedData::SendError: no event service address is set, so this report is not sent: broken"));
}

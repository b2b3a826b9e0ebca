/*
 * Checks the saved data file itself: its exact text and padding, which values survive a round
 * trip, and which source is used when the main file is damaged. The round-trip tests save, flush,
 * empty the preference store and relaunch, so that the values can only come from the file. The
 * damage tests place files in the data folder before Init and tell from the value read which
 * source was used. The fixture's helpers supply file access, the relaunch and the captured log.
 */
#include <gtest/gtest.h>

#include <random>

#include "tests/support/SavedDataFixture.h"

class SavedDataFiles : public SavedDataFixture {
protected:
    /// Error lines that start with `prefix` (error reports repeat the text in their own lines).
    int ErrorsStartingWith(const std::string& prefix) const {
        int count = 0;
        // rfind with position 0 matches only at the very start of the message, so text repeated
        // later in a line is not counted. Each match adds 1.
        for (const auto& entry : log.entries())
            count += entry.type == platform::LogType::Error && entry.message.rfind(prefix, 0) == 0;
        return count;
    }

    /// A complete file text holding the session keys of `id` and coins = `coins`.
    static std::string FileWithCoins(const std::string& id, int coins) {
        std::map<std::string, std::string> pairs{{"player_id", id},
                                                 {"session_num", "4"},
                                                 {"total_play_time", "60"},
                                                 {"first_launch_timestamp", "1700000000"},
                                                 {"first_launch_version_code", "1000000"},
                                                 {"coins", std::to_string(coins)}};
        std::string text = SavedData::GenerateJSON(pairs);
        // Pads the text in place, so callers get the same layout as a real save: the JSON, a line
        // break, then spaces.
        SavedData::AddPadding(text);
        return text;
    }
};

TEST_F(SavedDataFiles, OnePairFileTextIsFixedToTheCharacter) {
    std::string text = SavedData::GenerateJSON({{"a", "1"}});
    EXPECT_EQ(text, "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"a\",\n\t\t\t\"v\":\"1\"\n\t\t}\n\t]\n}");
    // Taken before padding, as it marks where the JSON ends and the line break must follow.
    const std::size_t json = text.size();
    SavedData::AddPadding(text);
    ASSERT_EQ(text.size(), 100000u);
    EXPECT_EQ(text[json], '\n');
    EXPECT_EQ(text.find_first_not_of(' ', json + 1), std::string::npos);

    std::string pairs = SavedData::GenerateJSON({{"a", "1"}, {"b", "2"}});
    EXPECT_EQ(pairs, "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"a\",\n\t\t\t\"v\":\"1\"\n\t\t},\n\t\t{\n\t\t\t\"k\":\"b\",\n\t\t\t\"v\":"
                     "\"2\"\n\t\t}\n\t]\n}");

    // Long texts get no padding; characters are counted as UTF-16 units.
    std::string long_(100000, 'x');
    // A text already at 100000 characters is left alone and does not even get the line break.
    SavedData::AddPadding(long_);
    EXPECT_EQ(long_.size(), 100000u);
    std::string cats;
    for (int i = 0; i < 10; ++i) cats += "\xF0\x9F\x90\xB1";  // 20 UTF-16 units, 40 bytes
    SavedData::AddPadding(cats);
    // The ten emoji count as 20 units, so one line break and 99979 spaces fill up to 100000. In
    // bytes that is 40 + 1 + 99979 = 100020.
    EXPECT_EQ(cats.size(), 40u + 1 + (100000 - 20 - 1));
}

TEST_F(SavedDataFiles, EveryValueRoundTripsThroughTheFile) {
    struct Case {
        const char* key;
        std::string value;
    };
    // The values starting with "{" matter most, as they are written by a different quote rule than
    // other text, whether or not they are valid JSON. The NUL is appended as a single character
    // because a literal would end there.
    const std::vector<Case> cases{
        {"quotes", "he said \"hi\""},
        {"backslash", "C:\\dir\\n"},
        {"controls", std::string("line\nbreak\ttab\r\x01\x1f") + '\0' + "end"},
        {"brace_plain_quotes", "{\"a\":1}"},
        {"brace_broken", "{not json \\ at all\""},
        {"brace_mixed_quotes", "{\"a\\\"b%:1}1}"},
        {"unicode", "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x90\xB1"},
        {"we\"ird\\key\n", "v"},
        {"empty", ""},
    };
    SavedData::Init();
    for (const Case& c : cases) SavedData::SetString(c.key, c.value);
    // JSON with escapes of its own: SetJSON must give it back exactly.
    const std::string json = R"({"t":"say \"hi\"","p":"C:\\dir","n":"a\nb","u":"\u00fc"})";
    SavedData::SetJSON("record", json);
    SavedData::SetJSON("simple", R"({"a":1,"b":"x"})");
    SavedData::SetString("bad_utf8", "ok\xFF\xFE");
    SavedData::Save();
    // The write has to finish before the preferences are emptied, or the values might exist in
    // neither place.
    Flush();
    // Read back from the file alone.
    platform::PreferenceStore::DeleteAll();
    // Stores the deletion as well, so the relaunch cannot find the old preferences again.
    platform::PreferenceStore::Save();

    Relaunch();
    EXPECT_FALSE(log.HasContaining("IsJsonFileValid")) << log.Dump();
    // The fallback "<absent>" separates a lost key from the case whose stored value really is
    // empty.
    for (const Case& c : cases) EXPECT_EQ(SavedData::GetString(c.key, "<absent>"), c.value) << c.key;
    EXPECT_EQ(SavedData::GetJSON("record", ""), json);
    EXPECT_EQ(SavedData::GetJSON("simple", ""), R"({"a":1,"b":"x"})");
    // Bytes that are not UTF-8 cannot be written as JSON: they become U+FFFD, and the save works.
    EXPECT_EQ(SavedData::GetString("bad_utf8", ""), "ok\xEF\xBF\xBD\xEF\xBF\xBD");

    // Files valid in the established form are still written in it.
    const std::string main = ReadFile(SavedData::SAVED_DATA_FILE);
    EXPECT_NE(main.find(R"("v":"{\"a\":1,\"b\":\"x\"}")"), std::string::npos);
    // This value went in through SetString, yet it is written like a JSON record because it starts
    // with "{".
    EXPECT_NE(main.find(R"("v":"{\"a\":1}")"), std::string::npos);
}

TEST_F(SavedDataFiles, RandomTextsRoundTripAsStringsAndAsJson) {
    // The pieces are chosen to collide when joined: a backslash may land before a quote, or before
    // "u00" to look like an unfinished escape.
    const std::vector<std::string> pieces{"a", "Z9", " ", "\"", "\\", "\\\"", "\n", "\t", "\x01", "\x1f", "\x7f", "/",
                                          "\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9F\x90\xB1", "{", "}", ":", ",", "u00"};
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(11);
    auto text = [&] {
        std::string result;
        for (int n = std::uniform_int_distribution<int>(0, 30)(random); n > 0; --n)
            result += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        return result;
    };
    std::vector<std::pair<std::string, std::string>> strings, jsons;
    for (int i = 0; i < 300; ++i) {
        // The number keeps the keys distinct: no piece begins with a digit, so "s1" plus a random
        // text cannot equal a key that starts with "s11".
        strings.emplace_back("s" + std::to_string(i) + text(), text());
        // Most of these are not valid JSON; SetJSON still has to return them character for
        // character.
        jsons.emplace_back("j" + std::to_string(i), "{" + text());
    }
    SavedData::Init();
    for (const auto& [key, value] : strings) SavedData::SetString(key, value);
    for (const auto& [key, value] : jsons) SavedData::SetJSON(key, value);
    SavedData::Save();
    Flush();
    platform::PreferenceStore::DeleteAll();
    platform::PreferenceStore::Save();

    Relaunch();
    EXPECT_FALSE(log.HasContaining("IsJsonFileValid")) << log.Dump();
    for (const auto& [key, value] : strings) EXPECT_EQ(SavedData::GetString(key, "<absent>"), value) << key;
    for (const auto& [key, value] : jsons) EXPECT_EQ(SavedData::GetJSON(key, "<absent>"), value) << key;
}

TEST_F(SavedDataFiles, FilesInTheEstablishedFormRead) {
    // As earlier versions wrote them: the quote rule for "{" values, padding, no escapes elsewhere.
    std::string text = "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"player_id\",\n\t\t\t\"v\":\"123ABCDEFGHIJKLM\"\n\t\t},"
                       "\n\t\t{\n\t\t\t\"k\":\"house\",\n\t\t\t\"v\":\"{\\\"rooms\\\":[1,2]}\"\n\t\t}\n\t]\n}";
    SavedData::AddPadding(text);
    WriteFile(SavedData::SAVED_DATA_FILE, text);
    // Init reads the hand-written file directly, so this guards against a change that could no
    // longer load files already on players' devices.
    SavedData::Init();
    EXPECT_EQ(SavedData::player_id, "123ABCDEFGHIJKLM");
    EXPECT_EQ(SavedData::GetJSON("house", ""), R"({"rooms":[1,2]})");
}

TEST_F(SavedDataFiles, BadMainFilesFallBackToTempThenBackupThenPreferences) {
    const std::string good = FileWithCoins("123ABCDEFGHIJKLM", 5);
    // Ends with the last closing brace. A cut anywhere before that end loses at least this brace,
    // so each truncated text is certain to be damaged.
    const std::string jsonEnd = good.substr(0, good.find_last_of('}') + 1);
    std::vector<std::pair<std::string, std::string>> bad{
        {"empty", ""},
        {"not JSON", "saved data, honest"},
        {"an array", "[1, 2]"},
        {"no pairs", "{\"other\":[]}"},
        {"pairs not a list", "{\"pairs\":{\"k\":\"a\",\"v\":\"b\"}}"},
        {"entry not an object", "{\"pairs\":[5]}"},
        {"value not a text", "{\"pairs\":[{\"k\":\"a\",\"v\":1}]}"},
        {"entry without value", "{\"pairs\":[{\"k\":\"a\"}]}"},
        {"raw control character", "{\"pairs\":[{\"k\":\"a\",\"v\":\"x\ny\"}]}"},
        {"invalid UTF-8", "{\"pairs\":[{\"k\":\"a\",\"v\":\"\xC3\x28\"}]}"},
    };
    std::mt19937 cuts(7);
    for (int i = 0; i < 12; ++i) {
        // The largest cut, size - 1, removes just the final brace; a cut at 0 gives an empty file.
        std::size_t at = std::uniform_int_distribution<std::size_t>(0, jsonEnd.size() - 1)(cuts);
        bad.emplace_back("truncated at " + std::to_string(at), good.substr(0, at));
    }

    for (const auto& [name, text] : bad) {
        SCOPED_TRACE(name);
        // Pass 0 has a good temp file, pass 1 a damaged temp file and a good backup, and pass 2 a
        // damaged temp file and no backup, which leaves the preferences.
        for (int fallback = 0; fallback < 3; ++fallback) {
            // Clears what the previous pass loaded, so that Init reads the sources again.
            SavedData::ResetForTests();
            platform::PreferenceStore::DeleteAll();
            platform::PreferenceStore::SetString("coins", "9");
            platform::PreferenceStore::SetString("PlayerPref_has_backup", "1");
            platform::PreferenceStore::Save();
            // The previous pass's own save may have left good files here, which would hide the
            // fallback being tested.
            platform::DataFolder::Delete(File(SavedData::SAVED_DATA_FILE_TEMP));
            platform::DataFolder::Delete(File(SavedData::SAVED_DATA_FILE_BACKUP));
            WriteFile(SavedData::SAVED_DATA_FILE, text);
            if (fallback == 0) WriteFile(SavedData::SAVED_DATA_FILE_TEMP, FileWithCoins("123ABCDEFGHIJKLM", 6));
            if (fallback >= 1) WriteFile(SavedData::SAVED_DATA_FILE_TEMP, text);
            if (fallback == 1) WriteFile(SavedData::SAVED_DATA_FILE_BACKUP, FileWithCoins("123ABCDEFGHIJKLM", 7));
            log.Clear();

            platform::PreferenceStore::Init(dataDir);
            ASSERT_NO_THROW(SavedData::Init());
            // Each source holds its own number, so the value names the one used: 6 for temp, 7 for
            // backup and 9 for the preferences.
            EXPECT_EQ(SavedData::GetInt("coins", 0), fallback == 0 ? 6 : fallback == 1 ? 7 : 9);
            EXPECT_FALSE(SavedData::first_run);
            // The space after the path ends the match there, so an error about a file with a
            // longer name that begins the same is not counted.
            EXPECT_EQ(ErrorsStartingWith("SavedData::GetSavedData: Failed To read " +
                                         File(SavedData::SAVED_DATA_FILE).string() + " "),
                      1);
            Flush();
            // The next write is good again.
            auto reread = SavedDataParserPairs::FromJson(ReadFile(SavedData::SAVED_DATA_FILE));
            EXPECT_TRUE(reread) << reread.errorText();
        }
    }
    // A cut inside the padding leaves a whole file: it is read as it is.
    SavedData::ResetForTests();
    // Keeps the line break and nine spaces of padding, so the JSON is whole and the file still
    // counts as good.
    WriteFile(SavedData::SAVED_DATA_FILE, good.substr(0, jsonEnd.size() + 10));
    SavedData::Init();
    EXPECT_EQ(SavedData::GetInt("coins", 0), 5);
}

TEST_F(SavedDataFiles, AKeyThatIsNotUtf8FindsItsValueAfterARestart) {
    // The literal is split because a hex escape takes as many digits as follow, and the 3 would
    // become part of it.
    const std::string key = "room\xFF" "3";
    SavedData::Init();
    SavedData::SetString(key, "blue");
    SavedData::SetInt(key + "n", 4);
    EXPECT_EQ(SavedData::GetString(key, ""), "blue");
    SavedData::Save();
    Relaunch();
    EXPECT_TRUE(SavedData::HasKey(key));
    EXPECT_EQ(SavedData::GetString(key, "<lost>"), "blue");
    EXPECT_EQ(SavedData::GetInt(key + "n", 0), 4);
    SavedData::DeleteKey(key);
    EXPECT_FALSE(SavedData::HasKey(key));
    // Logged and reported once per key, however often it is used.
    EXPECT_EQ(log.CountContaining("the key \"room\xEF\xBF\xBD" "3\" is not valid UTF-8"), 2) << log.Dump();
    // The closing quote right after the 3 keeps the second key, which ends in "n", out of both
    // counts.
    EXPECT_EQ(log.CountContaining("this report is not sent: SavedData: the key \"room\xEF\xBF\xBD" "3\""), 1);
}

TEST_F(SavedDataFiles, AnOversizedMainFileIsDamagedAndNotReadWhole) {
    const std::string good = FileWithCoins("123ABCDEFGHIJKLM", 5);
    WriteFile(SavedData::SAVED_DATA_FILE, good);
    WriteFile(SavedData::SAVED_DATA_FILE_TEMP, good);
    // Sparse: the size is there without the bytes, so the test stays quick.
    std::filesystem::resize_file(File(SavedData::SAVED_DATA_FILE), SavedData::MAX_FILE_BYTES + 1);
    SavedData::Init();
    EXPECT_EQ(SavedData::GetInt("coins", 0), 5) << "read from the temp file";
    // Both files hold the same coins, so it is this log line that shows the main file was refused
    // for its size.
    EXPECT_TRUE(log.HasContaining("saved_data.json the file is " + std::to_string(SavedData::MAX_FILE_BYTES + 1) +
                                  " bytes, more than the"))
        << log.Dump();
}

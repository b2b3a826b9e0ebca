/*
 * Tests a process-wide key-value store that is kept in memory and written to one file on Save.
 * Because the store is static, the fixture points it at its own folder before each test and resets
 * it afterwards. Tests imitate a restart by calling Reload, which reads the file again. Errors
 * logged on the way gather in errors_, so a test can require a report or the lack of one.
 */
#include "platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include "tests/platform/TempFolder.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

using platform::DataFolder;
using platform::PreferenceStore;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetMainThread();
        // Registered before Init so that errors from the first load are caught too. It captures
        // this, so TearDown must remove it while the fixture still exists.
        logToken_ = platform::Log::AddListener([this](const platform::LogEntry& entry) {
            if (entry.type == platform::LogType::Error) errors_.push_back(entry.message);
        });
        PreferenceStore::Init(folder_.path());
    }
    void TearDown() override {
        platform::Log::RemoveListener(logToken_);
        // The static store outlives the fixture; without this the next user would find this test's
        // values.
        PreferenceStore::Reset();
    }

    std::filesystem::path StoreFile() const { return folder_ / PreferenceStore::kFileName; }
    // Running Init again drops unsaved changes and takes the values from the file, as a new start
    // would.
    void Reload() { PreferenceStore::Init(folder_.path()); }

    TempFolder folder_;
    std::vector<std::string> errors_;
    int logToken_ = 0;
};

TEST_F(PreferenceStoreTest, TypedValuesWithDefaultsForMissingKeysAndOtherTypes) {
    PreferenceStore::SetString("name", "Fluffy");
    PreferenceStore::SetInt("count", -42);
    PreferenceStore::SetFloat("volume", 0.75f);

    EXPECT_EQ(PreferenceStore::GetString("name", "none"), "Fluffy");
    EXPECT_EQ(PreferenceStore::GetInt("count", 7), -42);
    EXPECT_EQ(PreferenceStore::GetFloat("volume", 1.0f), 0.75f);
    // An int also reads as a float; other mismatches give the default.
    EXPECT_EQ(PreferenceStore::GetFloat("count", 1.0f), -42.0f);
    EXPECT_EQ(PreferenceStore::GetInt("name", 7), 7);
    // A float is not cut down to an int: 0.75 gives the default 7, not 0.
    EXPECT_EQ(PreferenceStore::GetInt("volume", 7), 7);
    EXPECT_EQ(PreferenceStore::GetString("count", "none"), "none");
    EXPECT_EQ(PreferenceStore::GetString("missing", "none"), "none");

    // Setting a key replaces its type along with its value, so the int read below no longer
    // matches.
    PreferenceStore::SetString("count", "now text");
    EXPECT_EQ(PreferenceStore::GetString("count"), "now text");
    EXPECT_EQ(PreferenceStore::GetInt("count", 7), 7);
}

TEST_F(PreferenceStoreTest, HasKeyDeleteKeyAndDeleteAll) {
    PreferenceStore::SetString("android_persistentDataPath", "/data");
    PreferenceStore::SetString("PlayerPref_has_backup", "1");
    EXPECT_TRUE(PreferenceStore::HasKey("PlayerPref_has_backup"));

    PreferenceStore::DeleteKey("PlayerPref_has_backup");
    // Deleting a key that was never set does nothing.
    PreferenceStore::DeleteKey("never-set");
    EXPECT_FALSE(PreferenceStore::HasKey("PlayerPref_has_backup"));
    EXPECT_TRUE(PreferenceStore::HasKey("android_persistentDataPath"));

    PreferenceStore::DeleteAll();
    EXPECT_FALSE(PreferenceStore::HasKey("android_persistentDataPath"));
    // An empty store must save as well, and its file must load as empty.
    ASSERT_TRUE(PreferenceStore::Save());
    Reload();
    EXPECT_FALSE(PreferenceStore::HasKey("android_persistentDataPath"));
}

// Keys are found through an index of their places; a deletion moves every later key up one.
TEST_F(PreferenceStoreTest, KeysAfterADeletedOneKeepTheirValuesAndOrder) {
    // Deleting key1 moves key2, key3 and key4 from places 2, 3, 4 to 1, 2, 3. With a stale index
    // the write to key3 would land on place 3 and change key4 instead.
    for (int i = 0; i < 5; ++i) PreferenceStore::SetInt("key" + std::to_string(i), i);
    PreferenceStore::DeleteKey("key1");
    PreferenceStore::SetInt("key3", 30);
    PreferenceStore::SetInt("key5", 5);
    ASSERT_TRUE(PreferenceStore::Save());
    Reload();
    // The -1 stands for the deleted key1 and is the default passed to GetInt below.
    const int expected[] = {0, -1, 2, 30, 4, 5};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(PreferenceStore::GetInt("key" + std::to_string(i), -1), expected[i]) << i;
    std::string text = DataFolder::ReadAllText(StoreFile()).value();
    // Searching with the quotes matches whole key names. An update keeps a key's place, while the
    // new key5 goes to the end.
    EXPECT_LT(text.find("\"key3\""), text.find("\"key4\""));
    EXPECT_LT(text.find("\"key4\""), text.find("\"key5\""));
}

TEST_F(PreferenceStoreTest, SavedValuesSurviveAReloadInFirstSetOrder) {
    PreferenceStore::SetString("zebra", "stripes \"quoted\" \xC3\xA9");
    PreferenceStore::SetInt("apple", 1);
    PreferenceStore::SetFloat("mango", 0.1f);
    PreferenceStore::SetInt("zebra", 5);  // keeps its place
    PreferenceStore::SetString("zebra", "back to text");
    ASSERT_TRUE(PreferenceStore::Save());

    // Unsaved changes do not reach the file.
    PreferenceStore::SetInt("unsaved", 1);
    Reload();
    EXPECT_EQ(PreferenceStore::GetString("zebra"), "back to text");
    EXPECT_EQ(PreferenceStore::GetInt("apple"), 1);
    EXPECT_EQ(PreferenceStore::GetFloat("mango"), 0.1f);
    EXPECT_FALSE(PreferenceStore::HasKey("unsaved"));

    std::string text = DataFolder::ReadAllText(StoreFile()).value();
    EXPECT_LT(text.find("\"zebra\""), text.find("\"apple\""));
    EXPECT_LT(text.find("\"apple\""), text.find("\"mango\""));
    EXPECT_NE(text.find("0.1"), std::string::npos);
    // Floats are saved in a short form that reads back as the same float. The search rules out
    // both six fixed decimals and the widened double, 0.10000000149011612.
    EXPECT_EQ(text.find("0.100000"), std::string::npos) << text;
    // errors_ has been collecting since before the first Init, so neither the loads nor the save
    // reported an error.
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferenceStoreTest, ADamagedFileIsLoggedAndReadAsEmpty) {
    // Among the cases, [1, 2] is valid JSON but not an object, and an empty file counts as damaged
    // rather than as a new store. The last literal is split because the c of control is a hex
    // digit and would be taken into \x01.
    for (const char* damaged : {"{\"a\": \"1\"", "[1, 2]", "", "\x01\x02garbage", "{\"a\": \"raw\x01" "control\"}"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(damaged)));
        // Each pass starts from no errors, so the count of one belongs to this file's load alone.
        errors_.clear();
        ASSERT_TRUE(DataFolder::WriteAllText(StoreFile(), damaged));
        Reload();

        EXPECT_EQ(PreferenceStore::GetString("a", "default"), "default");
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(StoreFile().string()), std::string::npos) << errors_[0];

        // The store keeps working and the next save writes a sound file.
        PreferenceStore::SetString("a", "fresh");
        ASSERT_TRUE(PreferenceStore::Save());
        Reload();
        EXPECT_EQ(PreferenceStore::GetString("a"), "fresh");
        // Still one: loading the newly saved file added no error.
        EXPECT_EQ(errors_.size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, WithoutInitItUsesTheDataFolderAndCreatesIt) {
    // After Reset the store opens itself on first use, so the path has to be set before the next
    // Set or Get.
    DataFolder::SetPath(folder_ / "not-yet-created");
    PreferenceStore::Reset();
    PreferenceStore::SetInt("session_num", 3);
    ASSERT_TRUE(PreferenceStore::Save());
    EXPECT_TRUE(DataFolder::FileExists(folder_ / "not-yet-created" / PreferenceStore::kFileName));

    // Forgets the values in memory, so the 3 below can only come from the file.
    PreferenceStore::Reset();
    EXPECT_EQ(PreferenceStore::GetInt("session_num"), 3);
    // The path is shared by the whole process and must not go on pointing into this test's folder.
    DataFolder::SetPath({});
}

TEST_F(PreferenceStoreTest, InMemoryStoreNeverTouchesTheDisk) {
    PreferenceStore::SetInt("on-disk", 1);
    ASSERT_TRUE(PreferenceStore::Save());
    // Switching drops the values loaded from disk. Save then reports success without writing, so
    // callers need no special case for this mode.
    PreferenceStore::InitInMemory();
    EXPECT_FALSE(PreferenceStore::HasKey("on-disk"));
    PreferenceStore::SetInt("in-memory", 2);
    EXPECT_TRUE(PreferenceStore::Save());
    EXPECT_EQ(PreferenceStore::GetInt("in-memory"), 2);
    // Back on the file, the old value is there and the in-memory one is not, which shows that the
    // Save in between left the file alone.
    Reload();
    EXPECT_TRUE(PreferenceStore::HasKey("on-disk"));
    EXPECT_FALSE(PreferenceStore::HasKey("in-memory"));
}

TEST_F(PreferenceStoreTest, ASaveThatCannotWriteReportsAndLogsTheError) {
    // A plain file takes the place of the folder, so no store file can be created beneath it,
    // whatever the user's permissions.
    ASSERT_TRUE(DataFolder::WriteAllText(folder_ / "a-file", "x"));
    PreferenceStore::Init(folder_ / "a-file");  // a folder path that is a file
    PreferenceStore::SetInt("x", 1);
    platform::Status saved = PreferenceStore::Save();
    EXPECT_FALSE(saved);
    // The failure arrives both as the returned status and in the log. Only the last entry is
    // examined, so an error logged earlier, by Init for example, would not upset the test.
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.back().find("could not save"), std::string::npos) << errors_.back();
    EXPECT_NE(errors_.back().find("a-file"), std::string::npos) << errors_.back();
}

}  // namespace

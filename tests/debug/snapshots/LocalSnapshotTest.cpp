/*
 * Exercises local snapshots on real files in the test's data folder: what a snapshot copies, what
 * loading, removing and resetting do to the folder, and which names are turned away. A test
 * usually puts the game into a state through SavedData and Write, calls the controller, then
 * compares files, keys and recorded messages. The last two tests lay out by hand what an
 * interrupted replacement leaves on disk, then start SavedData again over it to see how that is
 * settled.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/debug/snapshots/SnapshotFixture.h"
#include "foundation/save/SavedFilesReplacement.h"

using Plumora::SavedDataManager::SnapshotStorageType;

namespace {

class LocalSnapshot : public SnapshotFixture {};

// Compares whole relative paths, so "Item1.png" does not match "CraftedItems/Item1.png".
bool Holds(const std::vector<std::string>& files, const std::string& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
}

TEST_F(LocalSnapshot, KeepsOnlyTheSavedFilesNeverCachesOrTheKitsFiles) {
    // Set without a Save, so the saved data file expected in the snapshot cannot depend on the
    // test having flushed it.
    SavedData::SetInt("stars", 7);
    Write("CraftedItems/Item1.png", "picture");
    Write("app_config.json", "{}");
    Write("games_data.json", "{}");
    Write("image_cache/a.png", "x");
    Write("vungle_cache/ad.bin", "x");
    Write("no_backup/id", "x");
    Write("StreamingAssets/bundles/b", "x");
    // The sole file below Empty is an excluded one, which leaves the whole branch with nothing to
    // keep.
    Write("Empty/Deeper/.DS_Store", "x");

    Controller::CreateSnapshot("first", SnapshotStorageType::Local);

    // Paths are relative to the snapshot's own folder, so "game_snapshots" in the list below
    // catches a snapshot that copied the snapshots folder into itself, not the place where it
    // lives.
    std::vector<std::string> files = FilesIn(Controller::snapshots_folder_path() / "first");
    EXPECT_TRUE(Holds(files, SavedData::SAVED_DATA_FILE));
    EXPECT_TRUE(Holds(files, "preferences.json"));
    EXPECT_TRUE(Holds(files, "CraftedItems/Item1.png"));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // These are substrings: "cache/" covers both image_cache/a.png and vungle_cache/ad.bin.
        for (const char* excluded : {"app_config", "games_data", "cache/", "no_backup", "StreamingAssets", "DS_Store",
                                     "game_snapshots"})
            EXPECT_EQ(file.find(excluded), std::string::npos);
    }
    // A folder that would hold only excluded files is not kept.
    EXPECT_FALSE(Exists("game_snapshots/first/Empty"));
    // ASSERT rather than EXPECT, because the next line indexes the first element.
    ASSERT_EQ(Controller::GetLocalSnapshots().size(), 1u);
    EXPECT_EQ(Controller::GetLocalSnapshots()[0].name, "first");
}

TEST_F(LocalSnapshot, ASecondSnapshotUnderTheSameNameReplacesTheFirstWhole) {
    Write("CraftedItems/Old.png", "old");
    Controller::CreateSnapshotLocal("same");
    // Gone from the live files before the second snapshot, so Old.png could turn up there only if
    // the new copy were merged into the first one's folder.
    std::filesystem::remove(Home("CraftedItems/Old.png"));
    Write("CraftedItems/New.png", "new");
    Controller::CreateSnapshotLocal("same");

    std::vector<std::string> files = FilesIn(Controller::snapshots_folder_path() / "same");
    EXPECT_TRUE(Holds(files, "CraftedItems/New.png"));
    EXPECT_FALSE(Holds(files, "CraftedItems/Old.png"));
}

TEST_F(LocalSnapshot, LoadBringsBackTheStateAsItWasAndDropsWhatCameLater) {
    SavedData::SetInt("stars", 3);
    Write("CraftedItems/Before.png", "before");
    Write("app_config.json", "kept");
    Controller::CreateSnapshotLocal("three stars");

    // Each change needs a different kind of undoing: a value to set back, a key and a preference
    // the snapshot does not know, a file to delete and a file to restore.
    SavedData::SetInt("stars", 50);
    SavedData::SetString("later", "x");
    platform::PreferenceStore::SetString("only_in_preferences", "x");
    Write("CraftedItems/After.png", "after");
    Write("CraftedItems/Before.png", "changed");

    auto snapshot = Controller::GetLocalSnapshot("three stars");
    ASSERT_TRUE(snapshot);
    Controller::Load(*snapshot);

    EXPECT_EQ(LastMessage(), "Loaded 'three stars'");
    EXPECT_EQ(messages.back().type, Message::Type::Success);
    EXPECT_EQ(SavedData::GetInt("stars", -1), 3);
    EXPECT_FALSE(SavedData::HasKey("later"));
    EXPECT_FALSE(platform::PreferenceStore::HasKey("only_in_preferences"));
    EXPECT_FALSE(Exists("CraftedItems/After.png"));
    EXPECT_EQ(Read("CraftedItems/Before.png"), "before");
    // Snapshots leave this file out, so a load that deleted everything absent from the snapshot
    // would lose it.
    EXPECT_EQ(Read("app_config.json"), "kept");
    // Both exist only while files are being replaced. A journal still here would be picked up by
    // the next start, as the half-done test below shows.
    EXPECT_FALSE(Exists(SavedFilesReplacement::STAGING_FOLDER));
    EXPECT_FALSE(Exists(SavedFilesReplacement::JOURNAL_FILE));
    // The snapshot itself is still there to load again.
    EXPECT_TRUE(Controller::GetLocalSnapshot("three stars"));
}

TEST_F(LocalSnapshot, LoadingAMissingSnapshotWarnsAndChangesNothing) {
    SavedData::SetInt("stars", 9);
    // Built by hand, since there is no folder named "gone" for the controller to list.
    Controller::LoadLocal(GameSnapshot{SnapshotStorageType::Local, {}, "gone", ""});
    EXPECT_EQ(LastMessage(), "Failed loading 'gone' snapshot. Path doesn't exist.");
    EXPECT_EQ(messages.back().type, Message::Type::Warning);
    EXPECT_TRUE(log.Has("Failed loading 'gone' snapshot. Path doesn't exist."));
    EXPECT_EQ(SavedData::GetInt("stars", -1), 9);
}

TEST_F(LocalSnapshot, RemoveDeletesTheFolderAndSaysSo) {
    Controller::CreateSnapshotLocal("old");
    Controller::RemoveSnapshot(*Controller::GetLocalSnapshot("old"));
    EXPECT_FALSE(Exists("game_snapshots/old"));
    EXPECT_EQ(deleted, std::vector<std::string>{"old"});
    EXPECT_TRUE(Controller::GetLocalSnapshots().empty());
}

TEST_F(LocalSnapshot, ResetWipesTheSavedFilesButNotTheKitsOrTheSnapshots) {
    SavedData::SetInt("stars", 4);
    Write("CraftedItems/Item1.png", "picture");
    Write("app_config.json", "kept");
    // Taken before the reset because the snapshots live inside the same data folder that is about
    // to be wiped.
    Controller::CreateSnapshotLocal("keep");

    Controller::ResetSavedData();

    EXPECT_EQ(LastMessage(), "Saved data resetted");
    EXPECT_FALSE(Exists("CraftedItems/Item1.png"));
    EXPECT_FALSE(Exists(SavedData::SAVED_DATA_FILE));
    // Getting the default of -1 back shows that the key is gone from memory as well as from disk.
    EXPECT_EQ(SavedData::GetInt("stars", -1), -1);
    EXPECT_EQ(Read("app_config.json"), "kept");
    EXPECT_TRUE(Controller::GetLocalSnapshot("keep"));
}

TEST_F(LocalSnapshot, NamesThatCouldLeaveTheSnapshotsFolderAreRefused) {
    Write("outside.txt", "mine");
    Controller::CreateSnapshotLocal("victim");
    // Joined to the snapshots folder, an empty name or "." gives that folder itself and ".." its
    // parent, "../outside.txt" reaches the file written above, and an absolute path such as
    // "/tmp/x" replaces the folder altogether. The explicit length of 5 keeps the NUL inside the
    // last name; a system call would see just "nul".
    for (const std::string& name : std::vector<std::string>{"", " ", ".", "..", "../outside.txt", "a/b", "a\\b", "/tmp/x",
                                   std::string("nul\0x", 5)}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Controller::IsValidName(name));
        Controller::CreateSnapshotLocal(name);
        EXPECT_FALSE(Controller::GetLocalSnapshot(name));
        // Lookup returns nothing for these names, so the snapshots are made by hand: removing and
        // loading must each check the name themselves.
        Controller::RemoveSnapshotLocal(GameSnapshot{SnapshotStorageType::Local, {}, name, ""});
        Controller::LoadLocal(GameSnapshot{SnapshotStorageType::Local, {}, name, ""});
    }
    EXPECT_EQ(Read("outside.txt"), "mine");
    // Removing "" or "." at face value would have deleted the whole snapshots folder, and "victim"
    // with it.
    EXPECT_TRUE(Exists("game_snapshots/victim"));
    EXPECT_TRUE(Exists("game_snapshots"));
    EXPECT_TRUE(deleted.empty());
    EXPECT_TRUE(log.Has("GameSnapshotController::CreateSnapshotLocal Empty game snapshot name provided"));
    EXPECT_TRUE(Controller::IsValidName("my snapshot 2"));
}

TEST_F(LocalSnapshot, AReplacementLeftHalfDoneIsFinishedAtTheNextStart) {
    // A kill after the journal was written: some files moved, the rest still staged.
    SavedData::SetInt("stars", 1);
    // Snapshot "one" holds stars = 1. The state with stars = 2 and Two.png is the one being
    // replaced.
    Controller::CreateSnapshotLocal("one");
    SavedData::SetInt("stars", 2);
    Write("CraftedItems/Two.png", "two");
    SavedData::Save();
    // Keeps a late write of stars = 2 from landing among the files laid out by hand below.
    SavedData::WaitForPendingSaves(std::chrono::seconds(10));

    auto staging = SavedFilesReplacement::PrepareStaging(dataDir);
    ASSERT_TRUE(staging);
    // Copies the contents of "one" straight into the staging folder, so that the staged paths
    // match the relative paths in the journal's move list.
    std::filesystem::copy(Controller::snapshots_folder_path() / "one", staging.value(),
                          std::filesystem::copy_options::recursive);
    // Two.png is listed for deletion although it is removed below, so finishing the job has to
    // accept a step that was already done before the kill.
    Write(SavedFilesReplacement::JOURNAL_FILE,
          R"({"delete":["CraftedItems/Two.png","../outside.txt"],"move":["saved_data.json","preferences.json",)"
          R"("saved_data_backup.json","saved_data_temp.json"]})");
    Write("outside.txt", "mine");
    std::filesystem::remove(Home("CraftedItems/Two.png"));  // the deletion had happened

    // Plays the part of a new process: memory is dropped, then the preference store and the saved
    // data start over the same folder, so the values checked below come from disk.
    SavedData::ResetForTests();
    platform::PreferenceStore::Init(dataDir);
    SavedData::Init();

    EXPECT_EQ(SavedData::GetInt("stars", -1), 1);
    EXPECT_FALSE(Exists(SavedFilesReplacement::JOURNAL_FILE));
    EXPECT_FALSE(Exists(SavedFilesReplacement::STAGING_FOLDER));
    EXPECT_EQ(Read("outside.txt"), "mine");
}

TEST_F(LocalSnapshot, AStagingWithoutItsJournalIsDroppedAndTheOldStateStays) {
    SavedData::SetInt("stars", 5);
    SavedData::Save();
    // The reset below drops stars = 5 from memory, so it must have reached the disk by then.
    SavedData::WaitForPendingSaves(std::chrono::seconds(10));
    auto staging = SavedFilesReplacement::PrepareStaging(dataDir);
    ASSERT_TRUE(staging);
    // Not valid JSON on purpose: if this staged file were moved into place, stars = 5 could not be
    // read back.
    ASSERT_TRUE(platform::DataFolder::WriteAllText(staging.value() / "saved_data.json", "half"));

    SavedData::ResetForTests();
    platform::PreferenceStore::Init(dataDir);
    SavedData::Init();

    EXPECT_EQ(SavedData::GetInt("stars", -1), 5);
    EXPECT_FALSE(Exists(SavedFilesReplacement::STAGING_FOLDER));
}

}  // namespace

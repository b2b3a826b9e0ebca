/*
 * Runs the file helpers on real files below a `TempFolder` and checks both what the calls return
 * and what is left on disk. Files are seeded through the helpers' own writing calls and compared
 * through `Read`. The last tests follow a save through `ReplaceWithBackup`: the temp file becomes
 * the main file, the former main becomes the backup, and a second thread reads the main file
 * meanwhile to catch a gap or a partial text. The path test stands apart: it changes environment
 * variables and the folder setting, which are shared by the whole process.
 */
#include "platform/DataFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/platform/TempFolder.h"

using platform::DataFolder;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A failed read becomes "<message>" instead of ending the test, so a comparison that does not
// match prints the cause.
std::string Read(const fs::path& path) {
    auto text = DataFolder::ReadAllText(path);
    return text ? text.value() : "<" + text.error().message + ">";
}

}  // namespace

TEST(DataFolder, PathIsASettingWithAnXdgDefault) {
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/xdg/data/fluffins"));
    // Relative values are not valid base directories; the home folder is used instead.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", "/home/tester", 1);
    EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/home/tester/.local/share/fluffins"));
    // With the variable unset the result is the same as with a relative value: both fall back to
    // HOME, which still holds the value set above.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/home/tester/.local/share/fluffins"));

    // No path has been set up to here, so the default applies. `SetPath` then wins over it, and
    // `File` joins names onto whichever path is in force.
    EXPECT_EQ(DataFolder::GetPath(), DataFolder::DefaultPath());
    DataFolder::SetPath("/tmp/elsewhere");
    EXPECT_EQ(DataFolder::GetPath(), fs::path("/tmp/elsewhere"));
    EXPECT_EQ(DataFolder::File("CraftedItems/Item1.png"), fs::path("/tmp/elsewhere/CraftedItems/Item1.png"));
    // An empty path takes the setting back, which also keeps "/tmp/elsewhere" from leaking into
    // later tests of this process.
    DataFolder::SetPath({});
    EXPECT_EQ(DataFolder::GetPath(), DataFolder::DefaultPath());
}

TEST(DataFolder, WritesReplaceWholeFilesAndLeaveNoTemporaries) {
    TempFolder folder;
    fs::path file = folder / "data.bin";
    // Five bytes with a zero in the middle and two that are not valid UTF-8: the length must be
    // given, and the text calls must pass the bytes through unchanged.
    std::string binary("a\0b\xff\xfe", 5);

    // The first text has 24 bytes and the second 5, so a write that did not cut the old content
    // off would leave 19 stale bytes at the end.
    ASSERT_TRUE(DataFolder::WriteAllText(file, "a much longer first text"));
    ASSERT_TRUE(DataFolder::WriteAllText(file, binary));
    EXPECT_EQ(Read(file), binary);
    EXPECT_EQ(DataFolder::ReadAllBytes(file).value(), Bytes(binary));

    ASSERT_TRUE(DataFolder::WriteAllBytes(file, Bytes("bytes")));
    EXPECT_EQ(Read(file), "bytes");

    fs::path log = folder / "log.txt";
    ASSERT_TRUE(DataFolder::AppendAllText(log, "one\n"));
    ASSERT_TRUE(DataFolder::AppendAllText(log, "two\n"));
    EXPECT_EQ(Read(log), "one\ntwo\n");

    // The exact listing is the check for leftovers: a temporary from any of the writes above would
    // show up as a third name.
    EXPECT_EQ(DataFolder::ListFiles(folder.path()).value(), (std::vector<std::string>{"data.bin", "log.txt"}));
    EXPECT_TRUE(DataFolder::FileExists(file));
    EXPECT_FALSE(DataFolder::DirectoryExists(file));
    EXPECT_TRUE(DataFolder::DirectoryExists(folder.path()));
    EXPECT_FALSE(DataFolder::FileExists(folder.path()));
}

// Temporaries are named after their target, the writer's process id and a further number, as in
// ".preferences.json.<pid>.5.tmp". The next write to the same target removes those whose process
// has ended and must leave all others alone.
TEST(DataFolder, TemporariesThatEndedProcessesLeftAreRemovedAtTheFirstWrite) {
    TempFolder folder;
    fs::path file = folder / "preferences.json";
    // A process id past any the system hands out is one that no longer runs.
    const std::string ended = ".preferences.json.2147483000.";
    const std::string live = ".preferences.json.1.0.tmp";  // init's: a live writer, untouched
    const std::string ours = ".preferences.json." + std::to_string(::getpid()) + ".77.tmp";
    // Two more names have to survive: one belongs to another target although its process is gone,
    // and one has "x" where the process id should be. The seeds are written in place, under
    // exactly these names.
    for (const std::string& name : {ended + "0.tmp", ended + "5.tmp", live, ours, std::string(".other.json.2147483000.0.tmp"),
                                    std::string(".preferences.json.x.0.tmp")})
        ASSERT_TRUE(DataFolder::WriteAllTextInPlace(folder / name, "partial"));

    ASSERT_TRUE(DataFolder::WriteAllText(file, "{}"));
    std::vector<std::string> kept{".other.json.2147483000.0.tmp", ours, live, ".preferences.json.x.0.tmp",
                                  "preferences.json"};
    // The process id in `ours` differs from run to run, and so does its place in the sorted
    // listing; a fixed expected order would fail at times.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(DataFolder::ListFiles(folder.path()).value(), kept);
}

TEST(DataFolder, FailuresComeBackAsErrorsNamingThePath) {
    TempFolder folder;
    fs::path missing = folder / "missing.txt";
    fs::path inMissingFolder = folder / "no-such-folder" / "file.txt";
    fs::path existing = folder / "existing.txt";
    // This file is the target of several failing calls below. One read at the end shows that none
    // of them touched its content.
    ASSERT_TRUE(DataFolder::WriteAllText(existing, "keep me"));

    auto read = DataFolder::ReadAllText(missing);
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.error().IsNotFound());
    EXPECT_NE(read.error().message.find(missing.string()), std::string::npos) << read.error().message;

    platform::Status write = DataFolder::WriteAllText(inMissingFolder, "x");
    ASSERT_FALSE(write);
    EXPECT_NE(write.errorText().find(inMissingFolder.string()), std::string::npos) << write.errorText();
    EXPECT_FALSE(DataFolder::AppendAllText(inMissingFolder, "x"));
    EXPECT_FALSE(DataFolder::ListFiles(folder / "no-such-folder"));
    EXPECT_FALSE(DataFolder::ListRecursive(folder / "no-such-folder"));
    EXPECT_FALSE(DataFolder::LastWriteTime(missing));
    // A folder cannot be made below a plain file, so this fails whatever the user's permissions
    // are.
    EXPECT_FALSE(DataFolder::CreateDirectories(existing / "below-a-file"));

    platform::Status exclusive = DataFolder::CreateExclusive(existing, Bytes("new"));
    ASSERT_FALSE(exclusive);
    EXPECT_EQ(exclusive.error().code, std::errc::file_exists);
    // Overwriting is allowed here, yet the missing source has to be noticed before the target is
    // emptied or removed.
    platform::Status copy = DataFolder::Copy(missing, existing, true);
    EXPECT_TRUE(!copy && copy.error().IsNotFound());
    copy = DataFolder::Copy(existing, existing, false);
    EXPECT_TRUE(!copy && copy.error().code == std::errc::file_exists);
    EXPECT_EQ(Read(existing), "keep me");

    // Deleting what is already gone is not a failure.
    EXPECT_TRUE(DataFolder::Delete(missing));
    EXPECT_TRUE(DataFolder::RemoveAll(folder / "no-such-folder"));
}

TEST(DataFolder, CopyCreateExclusiveDeleteAndRemoveAll) {
    TempFolder folder;
    fs::path source = folder / "source.txt";
    fs::path target = folder / "target.txt";
    ASSERT_TRUE(DataFolder::WriteAllText(source, "source"));

    ASSERT_TRUE(DataFolder::Copy(source, target, false));
    EXPECT_EQ(Read(target), "source");
    ASSERT_TRUE(DataFolder::WriteAllText(source, "changed"));
    // The last argument permits overwriting. Without it the copy fails and the target keeps
    // "source", although the source now says "changed".
    EXPECT_FALSE(DataFolder::Copy(source, target, false));
    EXPECT_EQ(Read(target), "source");
    ASSERT_TRUE(DataFolder::Copy(source, target, true));
    EXPECT_EQ(Read(target), "changed");

    ASSERT_TRUE(DataFolder::CreateExclusive(folder / "fresh.txt", Bytes("fresh")));
    EXPECT_EQ(Read(folder / "fresh.txt"), "fresh");

    ASSERT_TRUE(DataFolder::Delete(target));
    EXPECT_FALSE(DataFolder::FileExists(target));

    ASSERT_TRUE(DataFolder::CreateDirectories(folder / "a" / "b" / "c"));
    ASSERT_TRUE(DataFolder::WriteAllText(folder / "a" / "b" / "c" / "deep.txt", "x"));
    // The folder is removed together with the nested folders and the file in them, which `Delete`
    // above was not asked to do.
    ASSERT_TRUE(DataFolder::RemoveAll(folder / "a"));
    EXPECT_FALSE(DataFolder::DirectoryExists(folder / "a"));
    EXPECT_EQ(DataFolder::ListFiles(folder.path()).value(), (std::vector<std::string>{"fresh.txt", "source.txt"}));
}

// Names are compared character by character, not as numbers: "Item10.png" comes before "Item2.png"
// because '1' is less than '2', and capitals come before small letters.
TEST(DataFolder, ListingsAreSortedWithFoldersBeforeTheirContents) {
    TempFolder folder;
    for (const char* name : {"Item2.png", "Item10.png", "Other.png", "b/z.txt", "b/a/inner.txt", "a.txt"}) {
        ASSERT_TRUE(DataFolder::CreateDirectories((folder / name).parent_path()));
        ASSERT_TRUE(DataFolder::WriteAllText(folder / name, name));
    }
    // A folder whose name also begins with "Item": the prefix listing of files has to leave it
    // out.
    ASSERT_TRUE(DataFolder::CreateDirectories(folder / "ItemFolder"));

    EXPECT_EQ(DataFolder::ListFiles(folder.path(), "Item").value(),
              (std::vector<std::string>{"Item10.png", "Item2.png"}));
    EXPECT_EQ(DataFolder::ListSubfolders(folder.path()).value(), (std::vector<std::string>{"ItemFolder", "b"}));

    std::vector<std::string> listed;
    for (const platform::FolderEntry& entry : DataFolder::ListRecursive(folder.path()).value())
        listed.push_back(entry.relativePath.string() + (entry.isDirectory ? "/" : ""));
    // Each folder is followed directly by its contents, so someone creating the entries in this
    // order always has the parent first: "b/", then "b/a/", then "b/a/inner.txt".
    EXPECT_EQ(listed, (std::vector<std::string>{"Item10.png", "Item2.png", "ItemFolder/", "Other.png", "a.txt", "b/",
                                                "b/a/", "b/a/inner.txt", "b/z.txt"}));
}

TEST(DataFolder, FileTimesCanBeSetAndFoldersReportWhenTheyWereMade) {
    TempFolder folder;
    fs::path file = folder / "dated.txt";
    ASSERT_TRUE(DataFolder::WriteAllText(file, "x"));
    // The extra 250 ms would be lost if the time were stored or read back in whole seconds.
    auto when = DataFolder::Clock::time_point(std::chrono::seconds(1'000'000'000) + std::chrono::milliseconds(250));
    ASSERT_TRUE(DataFolder::SetLastWriteTime(file, when));
    EXPECT_EQ(DataFolder::LastWriteTime(file).value(), when);

    auto made = DataFolder::CreationTime(folder.path());
    ASSERT_TRUE(made) << made.errorText();
    auto age = DataFolder::Clock::now() - made.value();
    // The absolute value accepts a creation time slightly on either side of the test's own clock.
    EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(1));
}

TEST(DataFolder, ReplaceWithBackupWithoutAMainFileMovesTheTempIntoPlace) {
    TempFolder folder;
    fs::path temp = folder / "saved_data_temp.json", main = folder / "saved_data.json",
             backup = folder / "saved_data_backup.json";
    ASSERT_TRUE(DataFolder::WriteAllText(temp, "first"));
    // The inode number identifies the file itself. A rename keeps it, while a copy made beside the
    // original would get another.
    struct stat before {};
    ASSERT_EQ(::stat(temp.c_str(), &before), 0);

    ASSERT_TRUE(DataFolder::ReplaceWithBackup(temp, main, backup));
    EXPECT_EQ(Read(main), "first");
    // The very file, not a copy: nothing needs the disk space a second time.
    struct stat after {};
    ASSERT_EQ(::stat(main.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(DataFolder::FileExists(temp));
    EXPECT_FALSE(DataFolder::FileExists(backup));
}

TEST(DataFolder, ReplaceWithBackupKeepsThePreviousMainAsTheBackup) {
    TempFolder folder;
    fs::path temp = folder / "saved_data_temp.json", main = folder / "saved_data.json",
             backup = folder / "saved_data_backup.json";
    ASSERT_TRUE(DataFolder::WriteAllText(main, "old"));
    ASSERT_TRUE(DataFolder::WriteAllText(backup, "older"));
    ASSERT_TRUE(DataFolder::WriteAllText(temp, "new"));

    // Everything moves up one step: "new" becomes the main file, "old" the backup, and "older" is
    // dropped.
    ASSERT_TRUE(DataFolder::ReplaceWithBackup(temp, main, backup));
    EXPECT_EQ(Read(main), "new");
    EXPECT_EQ(Read(backup), "old");
    EXPECT_FALSE(DataFolder::FileExists(temp));

    // Nothing to move in: the files stay as they were.
    platform::Status again = DataFolder::ReplaceWithBackup(temp, main, backup);
    // The missing temp file must be noticed before anything moves. If the main file had already
    // become the backup, "old" would be lost and no main file would be left.
    EXPECT_TRUE(!again && again.error().IsNotFound());
    EXPECT_EQ(Read(main), "new");
    EXPECT_EQ(Read(backup), "old");
}

TEST(DataFolder, ReplaceWithBackupNeverLeavesTheMainFileMissingOrPartial) {
    TempFolder folder;
    fs::path temp = folder / "t.json", main = folder / "m.json", backup = folder / "b.json";
    // The fixed start and end frame 20000 filler characters, so a text cut at either side is
    // recognised without knowing which version was read.
    auto version = [](int i) { return "version " + std::to_string(i) + std::string(20000, 'x') + "end"; };
    // Version 0 has to exist before the reader starts, since the reader counts a missing main file
    // as a failure.
    ASSERT_TRUE(DataFolder::WriteAllText(main, version(0)));

    std::atomic<bool> writing{true};
    std::atomic<int> reads{0};
    std::string bad;
    std::thread reader([&] {
        while (writing) {
            auto text = DataFolder::ReadAllText(main);
            if (!text) {
                bad = text.error().message;
                return;
            }
            if (!text.value().starts_with("version ") || !text.value().ends_with("end")) {
                bad = "partial: " + text.value().substr(0, 20);
                return;
            }
            ++reads;
        }
    });
    for (int i = 1; i <= 300 && bad.empty(); ++i) {
        ASSERT_TRUE(DataFolder::WriteAllText(temp, version(i)));
        ASSERT_TRUE(DataFolder::ReplaceWithBackup(temp, main, backup));
    }
    writing = false;
    reader.join();
    EXPECT_EQ(bad, "");
    // Without at least one complete read the loop would have shown nothing about readers.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(Read(main), version(300));
    // The backup trails the main file by exactly one round: 299 after 300 replacements.
    EXPECT_EQ(Read(backup), version(299));
}

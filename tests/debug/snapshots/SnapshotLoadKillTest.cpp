/*
 * Checks with real processes that a snapshot load is all or nothing. One child writes and
 * snapshots two rounds; then a loader child keeps switching between them until it is killed, and a
 * checker child examines the folder and reports one line through a pipe. The parent just forks,
 * waits and judges the reports, and the folder on disk is all that passes from one child to the
 * next.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "tests/support/KitTest.h"
#include "debug/snapshots/GameSnapshotController.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"

// A process that loads snapshots one after the other is killed with SIGKILL at random moments;
// after each kill a fresh process starts the saved data and must find exactly one of the two
// snapshots' states: the same round in every key, in the preference store and in the files.
namespace {

constexpr int kKills = 40;
constexpr int kKeys = 12;
// Indexed by round, and rounds are 1 and 2, so entry 0 only fills the place. A name serves both as
// the snapshot's name and as the prefix of that round's pictures.
const char* const kNames[] = {"", "one", "two"};

// Called at the start of a forked child, whose stores then read whatever the previous child left
// on disk.
void StartOver(const std::filesystem::path& folder) {
    platform::DataFolder::SetPath(folder);
    platform::PreferenceStore::Init(folder);
    SavedData::Init();
}

/// Round `round`'s state: keys, a preference, and a set of pictures whose names differ by round.
void WriteRound(const std::filesystem::path& folder, int round) {
    SavedData::SetInt("round", round);
    // Both length and letter depend on the round: key3 is 211 times 'b' in round 1 and 322 times
    // 'c' in round 2. For key0 the length is 100 in both, and the letter alone tells them apart.
    for (int i = 0; i < kKeys; ++i)
        SavedData::SetString("key" + std::to_string(i), std::string(100 + i * round * 37, char('a' + round)));
    platform::PreferenceStore::SetInt("pref_round", round);
    std::filesystem::remove_all(folder / "CraftedItems");
    std::filesystem::create_directories(folder / "CraftedItems");
    // Round 1 has four pictures, one0 to one3, and round 2 has five, two0 to two4, each filled
    // with its round's digit.
    for (int i = 0; i < 3 + round; ++i)
        platform::DataFolder::WriteAllText(folder / "CraftedItems" / (std::string(kNames[round]) + std::to_string(i)),
                                           std::string(5000 * (i + 1), char('0' + round)));
}

/// Empty when the folder holds exactly one round's state; the round in `round`.
std::string CheckRound(const std::filesystem::path& folder, int& round) {
    // This key decides which round everything else is measured against. The default of 0 is
    // neither round, so a lost key is reported too.
    round = SavedData::GetInt("round", 0);
    if (round != 1 && round != 2) return "no round saved";
    for (int i = 0; i < kKeys; ++i)
        if (SavedData::GetString("key" + std::to_string(i), "") != std::string(100 + i * round * 37, char('a' + round)))
            return "key" + std::to_string(i) + " is not from round " + std::to_string(round);
    if (platform::PreferenceStore::GetInt("pref_round", 0) != round) return "the preference is from another round";
    int pictures = 0;
    // Throws if the folder is missing. Fork swallows that in the child, and RunChecker then
    // reports a checker that ended without a report.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "CraftedItems")) {
        std::string name = entry.path().filename().string();
        if (name.rfind(kNames[round], 0) != 0) return "picture " + name + " in round " + std::to_string(round);
        auto text = platform::DataFolder::ReadAllText(entry.path());
        if (!text || text.value().find_first_not_of(char('0' + round)) != std::string::npos)
            return "picture " + name + " is damaged";
        ++pictures;
    }
    // The loop sees only pictures that exist, so a missing one shows up in the count.
    if (pictures != 3 + round) return std::to_string(pictures) + " pictures in round " + std::to_string(round);
    return {};
}

void Report(int fd, const std::string& text) {
    std::string line = text + "\n";
    ssize_t ignored = ::write(fd, line.data(), line.size());
    (void)ignored;
}

// The child leaves through _exit, whatever happens in run, so it never returns into the test
// framework and never runs the fixture's destructor, which would delete the folder the other
// processes use.
template <class Run>
pid_t Fork(Run run) {
    pid_t pid = ::fork();
    if (pid == 0) {
        try {
            run();
        } catch (...) {
        }
        ::_exit(0);
    }
    return pid;
}

using Plumora::SavedDataManager::GameSnapshotController;

// No saved data is started in this process: its children are forked before it runs a thread.
class SnapshotLoadKill : public testsupport::KitTest {
protected:
    SnapshotLoadKill() {
        // A writable array, because mkdtemp replaces the X's in place. SIGKILL does not undo
        // writes the kernel has already taken, so a memory-backed folder serves as well as a disk;
        // without one, a folder under dataDir is used.
        char pattern[] = "/dev/shm/fluffins-snapshot-kill-XXXXXX";
        folder = ::mkdtemp(pattern) ? std::filesystem::path(pattern) : dataDir / "kill";
        std::filesystem::create_directories(folder);
    }
    ~SnapshotLoadKill() override { std::filesystem::remove_all(folder); }

    // Returns the round found, "1" or "2", or a line that starts with '!' and names the problem.
    // It is never empty, so callers may look at the first character.
    std::string RunChecker() {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return "! no pipe";
        pid_t pid = Fork([&] {
            ::close(pipeFds[0]);
            StartOver(folder);
            int round = 0;
            std::string problem = CheckRound(folder, round);
            Report(pipeFds[1], problem.empty() ? std::to_string(round) : "! " + problem);
            // _exit would cut off a save still running in the background.
            SavedData::WaitForPendingSaves(std::chrono::seconds(20));
        });
        ::close(pipeFds[1]);
        // The parent's own write end had to be closed first. Otherwise a child that died silently
        // would leave this read waiting forever, since end of file comes only when no writer is
        // left.
        std::string line;
        char c;
        while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(pipeFds[0]);
        ::waitpid(pid, nullptr, 0);
        return line.empty() ? "! the checker ended without a report" : line;
    }

    std::filesystem::path folder;
};

TEST_F(SnapshotLoadKill, AKilledLoadLeavesTheOldStateOrTheNewNeverAMix) {
    pid_t setup = Fork([&] {
        StartOver(folder);
        for (int round : {1, 2}) {
            WriteRound(folder, round);
            GameSnapshotController::CreateSnapshotLocal(kNames[round]);
        }
        SavedData::WaitForPendingSaves(std::chrono::seconds(20));
    });
    ::waitpid(setup, nullptr, 0);
    // Round 2 was written last, so it is the live state before the first kill.
    ASSERT_EQ(RunChecker(), "2");

    // The fixed seed repeats the same delays, from 0 to 30 ms, in every run; where they fall
    // within a load still depends on the machine's speed.
    std::mt19937 random(20261228);
    std::uniform_int_distribution<int> lifetimeMicros(0, 30000);
    int changes = 0;
    std::string last = "2";
    for (int kill = 0; kill < kKills; ++kill) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        pid_t loader = Fork([&] {
            ::close(progress[0]);
            StartOver(folder);
            // Picks up from the round the last kill left behind. 3 - round turns 1 into 2 and 2
            // into 1, so each load really changes the state, and the loop ends only by the kill.
            for (int round = SavedData::GetInt("round", 1);; ) {
                round = 3 - round;
                GameSnapshotController::LoadLocal(*GameSnapshotController::GetLocalSnapshot(kNames[round]));
                ssize_t ignored = ::write(progress[1], "l", 1);
                (void)ignored;
            }
        });
        ::close(progress[1]);
        char c;
        // The first byte means that start-up and one whole load are over, so the delay counts from
        // there and the kill falls in a later load or between two. A loader that died early gives
        // end of file and fails here.
        ASSERT_EQ(::read(progress[0], &c, 1), 1) << "the loader never finished a load";
        std::this_thread::sleep_for(std::chrono::microseconds(lifetimeMicros(random)));
        ::kill(loader, SIGKILL);
        ::waitpid(loader, nullptr, 0);
        ::close(progress[0]);

        std::string report = RunChecker();
        ASSERT_NE(report[0], '!') << "after kill " << kill << ": " << report;
        // Adds 1 when the surviving round differs from the one found after the previous kill.
        changes += report != last;
        last = report;
    }
    // The kills landed at different points of the loads, not always at the same one.
    EXPECT_GT(changes, 0);
}

}  // namespace

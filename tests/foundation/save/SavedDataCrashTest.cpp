#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <sstream>
#include <thread>

#include "tests/support/SavedDataFixture.h"
#include "platform/tasks/MainThreadQueue.h"

// The process that saves is killed with SIGKILL at random moments; after each kill a fresh process
// runs Init and must find exactly one of the states that were asked to be saved. The children are
// forked before this process starts any thread of its own, and end with _exit.
namespace {

constexpr int kKills = 200;
constexpr int kTexts = 24;

/// Every value of state `round` derives from the round, so a mix of two states shows.
std::string TextFor(int round, int index) {
    std::string text = "r" + std::to_string(round) + "/" + std::to_string(index);
    switch (index % 4) {
        case 0: text += " \"quoted\" \\ back"; break;
        case 1: text += "\nline\ttab \xC3\xBC \xF0\x9F\x90\xB1"; break;
        case 2: text.append(static_cast<std::size_t>((round * 7919 + index * 104729) % 300), 'x'); break;
        default: break;
    }
    return text;
}
std::string JsonFor(int round) { return R"({"round":)" + std::to_string(round) + R"(,"name":"a \"cat\""})"; }
// Every fifth state is longer than the padded length, the others shorter.
std::size_t BigLengthFor(int round) {
    return static_cast<std::size_t>(round % 5 == 0 ? 100000 + round * 7919 % 5000 : round * 7919 % 2000);
}

void WriteState(int round) {
    SavedData::SetInt("round", round);
    for (int i = 0; i < kTexts; ++i) SavedData::SetString("text" + std::to_string(i), TextFor(round, i));
    SavedData::SetJSON("record", JsonFor(round));
    SavedData::SetDouble("ratio", round + 0.25);
    SavedData::SetString("big", std::string(BigLengthFor(round), static_cast<char>('a' + round % 26)));
}

/// Empty when the store holds exactly one state; its round in `round`.
std::string CheckState(int& round) {
    std::optional<std::string> roundText = SavedData::GetString("round", std::nullopt);
    if (!roundText) return "the store has no round";
    round = std::stoi(*roundText);
    for (int i = 0; i < kTexts; ++i)
        if (SavedData::GetString("text" + std::to_string(i), "<absent>") != TextFor(round, i))
            return "text" + std::to_string(i) + " is not from round " + *roundText;
    if (SavedData::GetJSON("record", "") != JsonFor(round)) return "record is not from round " + *roundText;
    if (SavedData::GetDouble("ratio", -1) != round + 0.25) return "ratio is not from round " + *roundText;
    if (SavedData::GetString("big", "") != std::string(BigLengthFor(round), static_cast<char>('a' + round % 26)))
        return "big is not from round " + *roundText;
    return {};
}

/// Runs Init over the folder and checks what it read: writes "round player_id" to `fd`, or
/// "! problem". Never throws.
void StartAndReport(const std::filesystem::path& folder, int fd, bool setUp) {
    std::string report;
    try {
        platform::DataFolder::SetPath(folder);
        platform::PreferenceStore::Init(folder);
        SavedData::Init();
        if (setUp) {
            WriteState(0);
            SavedData::Save();
        }
        int round = -1;
        std::string problem = CheckState(round);
        report = problem.empty() ? std::to_string(round) + " " + SavedData::player_id : "! " + problem;
    } catch (const std::exception& exception) {
        report = std::string("! exception: ") + exception.what();
    } catch (...) {
        report = "! unknown exception";
    }
    report += '\n';
    ssize_t ignored = ::write(fd, report.data(), report.size());
    (void)ignored;
    ::close(fd);
}

/// A fresh run: reports what Init read on `reportFd`, then saves new states until it is killed,
/// writing a byte to `progressFd` each time a save has been asked for.
[[noreturn]] void RunSaver(const std::filesystem::path& folder, int reportFd, int progressFd) {
    StartAndReport(folder, reportFd, false);
    int round = SavedData::GetInt("round", 0);
    while (true) {
        WriteState(++round);
        SavedData::Save();
        ssize_t ignored = ::write(progressFd, "s", 1);
        (void)ignored;
        platform::MainThreadQueue::Drain();
        // A few saves queue up, then the queue drains, so kills land in every step of a write.
        if (round % 3 == 0) SavedData::WaitForPendingSaves(std::chrono::seconds(10));
    }
}

/// Sets up round 0 as a first launch, or checks the folder; waits for its own writes, then ends.
[[noreturn]] void RunChecker(const std::filesystem::path& folder, int fd, int, bool setUp) {
    StartAndReport(folder, fd, setUp);
    SavedData::WaitForPendingSaves(std::chrono::seconds(20));
    ::_exit(0);
}

struct Child {
    pid_t pid = -1;
    int reportFd = -1;
    int progressFd = -1;
};

/// Forks `run(reportFd, progressFd)`.
template <class Run>
Child Start(Run run) {
    int report[2], progress[2];
    if (::pipe(report) != 0 || ::pipe(progress) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        ::close(progress[0]);
        run(report[1], progress[1]);
    }
    ::close(report[1]);
    ::close(progress[1]);
    return {pid, report[0], progress[0]};
}

/// Waits until the child has asked for `saves` saves (or has ended).
void AwaitSaves(Child& child, int saves) {
    char c;
    for (int i = 0; i < saves && ::read(child.progressFd, &c, 1) == 1; ++i) {
    }
}

/// The child's report line; "! ..." when it ended without one.
std::string ReadReport(Child& child) {
    std::string report;
    char c;
    while (::read(child.reportFd, &c, 1) == 1 && c != '\n') report += c;
    ::close(child.reportFd);
    return report.empty() ? "! the child ended without a report" : report;
}

}  // namespace

class SavedDataCrash : public SavedDataFixture {
protected:
    // A process that is killed leaves its writes in the page cache either way, so a memory-backed
    // folder shows the same outcomes as a disk, without the disk's flush times stretching each run.
    SavedDataCrash() {
        char pattern[] = "/dev/shm/fluffins-crash-XXXXXX";
        folder = ::mkdtemp(pattern) ? std::filesystem::path(pattern) : dataDir;
    }
    ~SavedDataCrash() override {
        if (folder != dataDir) std::filesystem::remove_all(folder);
    }

    /// Checks a report against what came before: never an older state, never another player.
    void Accept(const std::string& report, const std::string& when) {
        ASSERT_NE(report[0], '!') << when << ": " << report;
        std::istringstream fields(report);
        int round = -1;
        std::string id;
        fields >> round >> id;
        ASSERT_GE(round, lastRound) << when;
        if (!playerId.empty()) {
            ASSERT_EQ(id, playerId) << when;
        }
        playerId = id;
        advanced += round > lastRound;
        lastRound = round;
    }

    std::filesystem::path folder;
    int lastRound = 0;
    int advanced = 0;
    std::string playerId;
};

TEST_F(SavedDataCrash, KilledSaverAlwaysLeavesOneCompleteSavedState) {
    Child setup = Start([&](int fd, int progress) { RunChecker(folder, fd, progress, true); });
    Accept(ReadReport(setup), "set-up");
    ::close(setup.progressFd);
    ::waitpid(setup.pid, nullptr, 0);
    ASSERT_EQ(lastRound, 0);

    std::mt19937 random(20260115);
    std::uniform_int_distribution<int> savesBeforeKill(0, 6);
    std::uniform_int_distribution<int> lifetimeMicros(0, 10000);
    for (int kill = 0; kill < kKills; ++kill) {
        // Each run's Init is the fresh read after the previous kill.
        Child saver = Start([&](int fd, int progress) { RunSaver(folder, fd, progress); });
        ASSERT_GT(saver.pid, 0);
        std::string report = ReadReport(saver);
        // Counted in saves asked for, so a slow build still gets as far; then a random moment.
        AwaitSaves(saver, savesBeforeKill(random));
        std::this_thread::sleep_for(std::chrono::microseconds(lifetimeMicros(random)));
        ::kill(saver.pid, SIGKILL);
        ::close(saver.progressFd);
        int status = 0;
        ::waitpid(saver.pid, &status, 0);
        Accept(report, "after kill " + std::to_string(kill - 1));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself, status " << status;
        ASSERT_TRUE(platform::DataFolder::FileExists(folder / SavedData::SAVED_DATA_FILE));
    }
    Child last = Start([&](int fd, int progress) { RunChecker(folder, fd, progress, false); });
    Accept(ReadReport(last), "after the last kill");
    ::close(last.progressFd);
    ::waitpid(last.pid, nullptr, 0);

    // The savers got far enough, often enough, for the kills to have hit their writes.
    EXPECT_GT(advanced, kKills / 4);
    RecordProperty("rounds_reached", lastRound);
    RecordProperty("kills_after_progress", advanced);
}

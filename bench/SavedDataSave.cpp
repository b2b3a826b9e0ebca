// The cost of saving the store: the main thread's share of Save for 2,000 keys of realistic
// values after a one-key change, beside SQLite (WAL, synchronous=NORMAL) committing that one row;
// and the background write beside a plain write + fsync + rename of the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "foundation/save/SavedData.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace {

constexpr int kKeys = 2000;
constexpr std::chrono::seconds kWait{30};

/// Keys and values of the kinds the game stores: stages, counters, timers, levels, toggles,
/// container texts and JSON house records.
std::vector<std::pair<std::string, std::string>> RealisticPairs() {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < kKeys; ++i) {
        std::string n = std::to_string(i);
        switch (i % 8) {
            case 0: pairs.emplace_back("Unlocked_Animal_pet" + n, std::to_string(i % 4)); break;
            case 1: pairs.emplace_back("Timer_Machine" + n + "_StartTime", "2|" + std::to_string(1768471200 + i)); break;
            case 2: pairs.emplace_back("Timer_Machine" + n + "_TargetTime", std::to_string(1768474800 + i)); break;
            case 3: pairs.emplace_back("Currency_kind" + n, std::to_string(i * 37)); break;
            case 4: pairs.emplace_back("Item_Turned_On_lamp" + n, std::to_string(i % 2)); break;
            case 5: pairs.emplace_back("Sounds_Level_" + n, "0.8000000119209"); break;
            case 6: pairs.emplace_back("Story_Played_" + n, "1|0|1|1|0|2|0|0|1|1|0|0|1|2|1"); break;
            default:
                pairs.emplace_back("Animal_House_Data_" + n,
                                   R"({\"animalKey\":\"pet)" + n +
                                       R"(\",\"position\":{\"x\":1.25,\"y\":0.0,\"z\":-3.5},\"needs\":[80,65,90,100],)"
                                       R"(\"lastFed\":\"2026-01-15T10:00:00.0000000Z\"})");
        }
    }
    return pairs;
}

/// A store of 2,000 pairs in a fresh temporary data folder, for one benchmark.
class Fixture {
public:
    Fixture() {
        char pattern[] = "/tmp/fluffins-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        platform::Log::SetEchoToStderr(false);
        engine::Resources::SetContentRoot(std::string(FLUFFINS_SOURCE_DIR) + "/content");
        platform::DataFolder::SetPath(folder_);
        platform::PreferenceStore::Init(folder_);
        SavedData::ResetForTests();
        SavedData::Init();
        pairs = RealisticPairs();
        for (const auto& [key, value] : pairs) SavedData::SetString(key, value);
        SavedData::Save();
        SavedData::WaitForPendingSaves(kWait);
    }
    ~Fixture() {
        SavedData::ResetForTests();
        platform::PreferenceStore::Reset();
        std::filesystem::remove_all(folder_);
    }
    const std::filesystem::path& folder() const { return folder_; }

    std::vector<std::pair<std::string, std::string>> pairs;

private:
    std::filesystem::path folder_;
};

void Check(int result, sqlite3* db, benchmark::State& state) {
    if (result != SQLITE_OK && result != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
}

}  // namespace

/// What Save costs the main thread: session parameters, the file text, queueing the write.
static void BM_SavedDataSave_MainThread(benchmark::State& state) {
    Fixture fixture;
    int round = 0;
    for (auto _ : state) {
        SavedData::SetInt("Currency_coins", ++round);
        benchmark::DoNotOptimize(SavedData::Save());
        state.PauseTiming();
        SavedData::WaitForPendingSaves(kWait);
        state.ResumeTiming();
    }
    state.counters["keys"] = kKeys + 7;
}
BENCHMARK(BM_SavedDataSave_MainThread)->Unit(benchmark::kMicrosecond);

/// What a developer would pick instead for a one-key change: SQLite in WAL mode with
/// synchronous=NORMAL, the same 2,000 pairs in a table, committing the one changed row.
static void BM_SqliteWalCommitOneRow(benchmark::State& state) {
    Fixture fixture;
    sqlite3* db = nullptr;
    if (sqlite3_open((fixture.folder() / "kv.sqlite").c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("sqlite3_open failed");
        return;
    }
    Check(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr), db, state);
    Check(sqlite3_exec(db, "CREATE TABLE kv (k TEXT PRIMARY KEY, v TEXT NOT NULL)", nullptr, nullptr, nullptr), db, state);
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (k, v) VALUES (?1, ?2)", -1, &insert, nullptr), db, state);
    Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, state);
    for (const auto& [key, value] : fixture.pairs) {
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        Check(sqlite3_step(insert), db, state);
        sqlite3_reset(insert);
    }
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, state);
    int round = 0;
    for (auto _ : state) {
        const std::string value = std::to_string(++round);
        sqlite3_bind_text(insert, 1, "Currency_coins", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        Check(sqlite3_step(insert), db, state);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteWalCommitOneRow)->Unit(benchmark::kMicrosecond);

/// The saved-data file write on its background task: padding, temp write and flush, validation,
/// backup link and rename (measured through Export, which writes no preferences).
static void BM_SavedDataBackgroundWrite(benchmark::State& state) {
    Fixture fixture;
    int round = 0;
    for (auto _ : state) {
        SavedData::SetInt("Currency_coins", ++round);
        SavedData::Export("");
        auto start = std::chrono::steady_clock::now();
        SavedData::WaitForPendingSaves(kWait);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_SavedDataBackgroundWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// The whole background part of Save: the file write, then the preference-store flush.
static void BM_SavedDataBackgroundWriteWithPreferences(benchmark::State& state) {
    Fixture fixture;
    int round = 0;
    for (auto _ : state) {
        SavedData::SetInt("Currency_coins", ++round);
        SavedData::Save();
        auto start = std::chrono::steady_clock::now();
        SavedData::WaitForPendingSaves(kWait);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_SavedDataBackgroundWriteWithPreferences)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// The same bytes written plainly: write, fsync, rename; with `folderSync`, the folder is flushed
/// too, as the store's replace does so that the rename itself survives a power cut.
static void PlainWrite(benchmark::State& state, bool folderSync) {
    Fixture fixture;
    auto text = platform::DataFolder::ReadAllText(fixture.folder() / SavedData::SAVED_DATA_FILE);
    if (!text) {
        state.SkipWithError("no saved file");
        return;
    }
    const std::string bytes = text.value();
    const std::string temp = (fixture.folder() / "plain.tmp").string();
    const std::string target = (fixture.folder() / "plain.json").string();
    for (auto _ : state) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
            state.SkipWithError("plain write failed");
            break;
        }
        ::close(fd);
        ::rename(temp.c_str(), target.c_str());
        if (folderSync) {
            int folder = ::open(fixture.folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::fsync(folder);
            ::close(folder);
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
static void BM_PlainWriteFsyncRename(benchmark::State& state) { PlainWrite(state, false); }
BENCHMARK(BM_PlainWriteFsyncRename)->Unit(benchmark::kMicrosecond);
static void BM_PlainWriteFsyncRenameFolderSync(benchmark::State& state) { PlainWrite(state, true); }
BENCHMARK(BM_PlainWriteFsyncRenameFolderSync)->Unit(benchmark::kMicrosecond);

/// The check inside the background write: the file text read back as saved data.
static void BM_SavedDataFileCheck(benchmark::State& state) {
    Fixture fixture;
    const std::string text = platform::DataFolder::ReadAllText(fixture.folder() / SavedData::SAVED_DATA_FILE).value();
    for (auto _ : state) benchmark::DoNotOptimize(SavedDataParserPairs::FromJson(text));
}
BENCHMARK(BM_SavedDataFileCheck)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

/*
 * Keeps key/value texts in memory, mirrors each change to the preference store and writes the
 * whole set to a file on a background queue. Init fills the store from the saved file; the setters
 * pass through StoreText, which marks the data as modified; Update lets that mark age and calls
 * Save, which queues a write. The write goes to a temp file, is read back and then takes the place
 * of the main file, the old one becoming the backup. Reads that miss the store fall back to the
 * preference store. Init must have run before a written value is kept.
 */
#include "foundation/save/SavedData.h"
#include "foundation/save/SavedFilesReplacement.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/format/Culture.h"
#include "engine/core/Math.h"
#include "engine/format/NumberFormat.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/WallClock.h"
#include "foundation/common/AnalyticsOutbox.h"
#include "foundation/common/KitSettings.h"
#include "foundation/common/MathUtils.h"
#include "foundation/common/SystemUtils.h"
#include "foundation/common/TimeUtils.h"
#include "foundation/save/SavedDataText.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/SystemInfo.h"
#include "platform/tasks/TaskQueue.h"
#include "platform/Url.h"

namespace fs = std::filesystem;
using platform::Log;
using platform::PreferenceStore;

namespace {

constexpr const char* kDataPathKey = "android_persistentDataPath";
// This mark is "1" in the preference store once the saved keys have been copied there. Read as "0"
// when absent, it lets Init tell a new player from one whose file was lost.
constexpr const char* kHasBackupKey = "PlayerPref_has_backup";
constexpr const char* kEventServicePath = "/v3/insert/temp_event";
// The longest that Init, Clear and the test reset wait for queued writes; after 60 s they go on
// regardless.
constexpr std::chrono::milliseconds kLongWait{60000};

/// The in-memory store: values by key, enumerated in the order the keys were first added. An
/// entry is never changed in place: a new value is a new entry, so a save hands the background
/// writer the list of entries as they are (a snapshot) instead of building the file text here.
class OrderedStore {
public:
    using Entry = std::pair<std::string, std::string>;
    using Snapshot = std::vector<std::shared_ptr<const Entry>>;

    // The pointer is good until the key's entry is replaced or erased, so callers copy the value
    // at once, as Lookup does.
    const std::string* Find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second]->second;
    }
    void Set(const std::string& key, std::string value) {
        // The next free position is only a proposal: a known key keeps its old one. With two
        // entries, a new key gets position 2, while setting the first key again stays at 0, so the
        // order in the file does not change.
        auto [it, added] = index_.try_emplace(key, entries_.size());
        if (added)
            entries_.push_back(std::make_shared<const Entry>(key, std::move(value)));
        else
            entries_[it->second] = std::make_shared<const Entry>(key, std::move(value));
    }
    void Erase(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        std::size_t position = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
        // The entries behind the gap have moved down by one, so their slots must follow: after
        // erasing position 1 of 4, the slots 2 and 3 become 1 and 2. An erase therefore takes time
        // in proportion to the number of keys.
        for (auto& [name, slot] : index_)
            if (slot > position) --slot;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    bool empty() const { return entries_.empty(); }
    const Snapshot& entries() const { return entries_; }

private:
    // Both members change together: index_ holds, for each key, its position in entries_, so the
    // two have the same size and no slot points past the end.
    Snapshot entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

// Run-time state beside the static members of SavedData. The write task works on its own copies
// and does not touch this; its completion does.
struct State {
    OrderedStore store;
    /// The store exists (Init has made it).
    bool exists = false;
    bool hasModifications = false;
    double timeSinceFirstModification = 0;
    double autosaveTimeout = 1;
    bool autosaveEnabled = true;
    /// First-in first-out background writes; one at a time.
    std::unique_ptr<platform::TaskQueue> pendingSaves;
    /// Counts Init runs, so completions of writes queued before the latest Init are ignored.
    int generation = 0;
    /// OnWriteFailed was raised in this run.
    bool writeFailureAnnounced = false;
};

State& S() {
    static State state;
    return state;
}

// The last write failed; set and read by the write task too.
std::atomic<bool>& WriteFailing() {
    static std::atomic<bool> failing{false};
    return failing;
}

// Error reports are sent from the write task too.
std::atomic<int> errorCounter{0};

// Made on demand, because Init and ResetForTests drop the old queue and the next save needs a new
// one.
platform::TaskQueue& Queue() {
    State& state = S();
    if (!state.pendingSaves) state.pendingSaves = std::make_unique<platform::TaskQueue>();
    return *state.pendingSaves;
}


// Searches the original text and not the result, so a `to` that contains `from` (a quote becoming
// backslash and quote) is not replaced again. `from` must not be empty: the search would then stay
// at the same place forever.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        result.append(text.substr(start, at - start));
        result.append(to);
        start = at + from.size();
    }
    result.append(text.substr(start));
    return result;
}

/// The key as the file can hold it. A key that is not UTF-8 would come back from the file (and
/// from the preference store) with U+FFFD in place of its bad bytes, so it is used in that form
/// from the start: the same key then finds its value after a restart. Logged and reported once.
std::string StorableKey(const std::string& key) {
    std::string storable = SavedDataText::ReplaceInvalidUtf8(key);
    if (storable == key) return key;
    static std::mutex reportedMutex;
    static std::set<std::string> reported;
    // Once per key for the whole run; a restart within one run (a test's relaunch) keeps them.
    static const bool tracked = (engine::ServiceRegistry::Track([] {
                                     std::lock_guard lock(reportedMutex);
                                     reported.clear();
                                 }),
                                 true);
    (void)tracked;
    bool first;
    {
        std::lock_guard lock(reportedMutex);
        // insert tells whether the key was new, so of several callers with the same bad key one
        // alone reports it.
        first = reported.insert(key).second;
    }
    if (first) {
        std::string message = "SavedData: the key \"" + storable + "\" is not valid UTF-8; its bad bytes are kept as U+FFFD";
        Log::Error(message);
        SavedData::SendError(message);
    }
    return storable;
}

/// True when the file holds exactly `text`; otherwise reports and logs why, as a damaged temp file.
bool TempFileHolds(const fs::path& path, const std::string& text) {
    auto read = platform::DataFolder::ReadAllText(path);
    std::string message;
    if (!read)
        message = "SavedData::IsJsonFileValid: " + read.errorText();
    else if (read.value() != text)
        message = "SavedData::IsJsonFileValid: " + path.string() + " does not hold the text that was written";
    else
        return true;
    SavedData::SendError(message);
    Log::Error(message);
    return false;
}

/// The value under `key`: the store's, else the preference store's.
std::optional<std::string> Lookup(const std::string& rawKey) {
    // The key is brought to the same form as in StoreText; otherwise a value stored under a
    // repaired key would not be found.
    const std::string key = StorableKey(rawKey);
    State& state = S();
    if (!state.exists)
        Log::Error("SavedData: \"" + key + "\" was read before SavedData.Init; answering from the preference store");
    else if (const std::string* value = state.store.Find(key))
        return *value;
    // Also reached when the store exists but lacks the key. This is how values are still found
    // after a start on which the file could not be read.
    if (PreferenceStore::HasKey(key)) return PreferenceStore::GetString(key);
    return std::nullopt;
}

// Both copies are written before the listeners are called, so a handler of OnValueStored that
// reads the key gets the new value.
void StoreText(const std::string& rawKey, std::string text) {
    const std::string key = StorableKey(rawKey);
    State& state = S();
    if (!state.exists) {
        Log::Error("SavedData: \"" + key + "\" was written before SavedData.Init and is not kept");
        // The mark alone leads to no autosave: Update also asks for the store to exist, and Init
        // clears the mark.
        SavedData::SetModified();
        return;
    }
    PreferenceStore::SetString(key, text);
    state.store.Set(key, text);
    SavedData::SetModified();
    SavedData::OnValueStored.Invoke(key, text);
}

void TrackRecovered(const std::string& cause) {
    Log::Warning("SavedData: saved data recovered: " + cause);
    AnalyticsOutbox::Track("saved_data_recovered", {{"error_cause", cause}});
}

int ClampToInt(double value) {
    // Casting a double outside the int range is undefined, so the value is bounded first. The
    // negated comparison is true for NaN as well, which gives 0; 3e9 gives INT_MAX and -3e9 gives
    // INT_MIN.
    if (!(value >= INT_MIN)) return value != value ? 0 : INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

int CurrentVersionCode() { return Plumora::SystemUtils::ConvertVersionStringToCode(platform::SystemInfo::Version()); }

/// Absolute names and ".." would reach outside the data folder.
bool IsSafeSubfolder(const std::string& folder) {
    fs::path path(folder);
    if (path.has_root_path()) return false;
    // Parts are compared whole: "a/../b" is refused, while "a..b" is an ordinary name and passes.
    return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

}  // namespace

// Either finished text, made from a map given to Save, or a snapshot that the write task turns
// into text. The snapshot copies pointers, not texts, and stays as it was because the store
// replaces entries rather than altering them.
struct SavedData::FileContent {
    std::variant<std::string, OrderedStore::Snapshot> value;
};

// All that a write needs, gathered on the calling side, so that the task does not have to ask for
// the store or the data folder.
struct SavedData::WriteJob {
    FileContent content;
    fs::path main;
    fs::path temp;
    fs::path backup;
    bool flushPreferences = false;
    // Marks the store as modified again when the write fails. Off for exports, since the store's
    // own file does not depend on them.
    bool retryOnFailure = false;
};

// The order matters: earlier writes end, an interrupted replacement is finished, the state is
// reset, and only then are the files read. Running it again starts a new session from what is on
// disk.
void SavedData::Init() {
    State& state = S();
    // A restore may run Init again: the writes asked for before must not land on the new files.
    if (!WaitForPendingSaves(kLongWait)) Log::Error("SavedData::Init: earlier saves are still running");
    state.pendingSaves.reset();
    // A replacement of the saved files (a snapshot load) cut short by a kill is finished first.
    if (SavedFilesReplacement::FinishInterrupted(platform::DataFolder::GetPath()))
        PreferenceStore::Init(platform::DataFolder::GetPath());
    ++state.generation;
    state.writeFailureAnnounced = false;
    WriteFailing() = false;
    state.store.Clear();
    state.exists = true;
    state.hasModifications = false;
    state.timeSinceFirstModification = 0;
    player_id.clear();
    session_num = 1;
    total_play_time = 0;
    first_launch_timestamp = 0;
    first_launch_version_code = 0;
    last_launch_version_code = 0;
    errorCounter.store(0);

    // Read here, on the main thread, before a write task may need them.
    if (!Plumora::KitSettings::Current().event_service_base_url.empty()) platform::HttpClient::Default();

    const fs::path currentFolder = platform::DataFolder::GetPath();
    if (auto created = platform::DataFolder::EnsureCreated(); !created)
        Log::Error("SavedData::Init: " + created.errorText());
    // The current folder is also the default, so a start with no recorded folder does not count as
    // a move.
    const std::string recordedFolder = PreferenceStore::GetString(kDataPathKey, currentFolder.string());
    if (recordedFolder != currentFolder.string()) {
        // The file set is looked for and read in the current folder only.
        TrackRecovered("data_path_changed");
        PreferenceStore::SetString(kDataPathKey, currentFolder.string());
    }

    // Without a main file, GetSavedData is not asked and the store stays empty; the temp and
    // backup files serve when the main file is there but cannot be read. The flag also picks the
    // cause reported below.
    const bool mainExists = platform::DataFolder::FileExists(currentFolder / SAVED_DATA_FILE);
    if (mainExists)
        for (SavedDataParserPair& pair : GetSavedData().pairs) state.store.Set(pair.k, std::move(pair.v));

    const bool hasBackup = PreferenceStore::GetString(kHasBackupKey, "0") != "0";
    // An empty store alone does not mean a new player: with the mark set, the file was lost but
    // the values are still in the preference store, and starting anew would give the player
    // another id.
    if (state.store.empty() && !hasBackup) {
        NewPlayer(currentFolder);
    } else {
        first_run = false;
        // Must come before the Save below, which writes these fields over the stored values. The
        // fields were reset above, so without this step the player's id and session count would be
        // lost.
        ReadSessionParameters();
        // When the file gave nothing, the values stay where they are and Lookup finds them in the
        // preference store. When the file was read but the mark is absent, its entries are copied
        // there once, so that the fallback is complete before the mark is set.
        if (state.store.empty())
            TrackRecovered(mainExists ? "file_parse_failed" : "file_does_not_exist");
        else if (!hasBackup)
            for (const auto& entry : state.store.entries()) PreferenceStore::SetString(entry->first, entry->second);
    }

    // Stored after ReadSessionParameters has taken the old code into last_launch_version_code. The
    // field thus keeps telling the version of the previous launch, while the saved value already
    // names this one.
    SetInt("last_launch_version_code", CurrentVersionCode());
    Save();
    PreferenceStore::SetString(kHasBackupKey, "1");
    // Every key is in the preference store by now; the mark reaches the disk with this flush,
    // queued behind the save.
    Queue().Enqueue([] { PreferenceStore::Save(); });
    initialized = true;
}

// Sets the fields only; the Save in Init then stores them. The session number stays at the 1 that
// Init gave it.
void SavedData::NewPlayer(const fs::path& currentFolder) {
    first_run = true;
    first_launch_timestamp = engine::WallClock::Current()->UtcNowUnixSeconds();
    first_launch_version_code = last_launch_version_code = CurrentVersionCode();
    Log::Info("SavedData doesn't exist, creating new.");
    player_id = MakePlayerId();
    PreferenceStore::SetString(kDataPathKey, currentFolder.string());
}

// The id has 16 characters: the current millisecond as three digits (47 gives "047"), then 13
// random ones.
std::string SavedData::MakePlayerId() {
    int millisecond = engine::WallClock::Current()->UtcNowMillisecond();
    std::string id{static_cast<char>('0' + millisecond / 100 % 10), static_cast<char>('0' + millisecond / 10 % 10),
                   static_cast<char>('0' + millisecond % 10)};
    // One generator for all 13 characters: generators seeded one after another repeat themselves.
    std::unique_ptr<engine::IRandom> generator = engine::Random::CreateFresh();
    for (int i = 0; i < 13; ++i) {
        int code = generator->Range(48, 84);
        // Codes 48 to 57 are the digits. From 58 on, adding 7 skips the signs between "9" and "A",
        // so 58 becomes "A" and 83 becomes "Z".
        id += static_cast<char>(code < 58 ? code : code + 7);
    }
    return id;
}

// Reads through Lookup, so the values may come from the file or from the preference store.
void SavedData::ReadSessionParameters() {
    // A damaged session value must not stop every start: it is logged and read as absent.
    auto readInt = [](const char* key) {
        std::optional<std::string> text = GetString(key, std::nullopt);
        if (!text) return 0;
        if (std::optional<int> value = engine::NumberFormat::TryParseInt32(*text)) return *value;
        Log::Error(std::string("SavedData::Init: the saved \"") + key + "\" is not a whole number (\"" + *text +
                   "\"); read as 0");
        return 0;
    };
    std::optional<std::string> id = GetString("player_id", std::nullopt);
    const int lastSession = readInt("session_num");
    if (lastSession == INT_MAX)
        Log::Error("SavedData::Init: the saved \"session_num\" is at the largest count; it is not counted further");
    // This launch counts as one more session: a saved 4 gives 5, and an absent or damaged value,
    // read as 0, gives 1. The largest int is kept, since adding to it would overflow.
    session_num = lastSession == INT_MAX ? INT_MAX : lastSession + 1;
    total_play_time = readInt("total_play_time");
    first_launch_timestamp = GetDouble("first_launch_timestamp", 0);
    first_launch_version_code = readInt("first_launch_version_code");
    last_launch_version_code = readInt("last_launch_version_code");
    if (id && !id->empty()) {
        player_id = *id;
    } else {
        player_id = MakePlayerId();
        Log::Warning("SavedData::Init: the saved data has no player id; made a new one");
    }
}

// Both copies have to go: a value left in the preference store would come back through Lookup.
// Before Init the call does nothing.
void SavedData::DeleteKey(const std::string& rawKey) {
    State& state = S();
    if (!state.exists) return;
    const std::string key = StorableKey(rawKey);
    state.store.Erase(key);
    PreferenceStore::DeleteKey(key);
    SetModified();
}

// Runs Init itself when that has not happened, whereas the Get methods just log the early read and
// answer from the preference store.
bool SavedData::HasKey(const std::string& rawKey) {
    if (!initialized) Init();
    const std::string key = StorableKey(rawKey);
    return S().store.Find(key) != nullptr || PreferenceStore::HasKey(key);
}

void SavedData::SetInt(const std::string& key, int value) { StoreText(key, std::to_string(value)); }

int SavedData::GetInt(const std::string& key, int defaultValue) {
    // The default stands for an absent key only; a stored text goes to the parser whatever it
    // holds.
    std::optional<std::string> text = Lookup(key);
    return text ? engine::NumberFormat::ParseInt32(*text) : defaultValue;
}

// Empties the files, the preference store and the in-memory store. The store still exists and
// fields such as player_id keep their values, so a later Save stores the same player again.
void SavedData::Clear() {
    // A write still queued would bring the files back.
    WaitForPendingSaves(kLongWait);
    const fs::path folder = platform::DataFolder::GetPath();
    for (const char* name : {SAVED_DATA_FILE, SAVED_DATA_FILE_TEMP, SAVED_DATA_FILE_BACKUP}) {
        if (!platform::DataFolder::FileExists(folder / name)) continue;
        Log::Info(std::string("Data cleared from ") + name);
        if (auto deleted = platform::DataFolder::Delete(folder / name); !deleted)
            Log::Error("SavedData::Clear: " + deleted.errorText());
    }
    // The backup mark goes too. With neither mark nor file, the next Init sees a new player
    // instead of lost data.
    PreferenceStore::DeleteAll();
    PreferenceStore::Save();
    S().store.Clear();
}

void SavedData::SetDouble(const std::string& key, double value) {
    StoreText(key, engine::NumberFormat::General(value, engine::Culture::Current()));
}

double SavedData::GetDouble(const std::string& key, double defaultValue) {
    std::optional<std::string> text = Lookup(key);
    return text ? Plumora::MathUtils::ParseDouble(*text, defaultValue) : defaultValue;
}

void SavedData::SetString(const std::string& key, const std::string& value) { StoreText(key, value); }

std::string SavedData::GetString(const std::string& key, const std::string& defaultValue) {
    return Lookup(key).value_or(defaultValue);
}

std::optional<std::string> SavedData::GetString(const std::string& key, std::nullopt_t) { return Lookup(key); }

// Each quote is stored with a backslash before it, and GetJSON takes it off again: {"a":1} is kept
// as {\"a\":1}. Text that already holds \" also comes back unchanged, because exactly one
// backslash is added and removed per quote.
void SavedData::SetJSON(const std::string& key, const std::string& value) {
    SetString(key, ReplaceAll(value, "\"", "\\\""));
}

// The replacement runs over the default as well, so a \" in it is returned as a plain quote.
std::string SavedData::GetJSON(const std::string& key, const std::string& defaultValue) {
    return ReplaceAll(GetString(key, defaultValue), "\\\"", "\"");
}

std::optional<std::string> SavedData::GetJSON(const std::string& key, std::nullopt_t) {
    std::optional<std::string> text = GetString(key, std::nullopt);
    if (text) *text = ReplaceAll(*text, "\\\"", "\"");
    return text;
}

void SavedData::SetModified() {
    State& state = S();
    // Later changes do not restart the clock. The time counts from the first unsaved change, so a
    // steady stream of changes cannot put the autosave off.
    if (state.hasModifications) return;
    state.hasModifications = true;
    state.timeSinceFirstModification = 0;
}

// Returns once the write is queued: true does not mean that the file is on disk. A write that
// fails later shows through OnWriteFailed and a new modified mark.
bool SavedData::Save(const std::map<std::string, std::string>* pairs) {
    State& state = S();
    if (!state.exists) {
        Log::Error("SavedData::Save: SavedData.Init has not run; nothing saved");
        return false;
    }
    // Has to run before the snapshot is taken, so that the file gets the fresh session values, and
    // before the mark is cleared, because its own writes set that mark.
    if (!SetSaveParameters(pairs)) {
        Log::Error("Failed saving data.");
        return false;
    }
    if (pairs)
        SaveToFile({GenerateJSON(*pairs)}, "", true, true);
    else
        SaveToFile({state.store.entries()}, "", true, true);
    // A given map is written instead of the store: the store's own changes are still unsaved.
    if (!pairs) state.hasModifications = false;
    return true;
}

// With a map, the fields are first taken from it and then stored, so the store's session values
// agree with the map being written.
bool SavedData::SetSaveParameters(const std::map<std::string, std::string>* pairs) {
    if (pairs && !ReadSaveParameters(*pairs)) {
        Log::Error("Failed parsing save parameters");
        return false;
    }
    SetString("player_id", player_id);
    SetInt("session_num", session_num);
    // The stored text is rounded and the field is not: 2.5 s is saved as 2 and 3.5 s as 4, while
    // the running total keeps its fraction.
    SetInt("total_play_time", ClampToInt(engine::RoundHalfEven(total_play_time)));
    SetDouble("first_launch_timestamp", first_launch_timestamp);
    SetInt("first_launch_version_code", first_launch_version_code);
    return true;
}

bool SavedData::ReadSaveParameters(const std::map<std::string, std::string>& pairs) {
    auto text = [&](const char* key) -> const std::string* {
        auto it = pairs.find(key);
        return it == pairs.end() ? nullptr : &it->second;
    };
    // An absent key and a text that is not a whole number both give nullopt, so either one makes
    // the caller return false.
    auto wholeNumber = [&](const char* key) -> std::optional<int> {
        const std::string* value = text(key);
        return value ? engine::NumberFormat::TryParseInt32(*value) : std::nullopt;
    };
    // Fields are set one by one, so those read before a failure keep their new values.
    const std::string* id = text("player_id");
    if (!id) return false;
    player_id = *id;
    std::optional<int> session = wholeNumber("session_num");
    if (!session) return false;
    session_num = *session;
    std::optional<int> playTime = wholeNumber("total_play_time");
    if (!playTime) return false;
    total_play_time = *playTime;
    const std::string* timestamp = text("first_launch_timestamp");
    std::optional<double> launch =
        timestamp ? engine::NumberFormat::TryParseDouble(*timestamp, engine::Culture::Current()) : std::nullopt;
    if (!launch) return false;
    first_launch_timestamp = *launch;
    std::optional<int> versionCode = wholeNumber("first_launch_version_code");
    if (!versionCode) return false;
    first_launch_version_code = *versionCode;
    return true;
}

std::string SavedData::GenerateJSON(const std::map<std::string, std::string>& pairs) { return SavedDataText::Build(pairs); }

void SavedData::SaveToFile(FileContent content, const std::string& folder, bool flushPreferences, bool retryOnFailure) {
    // An empty `folder` means the data folder itself, as in an ordinary save; Export names a
    // subfolder.
    const fs::path directory = platform::DataFolder::GetPath() / folder;
    WriteJob job;
    job.content = std::move(content);
    job.main = directory / SAVED_DATA_FILE;
    job.temp = directory / SAVED_DATA_FILE_TEMP;
    job.backup = directory / SAVED_DATA_FILE_BACKUP;
    job.flushPreferences = flushPreferences;
    job.retryOnFailure = retryOnFailure;
    AddTaskToList(std::move(job));
}

void SavedData::AddTaskToList(WriteJob job) {
    const int generation = S().generation;
    // Copied out because the next statement moves the job into the write task, while the
    // completion still needs the value.
    const bool retry = job.retryOnFailure;
    // The steps run in a fixed order: build and pad the text, write the temp file, read it back,
    // swap it in, flush the preference store. The lambda is mutable because it moves the text out
    // of its job.
    auto write = [job = std::move(job)]() mutable {
        // A folder that cannot be written fails every save alike: told once, until a save gets through.
        auto fail = [](const std::string& message) {
            if (!WriteFailing().exchange(true)) {
                Log::Error(message + " (progress is not kept while the data folder cannot be written; "
                                     "later failures are not logged)");
                SendError(message);
            }
            return false;
        };
        std::variant<std::string, OrderedStore::Snapshot>& content = job.content.value;
        std::string text = std::holds_alternative<std::string>(content)
                               ? std::move(std::get<std::string>(content))
                               : SavedDataText::Build(std::get<OrderedStore::Snapshot>(content));
        // Lets go of the snapshot as soon as the text exists, since it keeps alive entries that
        // the store may have replaced by now.
        content = std::string();
        AddPadding(text);
        bool written = false;
        if (auto status = platform::DataFolder::WriteAllTextInPlace(job.temp, text); !status)
            fail("SavedData::SaveToFile: " + status.errorText());
        else if (TempFileHolds(job.temp, text)) {
            // Main and backup stay as they were unless the new text is known good: the text is
            // saved data by construction, so reading back the very bytes meant proves the file.
            if (auto replaced = platform::DataFolder::ReplaceWithBackup(job.temp, job.main, job.backup); !replaced)
                fail("SavedData::SaveToFile: " + replaced.errorText());
            else
                written = true;
        }
        // The preference-store copy is the fallback when the file fails, so it is flushed either way.
        if (job.flushPreferences && !PreferenceStore::Save()) written = false;
        // The flag is cleared by a good write alone, and the message appears only if the flag had
        // been set, so ordinary saves log nothing here.
        if (written && WriteFailing().exchange(false)) Log::Info("SavedData::SaveToFile: saving works again");
        return written;
    };
    // OnOperationEnded: a failed write leaves the store modified, so the autosave tries again.
    Queue().Enqueue(std::move(write), [generation, retry](const platform::Task<bool>& task) {
        if (generation != S().generation) return;
        if (task.failed()) Log::Error("SavedData::SaveToFile: the save task failed: " + task.error());
        // The result is read only from a task that succeeded. Such a task may still yield false,
        // when a file step or the preference flush failed.
        const bool ok = task.succeeded() && *task.result();
        // Listeners hear of the first failed write of a run, exports included. The flag stays set
        // until the next Init, even when later writes succeed.
        if (!ok && !S().writeFailureAnnounced) {
            S().writeFailureAnnounced = true;
            OnWriteFailed.Invoke();
        }
        if (retry && !ok) SetModified();
    });
}

// Brings a short text up to exactly PADDED_LENGTH units with a newline and spaces, which JSON
// allows after its value. A text of that length or more is left alone.
void SavedData::AddPadding(std::string& text) {
    // Characters are counted as UTF-16 units: a four-byte UTF-8 sequence is two of them.
    std::size_t length = 0;
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        // Continuation bytes add nothing, each other byte adds one, and a byte from 0xF0 up adds a
        // second: "a" counts 1, a two-byte letter 1, a four-byte emoji 2.
        length += static_cast<std::size_t>((byte & 0xC0) != 0x80) + static_cast<std::size_t>(byte >= 0xF0);
    }
    if (length >= PADDED_LENGTH) return;
    text += '\n';
    // The newline has used one unit, hence the 1 less: a text 100 units short gets the newline and
    // 99 spaces. The return above keeps the count from going below zero.
    text.append(PADDED_LENGTH - length - 1, ' ');
}

// Asks whether the file parses as saved data, where TempFileHolds compares it with a known text.
// Each failure is both reported and logged.
bool SavedData::IsJsonFileValid(const fs::path& path) {
    std::string message;
    if (!platform::DataFolder::FileExists(path)) {
        message = "SavedData::IsJsonFileValid: saved data doesn't exists";
    } else {
        auto text = platform::DataFolder::ReadAllText(path);
        if (!text) {
            message = "SavedData::IsJsonFileValid: " + text.errorText();
        } else if (auto parsed = SavedDataParserPairs::FromJson(text.value()); !parsed) {
            message = "SavedData::IsJsonFileValid: " + parsed.errorText();
        } else {
            return true;
        }
    }
    SendError(message);
    Log::Error(message);
    return false;
}

// A missing file gives nullopt without a message. One that is too large, unreadable or unparsable
// is reported and logged, and gives nullopt too, so the caller can try the next name.
std::optional<SavedDataParserPairs> SavedData::ReadSavedData(const fs::path& path) {
    if (!platform::DataFolder::FileExists(path)) return std::nullopt;
    std::string reason;
    // With an error code, file_size does not throw. When the size cannot be told, the read is
    // tried anyway and supplies the reason if it fails.
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    if (!sizeError && size > MAX_FILE_BYTES) {
        // Reading it whole would stall the start for as long as it takes; it is damaged anyway.
        reason = "the file is " + std::to_string(size) + " bytes, more than the " + std::to_string(MAX_FILE_BYTES) +
                 " a saved-data file may have";
    } else {
        auto text = platform::DataFolder::ReadAllText(path);
        // A read error is carried into `parsed`, so that a failed read and a failed parse share
        // the message below.
        platform::Result<SavedDataParserPairs> parsed =
            text ? SavedDataParserPairs::FromJson(text.value()) : platform::Result<SavedDataParserPairs>(text.error());
        if (parsed) return std::move(parsed).value();
        reason = parsed.errorText();
    }
    std::string message = "SavedData::GetSavedData: Failed To read " + path.string() + " " + reason;
    SendError(message);
    Log::Error(message);
    return std::nullopt;
}

// The first file that parses wins, even one without pairs. The temp file is tried before the
// backup because a write puts its newest text there first; a half-written one fails to parse and
// is passed over.
SavedDataParserPairs SavedData::GetSavedData() {
    const fs::path folder = platform::DataFolder::GetPath();
    for (const char* name : {SAVED_DATA_FILE, SAVED_DATA_FILE_TEMP, SAVED_DATA_FILE_BACKUP})
        if (std::optional<SavedDataParserPairs> record = ReadSavedData(folder / name)) return std::move(*record);
    return {};
}

void SavedData::SendError(const std::string& message) {
    // Claims one of the ERROR_LIMIT reports. The exchange succeeds only if no other thread has
    // counted meanwhile; otherwise it reloads `sent` and the limit is tested again. The claim is
    // spent even when the report is not sent, and Init sets the count back to 0.
    int sent = errorCounter.load();
    do {
        if (sent >= ERROR_LIMIT) return;
    } while (!errorCounter.compare_exchange_weak(sent, sent + 1));

    std::string base = Plumora::KitSettings::Current().event_service_base_url;
    if (base.empty()) {
        Log::Info("SavedData::SendError: no event service address is set, so this report is not sent: " + message);
        return;
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The path begins with a slash, which is why the slashes at the end of the base were removed.
    std::string url = platform::AppendQuery(base + kEventServicePath, {{"title", "test"},
                                                                        {"bundle_id", Plumora::SystemUtils::GetBundleID()},
                                                                        {"param1", "saved_data_error_v2"},
                                                                        {"param2", "error_message"},
                                                                        {"event_data", message}});
    if (auto sentStatus = platform::HttpClient::Default().SendAndForget(url); !sentStatus)
        Log::Warning("SavedData::SendError: the report could not be sent: " + sentStatus.errorText());
}

// Writes the store as it stands: the session values are not refreshed, the modified mark stays,
// and a failed export is not tried again.
void SavedData::Export(const std::string& folder) {
    if (!IsSafeSubfolder(folder)) {
        Log::Error("SavedData::Export: \"" + folder + "\" is not a folder inside the data folder; nothing exported");
        return;
    }
    SaveToFile({S().store.entries()}, folder, false, false);
}

void SavedData::Update() {
    State& state = S();
    double frame = Plumora::Utils::TimeUtils::capped_unscaled_delta_time();
    total_play_time += frame;
    if (!state.hasModifications) return;
    // The time runs on while autosave is off, so switching it on may save at the next call. With a
    // timeout of 1 s and frames of 0.25 s, the save comes on the fourth frame after the change.
    state.timeSinceFirstModification += frame;
    if (state.autosaveEnabled && state.exists && state.timeSinceFirstModification >= state.autosaveTimeout) Save();
}

bool SavedData::HasUnsavedChanges() { return S().hasModifications; }

void SavedData::SetAutosaveTimeout(double seconds) { S().autosaveTimeout = seconds; }

void SavedData::SetAutosaveState(bool enabled) { S().autosaveEnabled = enabled; }

// True as well when no queue has been made yet; false means that the timeout passed with writes
// still running.
bool SavedData::WaitForPendingSaves(std::chrono::milliseconds timeout) {
    State& state = S();
    return !state.pendingSaves || state.pendingSaves->WaitUntilIdle(timeout);
}

void SavedData::ResetForTests() {
    State& state = S();
    // Waiting first keeps a write of the finished test from landing among the files of the next
    // one.
    WaitForPendingSaves(kLongWait);
    state.pendingSaves.reset();
    state.store.Clear();
    state.exists = false;
    state.hasModifications = false;
    state.timeSinceFirstModification = 0;
    // Init leaves the two autosave settings alone, so a caller's choice outlives a second Init;
    // only this reset puts them back.
    state.autosaveTimeout = 1;
    state.autosaveEnabled = true;
    ++state.generation;
    errorCounter.store(0);
    player_id.clear();
    first_run = false;
    session_num = 1;
    total_play_time = 0;
    first_launch_timestamp = 0;
    first_launch_version_code = 0;
    last_launch_version_code = 0;
    // With this cleared, the next HasKey runs Init again.
    initialized = false;
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&SavedData::ResetForTests), true);

// Tells whether a write of this run has failed, not whether saving fails now; WriteFailing is the
// flag that a good write clears.
bool SavedData::WriteFailed() { return S().writeFailureAnnounced; }

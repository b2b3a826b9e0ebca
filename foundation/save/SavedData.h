#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "foundation/save/SavedDataParserPairs.h"

/// The one persistent store of the program: text values under text keys, kept in memory, written
/// as "saved_data.json" (with a temp and a backup file) in the private data folder by a
/// background task, and mirrored key by key into the preference store so that a lost file does
/// not lose the player's progress. Static; every operation runs on the main thread, only the
/// file write runs in the background.
///
/// Before Init the store does not exist: getters then answer from the preference store and
/// setters only mark the store modified, each with an error logged (HasKey runs Init itself).
class SavedData {
public:
    static constexpr const char* SAVED_DATA_FILE = "saved_data.json";
    static constexpr const char* SAVED_DATA_FILE_TEMP = "saved_data_temp.json";
    static constexpr const char* SAVED_DATA_FILE_BACKUP = "saved_data_backup.json";
    /// Error reports sent per run at most.
    static constexpr int ERROR_LIMIT = 5;
    /// Length in characters that a shorter file text is padded to.
    static constexpr std::size_t PADDED_LENGTH = 100000;
    /// A saved-data file past this size is damaged: it is not read (a real store is far smaller).
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

    /// The player's id: three digits, then 13 characters of 0-9 and A-Z; made at the first launch.
    static inline std::string player_id;
    /// Init found neither a saved file with data nor a preference-store copy (a new player).
    static inline bool first_run = false;
    /// Number of this session, counting from 1.
    static inline int session_num = 1;
    /// Seconds played over all sessions.
    static inline double total_play_time = 0;
    /// Unix seconds (UTC, with fraction) of the first launch.
    static inline double first_launch_timestamp = 0;
    /// Version code of the application at the first launch.
    static inline int first_launch_version_code = 0;
    /// Version code of the previous launch, as read at start.
    static inline int last_launch_version_code = 0;
    /// Init has finished.
    static inline bool initialized = false;
    /// Raised after a setter has stored a value (key, stored text), so sessions can be traced.
    static inline engine::Event<const std::string&, const std::string&> OnValueStored{true};

    /// Loads the file set and the session parameters, counts the session and saves. May run again
    /// (after a snapshot restore); it waits for the saves still running first.
    static void Init();

    /// Removes the key from the store and the preference store; nothing before Init.
    static void DeleteKey(const std::string& key);
    /// Runs Init when it has not run; true when the store or the preference store holds the key.
    static bool HasKey(const std::string& key);

    static void SetInt(const std::string& key, int value);
    /// The stored text as a whole number (the preference store's when the store lacks the key), else
    /// `defaultValue`. Throws engine::FormatError for stored text that is not a whole number.
    static int GetInt(const std::string& key, int defaultValue);

    /// Deletes the three files and every preference, and empties the store; session fields stay.
    static void Clear();

    /// Stores the general text of the number (15 significant digits, the device's decimal mark).
    static void SetDouble(const std::string& key, double value);
    /// The stored number, read with either decimal mark; `defaultValue` when absent or unreadable.
    static double GetDouble(const std::string& key, double defaultValue);

    static void SetString(const std::string& key, const std::string& value);
    /// The store's value, else the preference store's, else `defaultValue`.
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    /// As above, with no value (rather than a default) when neither store has the key.
    static std::optional<std::string> GetString(const std::string& key, std::nullopt_t);

    /// Stores JSON text with every double quote written as a backslash and a quote.
    static void SetJSON(const std::string& key, const std::string& value);
    /// GetString with every backslash-quote pair turned back into a double quote.
    static std::string GetJSON(const std::string& key, const std::string& defaultValue);
    static std::optional<std::string> GetJSON(const std::string& key, std::nullopt_t);

    /// Starts the autosave timer at the first change after a save.
    static void SetModified();
    /// Raised on the main thread the first time in a run that a save could not be written (a
    /// read-only data folder, a full disk): the game tells the parent once.
    static inline engine::Event<> OnWriteFailed{true};
    /// A save of this run could not be written.
    static bool WriteFailed();
    /// The store holds changes not yet written (also again after a write that failed).
    static bool HasUnsavedChanges();

    /// Writes the session parameters into the store, then queues the file write of the store (or
    /// of `pairs`, which must hold the session keys) and the preference-store flush. True when the
    /// write was queued; a write that fails later is logged, reported, and retried by the autosave.
    static bool Save(const std::map<std::string, std::string>* pairs = nullptr);

    /// Writes the store (an empty one before Init) as the file set into `folder`, a sub-folder of
    /// the private data folder; no session parameters, no flags. Absolute names and ".." are refused.
    static void Export(const std::string& folder);

    /// The per-frame step: play time, and the autosave about a second after the first change.
    static void Update();
    static void SetAutosaveTimeout(double seconds);
    static void SetAutosaveState(bool enabled);

    /// The file text of the pairs (without the padding): keys and values JSON-escaped; a value that
    /// begins with "{" keeps its backslash-quote pairs as written when that reads back the same.
    static std::string GenerateJSON(const std::map<std::string, std::string>& pairs);
    /// Pads a text shorter than PADDED_LENGTH characters (UTF-16 units) with a line feed and spaces.
    static void AddPadding(std::string& text);
    /// True when the file exists and reads as saved data; otherwise reports and logs why.
    static bool IsJsonFileValid(const std::filesystem::path& path);
    /// The file's pairs; none when it does not exist or cannot be read (then reported and logged).
    static std::optional<SavedDataParserPairs> ReadSavedData(const std::filesystem::path& path);
    /// The first of the main, temp and backup files that reads; an empty record when none does.
    static SavedDataParserPairs GetSavedData();
    /// Sends an error report to the maker's event service (at most ERROR_LIMIT per run). Any thread.
    static void SendError(const std::string& message);

    /// Waits until every queued file write has ended; false when `timeout` passed first. Called when
    /// the program ends so that the last save reaches the disk.
    static bool WaitForPendingSaves(std::chrono::milliseconds timeout);

    /// Waits for the writes, then forgets everything: no store, defaults everywhere (between tests).
    static void ResetForTests();

private:
    struct WriteJob;
    /// The file text, or the store's entries for the writer to turn into it.
    struct FileContent;
    static bool SetSaveParameters(const std::map<std::string, std::string>* pairs);
    static bool ReadSaveParameters(const std::map<std::string, std::string>& pairs);
    static void SaveToFile(FileContent content, const std::string& folder, bool flushPreferences, bool retryOnFailure);
    static void AddTaskToList(WriteJob job);
    static void NewPlayer(const std::filesystem::path& currentFolder);
    static void ReadSessionParameters();
    static std::string MakePlayerId();
};

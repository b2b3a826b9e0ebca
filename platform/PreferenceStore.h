#pragma once
#include <filesystem>
#include <string>

#include "platform/Result.h"

namespace platform {

/// The device's key/value preference store: typed values under text keys, kept in memory and
/// written to "preferences.json" in the data folder by Save (atomically; keys in the order they
/// were first set). Loaded on first use; a damaged file is logged and read as empty.
/// A getter whose key holds a value of another type returns its default (an int also reads as
/// a float). Safe to call from any thread.
class PreferenceStore {
public:
    /// File name inside the data folder.
    static constexpr const char* kFileName = "preferences.json";

    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);

    static bool HasKey(const std::string& key);
    /// Removes the key; nothing happens when it is absent.
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Writes every value to the file (creating the data folder when missing). Changes made
    /// since the last Save are lost if the program ends before the next one.
    static Status Save();

    /// Uses the store file of `folder` from now on, dropping what is in memory (loaded again
    /// on next use). Without a call, the folder is DataFolder::GetPath() at first use.
    static void Init(const std::filesystem::path& folder);
    /// An empty store that is never read from or written to disk (Save succeeds, writes nothing).
    static void InitInMemory();
    /// Forgets the folder and every value (between tests).
    static void Reset();
};

}  // namespace platform

#include "platform/PreferenceStore.h"

#include <atomic>

#include <charconv>
#include <mutex>
#include <optional>

#include "platform/DataFolder.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace platform {
namespace {

struct PreferenceState {
    std::mutex mutex;
    /// Serialises Save calls so that the last one asked for is the last one written.
    std::mutex saveMutex;
    std::optional<std::filesystem::path> folder;
    bool inMemory = false;
    bool loaded = false;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

PreferenceState& State() {
    static PreferenceState state;
    return state;
}

std::filesystem::path StoreFile(const PreferenceState& state) {
    return (state.folder ? *state.folder : DataFolder::GetPath()) / PreferenceStore::kFileName;
}

/// Loads the file on first use; returns a warning to log once the lock is released (a log
/// listener may call back into the store).
std::string EnsureLoaded(PreferenceState& state) {
    if (state.loaded) return {};
    state.loaded = true;
    state.values = nlohmann::ordered_json::object();
    if (state.inMemory) return {};
    if (!state.folder) state.folder = DataFolder::GetPath();
    std::filesystem::path file = StoreFile(state);
    auto text = DataFolder::ReadAllText(file);
    if (!text) {
        if (text.error().IsNotFound()) return {};
        return "PreferenceStore: could not read '" + file.string() + "' (" + text.error().code.message() +
               "); starting with no preferences";
    }
    auto parsed = Json::ParseOrdered(text.value());
    if (!parsed || !parsed.value().is_object()) {
        std::string reason = parsed ? "not a JSON object" : parsed.error().message;
        return "PreferenceStore: '" + file.string() + "' is damaged (" + reason + "); starting with no preferences";
    }
    state.values = std::move(parsed).value();
    return {};
}

/// Runs `work` on the loaded values under the lock, then logs any load warning.
template <class Work>
auto WithValues(Work work) {
    PreferenceState& state = State();
    std::string warning;
    struct LogAfter {
        std::string& text;
        ~LogAfter() {
            if (!text.empty()) Log::Error(text);
        }
    } logAfter{warning};
    std::lock_guard lock(state.mutex);
    warning = EnsureLoaded(state);
    return work(state.values);
}

}  // namespace

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    return WithValues([&](const nlohmann::ordered_json& values) { return Json::ReadOr(values, key, defaultValue); });
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    WithValues([&](nlohmann::ordered_json& values) { values[key] = value; });
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    return WithValues([&](const nlohmann::ordered_json& values) { return Json::ReadOr(values, key, defaultValue); });
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    WithValues([&](nlohmann::ordered_json& values) { values[key] = value; });
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    return WithValues([&](const nlohmann::ordered_json& values) { return Json::ReadOr(values, key, defaultValue); });
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    // Stored as the shortest decimal that reads back as the same float, so 0.1f is "0.1" in
    // the file rather than its double expansion.
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    double stored = value;
    if (error == std::errc()) std::from_chars(text, end, stored);
    WithValues([&](nlohmann::ordered_json& values) { values[key] = stored; });
}

bool PreferenceStore::HasKey(const std::string& key) {
    return WithValues([&](const nlohmann::ordered_json& values) { return values.contains(key); });
}

void PreferenceStore::DeleteKey(const std::string& key) {
    WithValues([&](nlohmann::ordered_json& values) { values.erase(key); });
}

void PreferenceStore::DeleteAll() {
    WithValues([](nlohmann::ordered_json& values) { values = nlohmann::ordered_json::object(); });
}

Status PreferenceStore::Save() {
    PreferenceState& state = State();
    // Load (and log any damage) before taking the save lock.
    WithValues([](const nlohmann::ordered_json&) {});
    Status status;
    {
        std::lock_guard saveLock(state.saveMutex);
        std::string text;
        bool inMemory = false;
        std::filesystem::path file;
        WithValues([&](const nlohmann::ordered_json& values) {
            text = Json::Dump(values, 1, '\t');
            inMemory = state.inMemory;
            file = StoreFile(state);
        });
        if (inMemory) return {};
        status = DataFolder::CreateDirectories(file.parent_path());
        if (status) status = DataFolder::WriteAllText(file, text);
    }
    // Logged without the lock: a log listener may save again. A folder that cannot be written
    // fails every save the same way: it is told once, and again only after a save got through.
    static std::atomic<bool> failing{false};
    if (!status) {
        if (!failing.exchange(true)) Log::Error("PreferenceStore: could not save: " + status.error().message);
    } else if (failing.exchange(false)) {
        Log::Info("PreferenceStore: saving works again");
    }
    return status;
}

void PreferenceStore::Init(const std::filesystem::path& folder) {
    PreferenceState& state = State();
    std::lock_guard lock(state.mutex);
    state.folder = folder;
    state.inMemory = false;
    state.loaded = false;
    state.values = nlohmann::ordered_json::object();
}

void PreferenceStore::InitInMemory() {
    PreferenceState& state = State();
    std::lock_guard lock(state.mutex);
    state.folder.reset();
    state.inMemory = true;
    state.loaded = false;
    state.values = nlohmann::ordered_json::object();
}

void PreferenceStore::Reset() {
    PreferenceState& state = State();
    std::lock_guard lock(state.mutex);
    state.folder.reset();
    state.inMemory = false;
    state.loaded = false;
    state.values = nlohmann::ordered_json::object();
}

}  // namespace platform

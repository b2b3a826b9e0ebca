#include "platform/PreferenceStore.h"

#include <atomic>

#include <charconv>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/DataFolder.h"
#include "platform/codec/Json.h"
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
    /// Where each key stands in `values`: the ordered map itself finds a key by a search through
    /// every entry, which a store of thousands of keys pays on every change.
    std::unordered_map<std::string, std::size_t> index;
};

/// The entries of the values in their order (the ordered map's [] looks a key up).
using Entries = nlohmann::ordered_json::object_t::Container;

const Entries& List(const PreferenceState& state) { return state.values.get_ref<const nlohmann::ordered_json::object_t&>(); }
Entries& List(PreferenceState& state) { return state.values.get_ref<nlohmann::ordered_json::object_t&>(); }

void Reindex(PreferenceState& state) {
    state.index.clear();
    const Entries& entries = List(state);
    for (std::size_t i = 0; i < entries.size(); ++i) state.index.emplace(entries[i].first, i);
}

void Empty(PreferenceState& state) {
    state.values = nlohmann::ordered_json::object();
    state.index.clear();
}

const nlohmann::ordered_json* Find(const PreferenceState& state, const std::string& key) {
    auto it = state.index.find(key);
    return it == state.index.end() ? nullptr : &List(state)[it->second].second;
}

template <class Value>
void Assign(PreferenceState& state, const std::string& key, Value&& value) {
    Entries& entries = List(state);
    auto [it, added] = state.index.try_emplace(key, entries.size());
    if (added)
        entries.emplace_back(key, std::forward<Value>(value));
    else
        entries[it->second].second = std::forward<Value>(value);
}

template <class T>
T ReadOr(const PreferenceState& state, const std::string& key, T fallback) {
    const nlohmann::ordered_json* value = Find(state, key);
    return value ? Json::ValueOr<T>(*value, std::move(fallback)) : fallback;
}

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
    Empty(state);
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
    Reindex(state);
    return {};
}

/// Runs `work` on the loaded store under the lock, then logs any load warning.
template <class Work>
auto WithState(Work work) {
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
    return work(state);
}

}  // namespace

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    return WithState([&](const PreferenceState& state) { return ReadOr(state, key, defaultValue); });
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    WithState([&](PreferenceState& state) { Assign(state, key, value); });
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    return WithState([&](const PreferenceState& state) { return ReadOr(state, key, defaultValue); });
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    WithState([&](PreferenceState& state) { Assign(state, key, value); });
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    return WithState([&](const PreferenceState& state) { return ReadOr(state, key, defaultValue); });
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    // Stored as the shortest decimal that reads back as the same float, so 0.1f is "0.1" in
    // the file rather than its double expansion.
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    double stored = value;
    if (error == std::errc()) std::from_chars(text, end, stored);
    WithState([&](PreferenceState& state) { Assign(state, key, stored); });
}

bool PreferenceStore::HasKey(const std::string& key) {
    return WithState([&](const PreferenceState& state) { return Find(state, key) != nullptr; });
}

void PreferenceStore::DeleteKey(const std::string& key) {
    WithState([&](PreferenceState& state) {
        if (state.index.erase(key) == 0) return;
        state.values.erase(key);
        Reindex(state);
    });
}

void PreferenceStore::DeleteAll() {
    WithState([](PreferenceState& state) { Empty(state); });
}

Status PreferenceStore::Save() {
    PreferenceState& state = State();
    // Load (and log any damage) before taking the save lock.
    WithState([](const PreferenceState&) {});
    Status status;
    {
        std::lock_guard saveLock(state.saveMutex);
        std::string text;
        bool inMemory = false;
        std::filesystem::path file;
        WithState([&](const PreferenceState& locked) {
            text = Json::Dump(locked.values, 1, '\t');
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
    Empty(state);
}

void PreferenceStore::InitInMemory() {
    PreferenceState& state = State();
    std::lock_guard lock(state.mutex);
    state.folder.reset();
    state.inMemory = true;
    state.loaded = false;
    Empty(state);
}

void PreferenceStore::Reset() {
    PreferenceState& state = State();
    std::lock_guard lock(state.mutex);
    state.folder.reset();
    state.inMemory = false;
    state.loaded = false;
    Empty(state);
}

}  // namespace platform

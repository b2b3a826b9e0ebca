#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Resources.h"
#include "engine/core/Service.h"
#include "engine/render/Sprite.h"
#include "foundation/catalogue/DisplayKVP.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"

namespace catalogue_detail {

template <class T> struct IsSharedPtr : std::false_type {};
template <class A> struct IsSharedPtr<std::shared_ptr<A>> : std::true_type {};

}  // namespace catalogue_detail

/// The sprite a catalogue entry names in `field` (a resource path), nullptr when it names none.
/// A path with no loaded sprite gives a texture-less sprite of that name, which the device back
/// end draws by name.
inline std::shared_ptr<engine::Sprite> ReadSpriteField(const nlohmann::json& json, const char* field) {
    auto found = json.find(field);
    if (found == json.end() || found->is_null()) return nullptr;
    const std::string path = found->get<std::string>();
    if (auto sprite = engine::Resources::Load<engine::Sprite>(path)) return sprite;
    return engine::Sprite::Create(path, nullptr, {});
}

/// Reads one catalogue value from its JSON. A reference (std::shared_ptr<A>) is written as the
/// resource path of its asset, null for none; any other type through its from_json. Returns false
/// with the reason in `error` (the value then stays empty). Specialise for other value kinds.
template <class T>
bool ReadCatalogueValue(const nlohmann::json& json, T& value, std::string& error) {
    if constexpr (catalogue_detail::IsSharedPtr<T>::value) {
        using Asset = typename T::element_type;
        if (json.is_null()) return true;
        if (!json.is_string()) {
            error = "a reference must be a resource path";
            return false;
        }
        const std::string path = json.get<std::string>();
        value = engine::Resources::Load<Asset>(path);
        if (!value) error = "it refers to \"" + path + "\", which does not exist";
        return value != nullptr;
    } else {
        try {
            value = json.get<T>();
            return true;
        } catch (const nlohmann::json::exception& exception) {
            error = exception.what();
            value = T{};
            return false;
        }
    }
}

/// The shared shape of the game's authored tables: an ordered list of key/value entries loaded from
/// a JSON content file, one live instance per class (`Instance`), a cached key list, a change
/// event, and lookups in list order (the first entry whose key equals wins). `Derived` is the
/// concrete catalogue class (CRTP), `T` its value type.
///
/// Content file: {"entries": [{"Key": "...", "Value": ..., "Guid": "..."}, ...]}. Loading checks it:
/// an entry without a key, a key listed twice and a value that does not read (a bad reference) are
/// each logged as an error naming the file; the entry keeps its place (saved indexes stay
/// valid) with an empty key or value.
template <class Derived, class T>
class KeyedCatalogue : public std::enable_shared_from_this<KeyedCatalogue<Derived, T>> {
public:
    using Entry = DisplayKVP<T>;
    using UpdateAction = std::function<void()>;

    /// Raised when a catalogue of this class has rebuilt its keys.
    static inline engine::Event<> ValuesUpdated{true};

    virtual ~KeyedCatalogue() = default;

    /// The single live catalogue of this class, or nullptr.
    static Derived* Instance() { return instance_.get(); }

    /// The live catalogue of this class, shared; when none is live, the one loaded from
    /// `resourcePath` (nullptr when that fails, logged).
    static std::shared_ptr<Derived> LiveOrLoad(const std::string& resourcePath) {
        if (Derived* live = Instance()) return std::static_pointer_cast<Derived>(live->shared_from_this());
        return Load(resourcePath);
    }

    /// Loads the content file at `resourcePath` and initialises it. nullptr when the file is missing
    /// or not JSON (logged), or when another catalogue of the class is live (this copy is dropped).
    static std::shared_ptr<Derived> Load(const std::string& resourcePath) {
        auto asset = engine::Resources::Load<engine::TextAsset>(resourcePath);
        if (!asset) {
            platform::Log::Error(resourcePath + ": the catalogue file does not exist");
            return nullptr;
        }
        return FromJson(asset->text, resourcePath);
    }
    /// As Load, from the text of a file; errors name `source`.
    static std::shared_ptr<Derived> FromJson(std::string_view text, const std::string& source) {
        auto parsed = platform::Json::Parse(text);
        if (!parsed || !parsed.value().is_object()) {
            platform::Log::Error(source + ": the catalogue is not a JSON object" +
                                 (parsed ? std::string() : " (" + parsed.error().message + ")"));
            return nullptr;
        }
        auto catalogue = std::make_shared<Derived>();
        catalogue->source_ = source;
        catalogue->ReadDocument(parsed.value());
        return catalogue->Initialize() ? catalogue : nullptr;
    }
    /// A catalogue made in code, initialised; nullptr when another one of the class is live.
    static std::shared_ptr<Derived> Create(std::vector<Entry> entries) {
        auto catalogue = std::make_shared<Derived>();
        catalogue->entries_ = std::move(entries);
        return catalogue->Initialize() ? catalogue : nullptr;
    }

    /// Becomes Instance when there is none (and runs Update); nothing when already Instance. When
    /// another catalogue is Instance, logs the class's duplicate message and returns false: the
    /// caller drops this copy.
    bool Initialize() {
        if (!instance_) {
            // The first live catalogue of the class has it forgotten after every test.
            static const bool resetTracked = (engine::ServiceRegistry::Track(&KeyedCatalogue::ResetForTests), true);
            (void)resetTracked;
            instance_ = std::static_pointer_cast<Derived>(this->shared_from_this());
            Update();
            return true;
        }
        if (instance_.get() == this) return true;
        platform::Log::Error(DuplicateMessage());
        return false;
    }

    /// Rebuilds the keys from Instance's entries and raises ValuesUpdated; nothing without Instance.
    void Update() {
        if (!instance_) return;
        keys_ = BuildKeys(instance_->entries_);
        hasKeys_ = true;
        ValuesUpdated.Invoke();
    }

    /// The cached keys, built from Instance's entries on first use.
    const std::vector<std::string>& Keys() {
        if (!hasKeys_ && instance_) {
            keys_ = BuildKeys(instance_->entries_);
            hasKeys_ = true;
        }
        return keys_;
    }

    bool ValueExists(const std::string& key) const { return GetIndex(key) >= 0; }
    /// The value of the first entry with the key; an empty value when none has it.
    T GetValue(const std::string& key) const {
        int index = GetIndex(key);
        return index < 0 ? T{} : instance_->entries_[static_cast<std::size_t>(index)].Value;
    }
    /// The index of the first entry with the key; -1 when none has it.
    int GetIndex(const std::string& key) const {
        if (!instance_) return -1;
        const std::vector<Entry>& entries = instance_->entries_;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Key == key) return static_cast<int>(i);
        return -1;
    }

    /// This catalogue's own entries, in authored order.
    const std::vector<Entry>& entries() const { return entries_; }
    /// What loading found wrong in the file, in file order (each also logged).
    const std::vector<std::string>& loadErrors() const { return loadErrors_; }
    /// The file it was loaded from (empty when made in code).
    const std::string& source() const { return source_; }

    /// No live instance (between tests).
    static void ResetForTests() { instance_.reset(); }

protected:
    /// The key list: the entries' keys in order. Catalogues with extra picker keys add them.
    virtual std::vector<std::string> BuildKeys(const std::vector<Entry>& entries) const {
        std::vector<std::string> keys;
        keys.reserve(entries.size());
        for (const Entry& entry : entries) keys.push_back(entry.Key);
        return keys;
    }
    /// Logged when a second catalogue of the class initialises.
    virtual std::string DuplicateMessage() const {
        return "A second catalogue of the same kind was loaded" + (source_.empty() ? std::string() : " from " + source_) +
               "; it is discarded";
    }
    /// Reads the file's document; catalogues with further lists read them here too.
    virtual void ReadDocument(const nlohmann::json& document) { entries_ = ReadEntries<T>(document, "entries"); }

    /// Reads and checks the entry list `listName` of the document.
    template <class V>
    std::vector<DisplayKVP<V>> ReadEntries(const nlohmann::json& document, const char* listName) {
        std::vector<DisplayKVP<V>> entries;
        auto list = document.find(listName);
        if (list == document.end() || !list->is_array()) {
            Report(std::string("no \"") + listName + "\" list");
            return entries;
        }
        // The usual list goes unnamed in messages; a catalogue's further lists are named.
        const std::string listLabel = std::string(listName) == "entries" ? "" : std::string(listName) + " ";
        std::map<std::string, std::size_t> firstIndex;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& item = (*list)[i];
            DisplayKVP<V>& entry = entries.emplace_back();
            const std::string where = listLabel + "entry " + std::to_string(i);
            if (!item.is_object()) {
                Report(where + " is not an object");
                continue;
            }
            auto key = item.find("Key");
            if (key == item.end() || !key->is_string()) {
                Report(where + " has no text \"Key\"");
            } else {
                entry.Key = key->get<std::string>();
                auto [first, added] = firstIndex.emplace(entry.Key, i);
                if (!added)
                    Report("the key \"" + entry.Key + "\" is listed twice (" + listLabel + "entries " +
                           std::to_string(first->second) + " and " + std::to_string(i) + "); lookups find the first");
            }
            entry.Guid = platform::Json::ReadOr(item, "Guid", "");
            auto value = item.find("Value");
            std::string error;
            if (value == item.end())
                Report(where + " (\"" + entry.Key + "\") has no \"Value\"");
            else if (!ReadCatalogueValue(*value, entry.Value, error))
                Report(where + " (\"" + entry.Key + "\"): " + error);
        }
        return entries;
    }

    /// Logs an error about the file and keeps it with the load errors.
    void Report(const std::string& problem) {
        std::string message = (source_.empty() ? std::string("catalogue") : source_) + ": " + problem;
        platform::Log::Error(message);
        loadErrors_.push_back(std::move(message));
    }

    std::vector<Entry> entries_;

private:
    std::string source_;
    std::vector<std::string> loadErrors_;
    std::vector<std::string> keys_;
    bool hasKeys_ = false;
    static inline std::shared_ptr<Derived> instance_;
};

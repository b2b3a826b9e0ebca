/*
 * Reads story definitions from JSON into shared objects, names each after its entry key, and
 * derives from them the key list that GetIndex searches.
 */
#include "story/StoryTimeManagerData.h"

#include <algorithm>
#include <exception>
#include <memory>

#include <nlohmann/json.hpp>

template <>
bool ReadCatalogueValue(const nlohmann::json& json, std::shared_ptr<StoryTimeScriptableObject>& value,
                        std::string& error) {
    // Null counts as success and leaves value untouched, which is why the loops below test
    // entry.Value before using it.
    if (json.is_null()) return true;
    try {
        auto story = std::make_shared<StoryTimeScriptableObject>();
        from_json(json, *story);
        value = std::move(story);
        return true;
    } catch (const std::exception& exception) {
        error = exception.what();
        value = nullptr;
        return false;
    }
}

int StoryTimeManagerData::GetIndex(const std::string& key) {
    const std::vector<std::string>& keys = Keys();
    auto found = std::find(keys.begin(), keys.end(), key);
    return found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
}

std::vector<std::string> StoryTimeManagerData::BuildKeys(const std::vector<Entry>& entries) const {
    // With A live and B not, the list is START, A, END: GetIndex gives 1 for A and -1 for B.
    std::vector<std::string> keys{START_KEY};
    for (const Entry& entry : entries)
        if (entry.Value && entry.Value->isLive && !entry.Key.empty()) keys.push_back(entry.Key);
    keys.push_back(END_KEY);
    return keys;
}

void StoryTimeManagerData::ReadDocument(const nlohmann::json& document) {
    entries_ = ReadEntries<std::shared_ptr<StoryTimeScriptableObject>>(document, "entries");
    for (Entry& entry : entries_)
        if (entry.Value) entry.Value->name = entry.Key;
}

#include "story/StoryTimeManagerData.h"

#include <algorithm>

int StoryTimeManagerData::GetIndex(const std::string& key) {
    const std::vector<std::string>& keys = Keys();
    auto found = std::find(keys.begin(), keys.end(), key);
    return found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
}

std::vector<std::string> StoryTimeManagerData::BuildKeys(const std::vector<Entry>& entries) const {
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

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/catalogue/KeyedCatalogue.h"
#include "screens/StoryTimeScriptableObject.h"

/// A story entry's value is the story itself, written in place (see StoryTimeScriptableObject.h).
template <>
bool ReadCatalogueValue(const nlohmann::json& json, std::shared_ptr<StoryTimeScriptableObject>& value,
                        std::string& error);

/// The story catalogue: every story definition under its story key, in authored order. Its key
/// list is "START", the keys of the live stories in order, then "END".
class StoryTimeManagerData
    : public KeyedCatalogue<StoryTimeManagerData, std::shared_ptr<StoryTimeScriptableObject>> {
public:
    static constexpr const char* START_KEY = "START";
    static constexpr const char* END_KEY = "END";
    /// The game's story catalogue in the content folder.
    static constexpr const char* DEFAULT_PATH = "catalogues/story_times";

    /// The story of the first entry with this key, live or not; nullptr when the catalogue lacks it.
    std::shared_ptr<StoryTimeScriptableObject> GetStoryTime(const std::string& name) const { return GetValue(name); }
    /// Whether an entry has this key.
    bool StoryTimeExists(const std::string& name) const { return ValueExists(name); }
    /// The position of `key` in Keys(), or -1 (a story that is not live is not there).
    int GetIndex(const std::string& key);

    /// Reads the entries; each story takes its entry's key as its name.
    void ReadDocument(const nlohmann::json& document) override;

protected:
    std::string DuplicateMessage() const override { return "Can't have multiple storyTime managers!"; }
    std::vector<std::string> BuildKeys(const std::vector<Entry>& entries) const override;
};

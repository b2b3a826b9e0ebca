#pragma once
#include <memory>
#include <string>

#include "foundation/catalogue/KeyedCatalogue.h"
#include "story/StoryTimeScriptableObject.h"

/// The story catalogue: every story definition under its story key, in authored order.
class StoryTimeManagerData
    : public KeyedCatalogue<StoryTimeManagerData, std::shared_ptr<StoryTimeScriptableObject>> {
public:
    /// The story of the first entry with this key; nullptr when the catalogue lacks it.
    std::shared_ptr<StoryTimeScriptableObject> GetStoryTime(const std::string& name) const { return GetValue(name); }
    /// Whether an entry has this key.
    bool StoryTimeExists(const std::string& name) const { return ValueExists(name); }

protected:
    std::string DuplicateMessage() const override { return "Can't have multiple storyTime managers!"; }
};

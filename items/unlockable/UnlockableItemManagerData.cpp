/*
 * Finds, adds and removes records by walking the entries in order, so the first of several equal
 * names is the one that counts.
 */
#include "items/unlockable/UnlockableItemManagerData.h"

#include <algorithm>

const UnlockableItemScriptableObject* UnlockableItemManagerData::GetUnlockableItem(const std::string& name) const {
    for (const Entry& entry : entries_)
        if (entry.Key == name) return &entry.Value;
    return nullptr;
}

void UnlockableItemManagerData::AddItem(const std::string& name, const UnlockableItemScriptableObject& item) {
    if (!GetUnlockableItem(name)) entries_.emplace_back(name, item);
    Update();
}

void UnlockableItemManagerData::RemoveItem(const std::string& name) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.Key == name; });
    // Removes one record at most; a second one under the same name would then be found in its
    // place.
    if (found != entries_.end()) entries_.erase(found);
    Update();
}

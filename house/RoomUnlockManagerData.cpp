/*
 * Finds, adds and removes room entries by a linear search on the key; adding and removing end in
 * Update, which tells the listeners.
 */
#include "house/RoomUnlockManagerData.h"

#include <algorithm>

const RoomUnlockScriptableObject* RoomUnlockManagerData::GetRoomUnlockData(const std::string& name) const {
    for (const Entry& entry : entries_)
        if (entry.Key == name) return &entry.Value;
    return nullptr;
}

void RoomUnlockManagerData::AddItem(const std::string& name, const RoomUnlockScriptableObject& item) {
    // An existing key keeps its old value, and Update is not called.
    if (GetRoomUnlockData(name)) return;
    entries_.emplace_back(name, item);
    Update();
}

void RoomUnlockManagerData::RemoveItem(const std::string& name) {
    // Matches only an entry with an empty Guid; one with the same key and a Guid stays listed.
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& entry) { return entry.Key == name && entry.Guid.empty(); });
    // Listeners hear of every removal asked for, also of a name that was not listed.
    if (found != entries_.end()) entries_.erase(found);
    Update();
}

#pragma once
#include <string>
#include <vector>

#include "foundation/catalogue/KeyedCatalogue.h"
#include "house/RoomUnlockScriptableObject.h"

/// The room catalogue: room key → the story that opens it.
/// File: {"entries": [{"Key": room key, "Value": {"roomKey", "activeAfterStorytime"}}]}.
class RoomUnlockManagerData : public KeyedCatalogue<RoomUnlockManagerData, RoomUnlockScriptableObject> {
public:
    static constexpr const char* DEFAULT_PATH = "catalogues/rooms";

    const std::vector<Entry>& itemDict() const { return entries(); }
    bool SceneExists(const std::string& name) const { return ValueExists(name); }
    /// The first entry with the key; null when there is none.
    const RoomUnlockScriptableObject* GetRoomUnlockData(const std::string& name) const;
    /// Appends the entry unless the key exists.
    void AddItem(const std::string& name, const RoomUnlockScriptableObject& item);
    void RemoveItem(const std::string& name);

    std::string DuplicateMessage() const override { return "Can't have multiple Scene Unlock managers!"; }
};

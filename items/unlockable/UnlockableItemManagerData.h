#pragma once
#include <string>
#include <vector>

#include "foundation/catalogue/KeyedCatalogue.h"
#include "items/unlockable/UnlockableItemScriptableObject.h"

/// The catalogue of house objects that stories bring in and take away, by object name.
/// File: {"entries": [{"Key": object name, "Value": {...}}]} (UnlockableItemScriptableObject).
class UnlockableItemManagerData
    : public KeyedCatalogue<UnlockableItemManagerData, UnlockableItemScriptableObject> {
public:
    static constexpr const char* DEFAULT_PATH = "catalogues/unlockable_items";

    const std::vector<Entry>& itemDict() const { return entries(); }
    /// The first record with that name; null when none.
    const UnlockableItemScriptableObject* GetUnlockableItem(const std::string& name) const;
    bool ItemExists(const std::string& name) const { return GetUnlockableItem(name) != nullptr; }
    /// Appends the record unless the name is present, then raises ValuesUpdated.
    void AddItem(const std::string& name, const UnlockableItemScriptableObject& item);
    /// Removes the record when present, then raises ValuesUpdated.
    void RemoveItem(const std::string& name);

    std::string DuplicateMessage() const override { return "Can't have multiple unlockable item managers!"; }
};

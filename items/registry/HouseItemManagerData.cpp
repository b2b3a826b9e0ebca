/*
 * Looks up items by tag in the live catalogue, reporting a miss when no catalogue is loaded.
 */
#include "items/registry/HouseItemManagerData.h"

bool HouseItemManagerData::ItemExists(const std::string& key, HouseItemData& data) {
    data = HouseItemData{};
    HouseItemManagerData* live = Instance();
    if (!live) return false;
    for (const Entry& entry : live->entries())
        if (entry.Key == key) {
            // Copied out; with duplicate keys the first entry wins.
            data = entry.Value;
            return true;
        }
    return false;
}

int HouseItemManagerData::GetItemIndex(const std::string& key) {
    HouseItemManagerData* live = Instance();
    return live ? live->GetIndex(key) : -1;
}

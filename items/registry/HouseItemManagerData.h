#pragma once
#include <string>

#include "foundation/catalogue/KeyedCatalogue.h"
#include "items/registry/HouseItemData.h"

template <>
inline bool ReadCatalogueValue<HouseItemData>(const nlohmann::json& json, HouseItemData& value, std::string& error) {
    try {
        from_json(json, value);
        return true;
    } catch (const std::exception& exception) {
        error = exception.what();
        value = HouseItemData{};
        return false;
    }
}

/// The item catalogue: by item tag, whether a locked item waits in a box and which box.
/// File: {"entries": [{"Key": tag, "Value": HouseItemData}]}.
class HouseItemManagerData : public KeyedCatalogue<HouseItemManagerData, HouseItemData> {
public:
    static constexpr const char* DEFAULT_PATH = "catalogues/house_items";

    const std::vector<Entry>& houseItemData() const { return entries(); }

    /// The first entry with the key, walking the live catalogue in order; false (and an all-zero
    /// record) when there is none.
    static bool ItemExists(const std::string& key, HouseItemData& data);
    /// The list index of the key, or -1.
    static int GetItemIndex(const std::string& key);

    std::string DuplicateMessage() const override { return "Can't have multiple of the same manager!"; }
};

/*
 * Reads a catalogue entry from JSON and hands out its box data only for items that wait in a box.
 * Missing fields take defaults, while malformed ones throw.
 */
#include "items/registry/HouseItemData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

bool HouseItemData::TryGetBoxData(ItemBoxData& data) const {
    // Cleared first, so a caller that ignores the result does not keep old values.
    data = ItemBoxData{};
    if (!putInBox) return false;
    data = boxData;
    return true;
}

namespace {

engine::Vec3 ReadVector(const nlohmann::json& json, const char* name) {
    auto found = json.find(name);
    // A missing vector is all zero; one of the wrong length is an error.
    if (found == json.end()) return {};
    if (!found->is_array() || found->size() != 3) throw std::invalid_argument(std::string(name) + " must be [x, y, z]");
    return {(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
}

BoxType ReadBoxType(const std::string& name) {
    if (name == "square") return BoxType::square;
    if (name == "tall") return BoxType::tall;
    if (name == "wide") return BoxType::wide;
    throw std::invalid_argument("unknown box type \"" + name + "\"");
}

}  // namespace

void from_json(const nlohmann::json& json, HouseItemData& data) {
    data = HouseItemData{};
    data.putInBox = json.value("putInBox", false);
    auto box = json.find("boxData");
    // Box data is read even when putInBox is false; TryGetBoxData then withholds it.
    if (box == json.end()) return;
    data.boxData.boxType = ReadBoxType(box->value("boxType", std::string("square")));
    data.boxData.scaleOverride = ReadVector(*box, "scaleOverride");
    data.boxData.positionModifier = ReadVector(*box, "positionModifier");
}

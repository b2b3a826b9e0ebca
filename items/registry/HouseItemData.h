#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

/// The box shape: picks the box picture, the star position and the lock.
enum class BoxType { square = 0, tall = 1, wide = 2 };

/// How a locked item's box looks and sits.
struct ItemBoxData {
    BoxType boxType = BoxType::square;
    /// All zero: no override; a z of 0 counts as 1.
    engine::Vec3 scaleOverride;
    /// Offset of the box from the item's position.
    engine::Vec3 positionModifier;
};

/// A catalogue entry of an item tag.
struct HouseItemData {
    /// The locked item waits in a box.
    bool putInBox = false;
    ItemBoxData boxData;

    /// The box data when the item is boxed; all zero and false otherwise.
    bool TryGetBoxData(ItemBoxData& data) const;
};

/// {"putInBox": bool, "boxData": {"boxType": "square"|"tall"|"wide", "scaleOverride": [x, y, z],
///  "positionModifier": [x, y, z]}}; an unknown box type or a malformed vector throws.
void from_json(const nlohmann::json& json, HouseItemData& data);

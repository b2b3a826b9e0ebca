#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Resources.h"

namespace engine {
class Transform;
struct Sprite;
}  // namespace engine
class SceneLayout;

/// What the builder hands the house it builds for (the house controller takes it): the box
/// template with its pictures by box type, the template of food restored from the save, and the
/// rooms things are made inside.
class IHouseItemTemplates {
public:
    virtual ~IHouseItemTemplates() = default;
    virtual void SetItemBoxTemplate(engine::Template box, std::vector<std::shared_ptr<engine::Sprite>> pictures) = 0;
    virtual void SetFoodTemplate(engine::Template food) = 0;
    /// The room of the key (rooms are built first and may be hidden), or null.
    virtual engine::Transform* RoomTransform(const std::string& key) = 0;
};

/// Builds the house's boxes, sink and fridge from the top-level sections of the House layout:
///   "itemBoxes": {"sprites": [square, tall, wide art], "lock": art, "starPositions": [[x, y, z] x3]}
///                 the box template the house spawns over locked items;
///   "eggBoxes":  [{"animal": key, "room": room key, "position": [x, y, z]}] the boxes of eggs;
///   "sink":      {"itemTag", "room", "position", "slot": {"offset", "jumpIn", "dropIn"},
///                 "soundKey1", "soundKey2", "action": the creature action (below)};
///   "fridge":    {"itemTag", "room", "machineKey", "position", "slot": {...}, "foodItemSlotCount",
///                 "shelves": [[x, y, z]...], "sounds": {"open", "close", "foodSlot", "wheel",
///                 "wheelStop": {"name": key}}, "action"}.
/// "action": {"baseScore", "weightDistance", "pathingOffset", "moveToObjectOnStart",
///            "needs": {need name: change}} makes the creature action that runs the entry method.
/// Things of a room are made inside it, so they show when the room does. A missing section
/// builds nothing; a malformed value is logged with the layout's name and skipped. Without a house
/// nothing stands in a room and the house's templates are not made.
class HouseItemsBuilder {
public:
    static void Build(const SceneLayout& layout, const nlohmann::json& root, IHouseItemTemplates* house);
};

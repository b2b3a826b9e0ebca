#pragma once
#include <nlohmann/json_fwd.hpp>

class HouseController;
class SceneLayout;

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
/// builds nothing; a malformed value is logged with the layout's name and skipped.
class HouseItemsBuilder {
public:
    static void Build(const SceneLayout& layout, const nlohmann::json& root, HouseController* house);
};

#include "items/FurnitureBuilder.h"

#include <nlohmann/json.hpp>

#include "foundation/scene/SceneLayout.h"
#include "items/armchair/ArmchairScene.h"
#include "items/bear/BearToyScene.h"

void BuildFurniture(const SceneLayout& layout, const nlohmann::json& root, IHouseItemTemplates* house) {
    if (const nlohmann::json* bear = layout.Section(root, "bearToy", false)) BuildBearToy(layout, *bear, house);
    if (const nlohmann::json* chair = layout.Section(root, "armchair", false)) BuildArmchair(layout, *chair, house);
}

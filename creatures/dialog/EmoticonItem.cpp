/*
 * Resolves an emoticon's name to its picture and clip, and reads the item from JSON. The lookups
 * use the static functions of EmoticonManagerData, but only once an EmoticonManager with a
 * catalogue exists; before that the result is null.
 */
#include "creatures/dialog/EmoticonItem.h"

#include <nlohmann/json.hpp>

#include "creatures/dialog/EmoticonManager.h"
#include "creatures/dialog/EmoticonManagerData.h"

std::shared_ptr<engine::Sprite> EmoticonItem::Sprite() {
    if (!sprite_ && EmoticonManager::Instance && EmoticonManager::Instance->Data())
        sprite_ = EmoticonManagerData::GetSprite(name);
    return sprite_;
}

std::shared_ptr<engine::AnimationClip> EmoticonItem::AnimClip() {
    if (!animClip_ && EmoticonManager::Instance && EmoticonManager::Instance->Data())
        animClip_ = EmoticonManagerData::GetAnimClip(name);
    return animClip_;
}

// An object without "name" makes at() throw.
void from_json(const nlohmann::json& json, EmoticonItem& item) {
    item = EmoticonItem(json.is_string() ? json.get<std::string>() : json.at("name").get<std::string>());
}

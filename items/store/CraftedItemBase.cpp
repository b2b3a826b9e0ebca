/*
 * Gives a crafted item its picture on demand and keeps it: the texture is read from the item's
 * file at first use, and the sprite is built over that texture. Replacing the texture drops the
 * sprite, so the two stay in step. The same texture also feeds the standalone scene object, which
 * gets a sprite of its own.
 */
#include "items/store/CraftedItemBase.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "items/store/CraftedItemsManager.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

// These words become part of saved file names, and loading recognises only "Drawing" and "Hat", so
// changing one would leave existing pictures unloaded.
const char* KindWord(ItemType type) {
    switch (type) {
        case ItemType::Drawing: return "Drawing";
        case ItemType::Hat: return "Hat";
        default: return "Default";
    }
}

std::string CraftedItemBase::TextureName() const {
    return std::string("(runtime) crafted ") + KindWord(type) + " texture id " + std::to_string(itemID);
}

std::shared_ptr<engine::Texture2D> CraftedItemBase::GetItemTexture() {
    if (!itemTexture) {
        itemTexture = CraftedItemsManager::LoadTexture(texturePath);
        // The name is built from the current type and id, so both should be set before the first
        // load. A failed load is not remembered, and the next call tries the file again.
        if (itemTexture) itemTexture->SetName(TextureName());
    }
    return itemTexture;
}

std::shared_ptr<engine::Sprite> CraftedItemBase::GetItemSprite() {
    if (!itemSprite) {
        auto texture = GetItemTexture();
        if (!texture) return nullptr;
        itemSprite = engine::Sprite::Create(TextureName(), texture,
                                            {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                            {0.5f, 0.5f});
    }
    return itemSprite;
}

void CraftedItemBase::SetItemTexture(std::shared_ptr<engine::Texture2D> texture) {
    itemTexture = std::move(texture);
    // The old sprite still refers to the previous texture; the next GetItemSprite builds one from
    // the new picture.
    itemSprite.reset();
}

bool CraftedItemBase::DeleteItemTexture() {
    // Only the file is concerned: a texture already in memory and the stored path stay as they
    // are.
    if (texturePath.empty() || !platform::DataFolder::FileExists(texturePath)) return false;
    if (auto status = platform::DataFolder::Delete(texturePath); !status) {
        platform::Log::Error("Cannot delete the crafted picture " + texturePath + ": " + status.errorText());
        return false;
    }
    return true;
}

engine::GameObject* CraftedItemBase::CreateItemImageObject() {
    engine::GameObject* object =
        engine::GameObject::Create("Picture " + std::to_string(baseItemID) + " " + std::to_string(itemID));
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    auto texture = GetItemTexture();
    if (!texture) {
        platform::Log::Error("Crafted item " + std::to_string(itemID) + " has no picture to show");
        // The caller gets an object even without a picture; its renderer then has no sprite and
        // its scale is not set.
        return object;
    }
    renderer->SetSprite(engine::Sprite::Create(TextureName(), texture,
                                               {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                               {0.5f, 0.5f}));
    // A height of exactly 256 still takes 0.8, giving 204.8; a height of 1024 takes 0.2 and gives
    // 204.8 as well.
    const float scale = texture->height() > 256 ? 0.2f : 0.8f;
    object->transform()->SetLocalScale({scale, scale, 1});
    return object;
}

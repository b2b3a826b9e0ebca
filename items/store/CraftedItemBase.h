#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "foundation/common/ItemType.h"
#include "items/TemplateType.h"

namespace engine {
class GameObject;
class Texture2D;
struct Sprite;
}  // namespace engine

/// A drawing or hat the child made, stored as one picture file. The picture is loaded on first use.
class CraftedItemBase {
public:
    virtual ~CraftedItemBase() = default;

    /// The template it was made from: the picture index for drawings, the hat model for hats.
    int baseItemID = 0;
    /// Unique among stored items.
    int itemID = 0;
    /// Full path of its picture file; empty until saved or loaded.
    std::string texturePath;
    std::shared_ptr<engine::Texture2D> itemTexture;
    std::shared_ptr<engine::Sprite> itemSprite;
    ItemType type = ItemType::Drawing;

    /// The picture, loaded from `texturePath` on first use (nullptr when the file is gone or damaged).
    std::shared_ptr<engine::Texture2D> GetItemTexture();
    /// A sprite over the whole picture, pivot at the centre, made on first use.
    std::shared_ptr<engine::Sprite> GetItemSprite();
    void SetItemTexture(std::shared_ptr<engine::Texture2D> texture);
    void SetItemType(ItemType itemType) { type = itemType; }
    ItemType GetItemType() const { return type; }
    /// Deletes the picture file: true when there was one.
    bool DeleteItemTexture();
    /// A new scene object "Picture <base> <id>" showing the picture, scaled 0.2 when taller than
    /// 256 pixels, else 0.8 (story times hang pictures with it).
    engine::GameObject* CreateItemImageObject();
    /// "(runtime) crafted <kind> texture id <id>".
    std::string TextureName() const;
};

/// A coloured drawing; `houseSpot` says where it hangs.
class CraftedDrawing : public CraftedItemBase {
public:
    static constexpr int NOT_HANGING = -1;
    static constexpr int DELETED = -2;
    /// -1: hangs nowhere; 0 or more: the house drawing place showing it; -2: deleted.
    int houseSpot = NOT_HANGING;
    TemplateType drawingTemplate = TemplateType::Picture;
};

/// A decorated hat; `animalKey` names the creature wearing it.
class CraftedHat : public CraftedItemBase {
public:
    static constexpr const char* DELETED_OWNER = "MOVING";
    /// The creature wearing it; empty when free; "MOVING" once deleted.
    std::string animalKey;
    /// Where the hat sits on a head.
    engine::Vec3 hatOffset;
};

/// "Drawing", "Hat", or "Default" for any other kind: the kind word of the picture's file name.
const char* KindWord(ItemType type);

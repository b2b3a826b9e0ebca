#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/common/ItemType.h"
#include "foundation/currency/ICurrencySlot.h"

class CraftedItemBase;

namespace engine {
class Image;
class Material;
class Text;
struct Sprite;
}  // namespace engine

/// An inventory entry's display: its picture and count. A currency entry follows its balance:
/// the empty-slot picture, tinted, at 0 or less; the currency's icon otherwise; the count hidden at
/// 1 or less and shown as "99+" from 100.
class InventoryItemUI : public engine::Behaviour, public ICurrencySlot {
public:
    /// The crafted drawing shown, when the entry is one.
    std::shared_ptr<CraftedItemBase> craftedItem;
    /// Picture of the item.
    engine::Ref<engine::Image> itemImage;
    /// Image behind the count.
    engine::Ref<engine::Image> itemCountImage;
    /// The count label.
    engine::Ref<engine::Text> Text;
    /// Material and colour of an empty currency.
    std::shared_ptr<engine::Material> OverlayColorMat;
    engine::Color emptyColor{1, 1, 1, 0.5f};
    /// The entry's own image, found on its object when it is created.
    engine::Ref<engine::Image> backgroundImage;
    ItemType itemType = ItemType::Currency;
    std::string currencyName;
    int siblingIndex = 0;
    /// Pixel size of the background's sprite, taken when the entry is created.
    engine::Vec2 size;

    /// Sets the entry up for a kind of item: a drawing or hat shows its picture at 190 x 190 and
    /// no count; a currency follows its balance from now on; a non-zero `customSize` becomes the
    /// entry's size.
    void Init(ItemType type, int siblingIndex, engine::Vec2 customSize = {}) override;
    /// Binds the entry to a currency key: its icon, then its count.
    void SetCurrencyName(const std::string& name) override;
    /// The count label of the currency balance.
    void SetAmount();
    /// The picture of a currency entry for its balance.
    void UpdateItemImage();
    /// Follows a currency change (whichever currency changed).
    void UpdateDisplay(const std::string& currency, int amount);
    /// The item picture's sprite.
    void SetImage(std::shared_ptr<engine::Sprite> sprite);
    void SetCraftedItemSprite(std::shared_ptr<engine::Sprite> sprite) { SetImage(std::move(sprite)); }
    /// Tints the background, the item picture, the count's image and the label.
    void SetColor(engine::Color color);
    /// Stops following currency changes.
    void DisableCurrencyUpdate();
    /// Accessors.
    int GetDefaultSiblingIndex() const { return siblingIndex; }
    ItemType GetInventoryItemType() const { return itemType; }
    const std::string& GetCurrencyName() const { return currencyName; }

    /// Takes the object's own image as the background.
    void Awake() override;
    /// Stops following currency changes.
    void OnDestroy() override;

private:
    int Balance() const;

    int currencyToken_ = 0;
};

#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/common/ItemType.h"
#include "items/TemplateType.h"
#include "items/InventoryItemData.h"

namespace engine {
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

/// A place of a price that shows one crafted drawing (or waits for a drawing or hat).
class CraftedItemSlot : public engine::Behaviour {
public:
    /// Raised when the place has been filled.
    engine::Event<CraftedItemSlot*, InventoryItemData> onPopulateSlotEvent;
    /// The value shown or asked for.
    std::optional<InventoryItemData> itemData;
    /// The item's picture, and an optional badge.
    engine::Ref<engine::Image> image;
    engine::Ref<engine::GameObject> specialButton;
    engine::Color savedColor = engine::Color::white();
    bool isHidden = false;
    bool isSpecialImageActive = false;

    const std::optional<InventoryItemData>& ItemData() const { return itemData; }
    void SetItemData(const InventoryItemData& value) { itemData = value; }

    /// Shows the crafted drawing whose id is the number in `key`, takes the value and raises the event.
    void PopulateSlot(const std::string& key, ItemType itemType, TemplateType templateType);
    /// A value with a key that names a stored drawing.
    bool IsPopulated() const;
    void ClearSlot() { itemData.reset(); }
    void HideSlotGraphics(bool hide);
    void EnableSlotImage(bool enable);
    void SetImage(std::shared_ptr<engine::Sprite> sprite, engine::Color color);
    void SetSpecialImage(std::shared_ptr<engine::Sprite> sprite);
    void ActivateSpecialImage(bool enable);
    void UpdateSpecialImage(bool show);

    void Awake() override;
    void Start() override;

private:
    static std::optional<int> IdOf(const std::string& key);
};

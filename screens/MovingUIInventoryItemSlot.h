#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "items/InventoryItemData.h"
#include "screens/dragdrop/MovingUISlotGeneric.h"

namespace engine {
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

/// A price slot that takes inventory pieces. A drawing or hat slot takes the key of the piece
/// that settles (it then names the chosen drawing or hat); a currency slot stays as asked.
class MovingUIInventoryItemSlot : public MovingUISlotGeneric<InventoryItemData> {
public:
    /// The slot's placeholder picture and an optional extra badge.
    engine::Ref<engine::Image> image;
    engine::Ref<engine::GameObject> specialButton;
    /// The settling piece is scaled to the placeholder.
    bool scaleItemOnPopulate = false;
    engine::Color savedColor = engine::Color::white();
    bool isHidden = false;
    bool isSpecialImageActive = false;

    const std::optional<InventoryItemData>& ItemData() const { return data; }
    void SetItemData(const InventoryItemData& value) { data = value; }

    void SetImage(std::shared_ptr<engine::Sprite> sprite);
    void EnableSlotImage(bool enable);
    void SetSpecialImage(std::shared_ptr<engine::Sprite> sprite);
    void ActivateSpecialImage(bool enable);
    void UpdateSpecialImage(bool show);
    void HideSlotGraphics(bool hide);

    void ClearSlot(bool returnedItemMovable) override;
    bool AutoPopulateSlot(std::function<void(bool)> OnComplete) override;
    void OnPopulateSlot(Window* window, const std::optional<InventoryItemData>& arriving,
                        engine::Transform* uiObject) override;
};

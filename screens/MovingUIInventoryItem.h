#pragma once
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "items/InventoryItemData.h"
#include "screens/dragdrop/MovingUIWindowGeneric.h"

namespace engine {
class ScrollRect;
}
class InventoryItemUI;
class MovingUIInventoryItemSlot;

/// An entry of the inventory row that the child pulls into a price slot. A mostly vertical pull,
/// or a finger that rests 0.2 s before moving, picks the piece up; a sideways swipe scrolls the
/// row. A currency entry spends one unit when a piece is picked up and gets it back when the
/// piece flies home. Only the first finger (or the mouse) is heard.
class MovingUIInventoryItem : public MovingUIWindowGeneric<InventoryItemData>,
                              public engine::IInitializePotentialDragHandler,
                              public engine::IBeginDragHandler,
                              public engine::IEndDragHandler {
public:
    enum class DragStates { NONE = 0, DRAGGING_ITEM = 1, DRAGGING_SCROLL = 2 };

    /// The row this entry scrolls; optional.
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<InventoryItemUI> inventoryItemUI;
    /// Seconds of resting finger that turn a press into a pick-up.
    static constexpr float holdThreshold = 0.2f;
    /// Pick-up: at most x pixels sideways and at least y up or down.
    engine::Vec2 dragItemThreshold{60, 30};
    /// Scroll: at least x sideways and at most y up or down, or at least z sideways.
    engine::Vec3 dragScrollThreshold{30, 30, 70};
    /// A press picks the piece up at once.
    bool highlighted = false;
    SoundItem pickSound;
    SoundItem currencyBackSound;
    float clickTime = 0;
    engine::Vec2 startPosition;
    engine::Vec2 movedPosition;
    DragStates dragState = DragStates::NONE;

    const std::optional<InventoryItemData>& ItemData() const { return itemData_; }
    void SetItemData(const InventoryItemData& value);

    /// False without a value, or for a currency whose balance is 0 or less.
    bool CanDragItem() const;
    /// Some copy of this entry lies in a slot.
    bool AreClonesActive() const;
    /// The drop targets: every active inventory slot in the scene.
    void FindSlots();
    /// A piece came home: a currency gets its unit back.
    void OnItemReturn();
    /// Flies a piece into the slot at once; `OnComplete` gets whether it settled.
    void PopulateSlotAuto(MovingUIInventoryItemSlot* slot, std::function<void(bool)> OnComplete);
    void StopDragging() {}
    void OnDragEnd() {}

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override {}
    void OnDuplicateDown(engine::PointerEventData& eventData, Slot* slot) override;
    void OnDuplicateDrag(engine::PointerEventData& eventData) override { OnDrag(eventData); }
    void OnDuplicateUp(engine::PointerEventData& eventData) override;

    void Awake() override;

protected:
    /// A copy shows the item alone: the count belongs to the entry.
    void OnCloneMade(engine::GameObject* copy) override;

private:
    bool IsCurrency() const { return itemData_ && itemData_->itemType == ItemType::Currency; }
    int Balance() const;
    void PickUp(engine::PointerEventData& eventData);
    void StartScrolling(engine::PointerEventData& eventData);
    static float Now();

    std::optional<InventoryItemData> itemData_;
    engine::Ref<MovingUIInventoryItemSlot> draggedOutOf_;
};

/*
 * Decides whether a finger on an inventory entry picks up a piece or scrolls the row, and keeps a
 * currency's balance in step with its pieces. OnPointerDown records the start, OnDrag chooses
 * while dragState is NONE, and from then on moves and the release go to the base window or to the
 * scroll view. PickUp takes one unit and OnItemReturn gives it back. Pieces already lying in a
 * slot come in through the OnDuplicate methods, which skip the choice.
 */
#include "screens/MovingUIInventoryItem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/sound/SoundManager.h"
#include "screens/InventoryItemUI.h"
#include "screens/MovingUIInventoryItemSlot.h"
#include "engine/ui/Image.h"

// Unscaled time keeps the hold test working when game time is slowed or paused.
float MovingUIInventoryItem::Now() { return static_cast<float>(engine::Time::unscaledTime()); }

void MovingUIInventoryItem::Awake() {
    MovingUIWindowGeneric::Awake();
    FindSlots();
    OnReturn = [this] { OnItemReturn(); };
}

// Both copies must change together: itemData_ decides about currency and balance, while the base
// class's `data` is what a slot compares when it looks for a match.
void MovingUIInventoryItem::SetItemData(const InventoryItemData& value) {
    itemData_ = value;
    data = value;
}

// Without a value or a currency manager the balance counts as 0, so a currency entry cannot be
// picked up then.
int MovingUIInventoryItem::Balance() const {
    CurrencyManager* currencies = CurrencyManager::Instance.get();
    return currencies && itemData_ ? currencies->GetCurrencyAmount(itemData_->key) : 0;
}

bool MovingUIInventoryItem::CanDragItem() const {
    if (!itemData_) return false;
    return !IsCurrency() || Balance() > 0;
}

// References to copies that are gone may remain in the list, so its length is not enough and each
// one is tested.
bool MovingUIInventoryItem::AreClonesActive() const {
    for (const auto& piece : forgottenClones)
        if (piece) return true;
    return false;
}

// Rebuilds the list from nothing. Slots marked for destruction can still be found by the search
// and are left out.
void MovingUIInventoryItem::FindSlots() {
    UISlots.clear();
    for (MovingUIInventoryItemSlot* slot : engine::FindObjectsOfType<MovingUIInventoryItemSlot>())
        if (!slot->gameObject()->IsMarkedForDestroy()) UISlots.emplace_back(slot);
}

void MovingUIInventoryItem::OnItemReturn() {
    if (!IsCurrency()) return;
    SoundManager::Play(&currencyBackSound);
    if (CurrencyManager* currencies = CurrencyManager::Instance.get()) currencies->ChangeCurrency(itemData_->key, 1, false);
}

// The flight is not a drag, so isDragging is cleared first. `OnComplete` gets true for Populated
// and false for any other outcome.
void MovingUIInventoryItem::PopulateSlotAuto(MovingUIInventoryItemSlot* slot, std::function<void(bool)> OnComplete) {
    if (parentRectTransform) transform()->SetParent(parentRectTransform->transform(), true);
    isDragging = false;
    PopulateSlot(slot, 0.3f, true, [OnComplete](OnPopulateState state) {
        if (OnComplete) OnComplete(state == OnPopulateState::Populated);
    });
}

void MovingUIInventoryItem::PickUp(engine::PointerEventData& eventData) {
    if (IsCurrency() && Balance() < 1) return;
    if (!PressAllowed()) return;
    MovingUIWindowGeneric::OnPointerDown(eventData);
    // The base class may refuse the drag. Leaving here keeps the unit unspent and dragState at
    // NONE, so a later move can try again.
    if (!isDragging) return;
    dragState = DragStates::DRAGGING_ITEM;
    SoundManager::Play(&pickSound);
    // Spent once the drag is certain. With a balance of 1 it falls to 0 here, and OnItemReturn
    // brings it back to 1.
    if (IsCurrency())
        if (CurrencyManager* currencies = CurrencyManager::Instance.get()) currencies->ChangeCurrency(itemData_->key, -1, false);
}

void MovingUIInventoryItem::StartScrolling(engine::PointerEventData& eventData) {
    dragState = DragStates::DRAGGING_SCROLL;
    if (!scrollRect) return;
    // The scroll view did not see the start of this gesture, so both opening events are passed on
    // before OnDrag sends it moves.
    scrollRect->OnInitializePotentialDrag(eventData);
    scrollRect->OnBeginDrag(eventData);
}

void MovingUIInventoryItem::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    // The entry reads every move itself: its own thresholds decide between pick-up and scroll.
    eventData.useDragThreshold = false;
}

void MovingUIInventoryItem::OnPointerDown(engine::PointerEventData& eventData) {
    if (eventData.pointerId > 0) return;
    dragState = DragStates::NONE;
    startPosition = eventData.position;
    clickTime = Now();
    // An entry that can be dragged waits in NONE for OnDrag to choose, unless it is highlighted.
    // One that cannot, such as a currency at 0, scrolls from the press on.
    if (CanDragItem()) {
        if (highlighted && PressAllowed()) PickUp(eventData);
    } else if (scrollRect) {
        StartScrolling(eventData);
    }
}

void MovingUIInventoryItem::OnDrag(engine::PointerEventData& eventData) {
    if (eventData.pointerId > 0 || !itemData_) return;
    if (dragState == DragStates::NONE) {
        // The clock restarts at each move that comes sooner than the threshold, so this measures a
        // pause between moves, not the time since the press. Pressed at 0 s with moves at 0.10 and
        // 0.15, a next move at 0.36 follows a pause of 0.21 s and picks up.
        if (Now() - clickTime >= holdThreshold) {
            if (isMovable) PickUp(eventData);
        } else {
            clickTime = Now();
        }
        movedPosition = {std::fabs(eventData.position.x - startPosition.x), std::fabs(eventData.position.y - startPosition.y)};
        const float x = movedPosition.x, y = movedPosition.y;
        // With the default thresholds a move of (20, 40) picks up and (40, 10) scrolls. (65, 50)
        // does neither yet, and (75, 50) scrolls because 75 passes z = 70. At (45, 30) both tests
        // hold and pick-up wins, being asked first.
        if (x <= std::fabs(dragItemThreshold.x) && y >= std::fabs(dragItemThreshold.y) && dragState == DragStates::NONE) {
            if (isMovable) PickUp(eventData);
        } else if (((x >= std::fabs(dragScrollThreshold.x) && y <= std::fabs(dragScrollThreshold.y)) ||
                    x >= std::fabs(dragScrollThreshold.z)) &&
                   dragState == DragStates::NONE && scrollRect) {
            StartScrolling(eventData);
        }
    }
    // Runs in the same event that made the choice, so the deciding move is also passed on.
    if (dragState == DragStates::DRAGGING_ITEM)
        MovingUIWindowGeneric::OnDrag(eventData);
    else if (dragState == DragStates::DRAGGING_SCROLL && scrollRect)
        scrollRect->OnDrag(eventData);
}

// The release goes to whoever took the drag; a press that never became one ends without telling
// either.
void MovingUIInventoryItem::OnPointerUp(engine::PointerEventData& eventData) {
    if (eventData.pointerId > 0) return;
    if (dragState == DragStates::DRAGGING_SCROLL && scrollRect)
        scrollRect->OnEndDrag(eventData);
    else if (dragState == DragStates::DRAGGING_ITEM)
        MovingUIWindowGeneric::OnPointerUp(eventData);
    dragState = DragStates::NONE;
}

void MovingUIInventoryItem::OnDuplicateDown(engine::PointerEventData& eventData, Slot* slot) {
    if (eventData.pointerId > 0 || !PressAllowed()) return;
    MovingUIWindowGeneric::OnDuplicateDown(eventData, slot);
    if (!isDragging) return;
    dragState = DragStates::DRAGGING_ITEM;
    if (auto* inventorySlot = dynamic_cast<MovingUIInventoryItemSlot*>(slot)) {
        // Remembered so that OnDuplicateUp can empty this slot. No unit is spent here, since the
        // piece was paid for when it left the entry.
        draggedOutOf_ = inventorySlot;
        inventorySlot->EnableSlotImage(true);
    }
}

void MovingUIInventoryItem::OnDuplicateUp(engine::PointerEventData& eventData) {
    if (eventData.pointerId > 0) return;
    // A piece taken out of a slot always goes home: the emptied slot ends the drag and flies it back.
    if (MovingUIInventoryItemSlot* slot = draggedOutOf_.get()) {
        // Forgotten before the slot is cleared, so a repeated release finds no slot to clear a
        // second time.
        draggedOutOf_.reset();
        slot->ClearSlot(true);
    }
    MovingUIWindowGeneric::OnPointerUp(eventData);
    dragState = DragStates::NONE;
}

void MovingUIInventoryItem::OnCloneMade(engine::GameObject* copy) {
    if (!inventoryItemUI || !inventoryItemUI->itemCountImage) return;
    // The count's path below the entry names the same object in the copy.
    std::string path;
    // Climbs from the count to the entry, putting each parent's name in front: a count inside
    // Frame gives "Frame/Count". The lookup relies on the copy keeping these names; if nothing is
    // found, the copy stays as it is.
    for (engine::Transform* at = inventoryItemUI->itemCountImage->transform(); at && at != transform(); at = at->parent())
        path = path.empty() ? at->gameObject()->name() : at->gameObject()->name() + "/" + path;
    if (engine::Transform* count = copy->transform()->Find(path)) count->gameObject()->SetActive(false);
}

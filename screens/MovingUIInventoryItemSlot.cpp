/*
 * Shows what a price slot expects, fills it from the inventory and swaps its pictures as pieces
 * come and go. AutoPopulateSlot finds a matching entry and starts its flight, OnPopulateSlot fits
 * the piece and hides the slot's own pictures, and ClearSlot brings them back. For a currency, the
 * unit spent on an automatic fill is returned if the flight is stopped.
 */
#include "screens/MovingUIInventoryItemSlot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/currency/CurrencyManager.h"
#include "screens/MovingUIInventoryItem.h"

void MovingUIInventoryItemSlot::SetImage(std::shared_ptr<engine::Sprite> sprite) {
    if (image) image->SetSprite(std::move(sprite));
}

void MovingUIInventoryItemSlot::EnableSlotImage(bool enable) {
    if (image) image->SetEnabled(enable);
}

void MovingUIInventoryItemSlot::SetSpecialImage(std::shared_ptr<engine::Sprite> sprite) {
    if (!specialButton) return;
    auto* picture = specialButton->GetComponent<engine::Image>();
    if (!picture) return;
    // The size is read before the sprite is moved away below. A null sprite clears the picture and
    // leaves the size alone.
    if (sprite)
        engine::RectTransform::Ensure(specialButton.get())->SetSizeDelta({sprite->rect.width, sprite->rect.height});
    picture->SetSprite(std::move(sprite));
}

void MovingUIInventoryItemSlot::ActivateSpecialImage(bool enable) {
    isSpecialImageActive = enable;
    UpdateSpecialImage(enable);
}

// The button shows when it is both wanted and allowed: ActivateSpecialImage stores the wish, while
// filling and clearing pass the moment's state. A button that was never activated therefore stays
// hidden after ClearSlot.
void MovingUIInventoryItemSlot::UpdateSpecialImage(bool show) {
    if (specialButton) specialButton->SetActive(isSpecialImageActive && show);
}

void MovingUIInventoryItemSlot::HideSlotGraphics(bool hide) {
    engine::Image* own = slotImage ? slotImage.get() : gameObject()->GetComponent<engine::Image>();
    if (hide) {
        // The colour is saved on the first hide alone. A second hide in a row would save the
        // transparent colour and lose the real one.
        if (!isHidden && image) savedColor = image->color();
        isHidden = true;
        if (own) own->SetColor({1, 1, 1, 0});
        if (image) {
            image->SetColor({1, 1, 1, 0});
            image->SetEnabled(false);
        }
    } else {
        isHidden = false;
        if (own) own->SetColor(engine::Color::white());
        if (image) {
            image->SetColor(savedColor);
            image->SetEnabled(true);
        }
    }
}

void MovingUIInventoryItemSlot::ClearSlot(bool returnedItemMovable) {
    // The piece is being dragged out: that drag ends and the piece flies home.
    if (Window* window = movingUIWindowGeneric.get(); window && !populatedItem) window->EndDrag();
    MovingUISlotGeneric::ClearSlot(returnedItemMovable);
    EnableSlotImage(true);
    UpdateSpecialImage(true);
}

// Returns true once a flight has started, with the result following through `OnComplete`. With no
// usable entry, or a slot already filled, it reports false at once and returns false.
bool MovingUIInventoryItemSlot::AutoPopulateSlot(std::function<void(bool)> OnComplete) {
    isBeingPopulated = true;
    for (MovingUIInventoryItem* entry : engine::FindObjectsOfType<MovingUIInventoryItem>()) {
        if (isPopulated || !WindowMatches(entry->GetData(), data)) continue;
        populatingUIWindowGeneric = entry;
        entry->startingDragPos = entry->transform()->position();
        const bool currency = entry->ItemData() && entry->ItemData()->itemType == ItemType::Currency;
        // Copied, because the callback may run after the entry has changed or gone and still needs
        // the key for the refund.
        const std::string key = entry->ItemData() ? entry->ItemData()->key : std::string();
        // A coin the child does not have cannot fly in (it would leave the balance below zero).
        if (currency && !entry->CanDragItem()) continue;
        engine::Ref<MovingUIInventoryItemSlot> self(this);
        engine::Ref<MovingUIInventoryItem> filler(entry);
        entry->PopulateSlot(this, 0.3f, true, [self, filler, currency, key, OnComplete](Window::OnPopulateState state) {
            if (self) self->isBeingPopulated = false;
            // The refund and `OnComplete` do not depend on the slot still existing. A balance of 3
            // drops to 2 for the flight and returns to 3 if it is stopped.
            if (state == Window::OnPopulateState::Stopped && currency)
                if (CurrencyManager* currencies = CurrencyManager::Instance.get()) currencies->ChangeCurrency(key, 1, false);
            if (OnComplete) OnComplete(state == Window::OnPopulateState::Populated);
        });
        // Spent once the flight is under way; a stopped fill above gives it back.
        if (currency)
            if (CurrencyManager* currencies = CurrencyManager::Instance.get()) currencies->ChangeCurrency(key, -1, false);
        return true;
    }
    if (OnComplete) OnComplete(false);
    isBeingPopulated = false;
    return false;
}

void MovingUIInventoryItemSlot::OnPopulateSlot(Window* window, const std::optional<InventoryItemData>& arriving,
                                               engine::Transform* uiObject) {
    float factor = 1;
    if (data && (data->itemType == ItemType::Drawing || data->itemType == ItemType::Hat)) {
        // A drawing or hat slot takes over the key of the piece that arrived, so its data now
        // names that very piece.
        if (arriving) data->key = arriving->key;
        factor = 1.15f;
    }
    if (scaleItemOnPopulate && uiObject && image) {
        auto* piece = engine::RectTransform::Ensure(uiObject->gameObject());
        const engine::Vec2 pieceSize = piece->sizeDelta();
        const engine::Vec2 holder = engine::RectTransform::Ensure(image->gameObject())->sizeDelta();
        // Each axis is fitted separately, and a piece without a size is skipped to avoid dividing
        // by zero. A 190 x 190 piece in a 100 x 100 holder scales to about 0.53, or about 0.61
        // with the drawing and hat factor of 1.15.
        if (pieceSize.x > 0 && pieceSize.y > 0)
            engine::Tweens().Scale(uiObject, {factor * holder.x / pieceSize.x, factor * holder.y / pieceSize.y, 0},
                                   {.duration = 0.2f, .target = uiObject});
    }
    // The piece now stands in the slot's place, so its own pictures go; ClearSlot turns them on
    // again.
    EnableSlotImage(false);
    UpdateSpecialImage(false);
    MovingUISlotGeneric::OnPopulateSlot(window, arriving, uiObject);
}

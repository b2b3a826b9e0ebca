/*
 * Shows a stored drawing in a slot by turning the text key into an id and asking
 * CraftedItemsManager for it. The slot keeps only the key and types, so whether it counts as
 * populated is looked up afresh each time. Hiding and the badge each have their own remembered
 * state, which lets them be switched off and back on.
 */
#include "items/store/CraftedItemSlot.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/WholeNumber.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "items/store/CraftedItemsManager.h"

// Gives savedColor a real value even if the slot is shown before it was ever hidden.
void CraftedItemSlot::Awake() {
    if (image) savedColor = image->color();
}

void CraftedItemSlot::Start() { UpdateSpecialImage(true); }

std::optional<int> CraftedItemSlot::IdOf(const std::string& key) {
    return engine::ParseWholeNumber(key);
}

void CraftedItemSlot::PopulateSlot(const std::string& key, ItemType itemType, TemplateType templateType) {
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    const auto id = IdOf(key);
    // Only drawings are looked up, so a hat's id, a key that is not a number or an absent store
    // all give null and clear the picture.
    auto drawing = store && id ? store->GetCraftedItemDrawing(*id) : nullptr;
    if (image) {
        image->SetSprite(drawing ? drawing->GetItemSprite() : nullptr);
        image->SetColor(engine::Color::white());
        image->SetMaterial(nullptr);
    }
    itemData = InventoryItemData(key, itemType, templateType);
    ActivateSpecialImage(false);
    // Raised last, and also when no drawing was found; listeners already see the new itemData and
    // the badge switched off.
    onPopulateSlotEvent.Invoke(this, *itemData);
}

bool CraftedItemSlot::IsPopulated() const {
    if (!itemData || itemData->key.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    const auto id = IdOf(itemData->key);
    // Asks the store now, so a slot stops being populated once its drawing is deleted, though
    // itemData is unchanged.
    return store && id && store->GetCraftedItemDrawing(*id) != nullptr;
}

void CraftedItemSlot::HideSlotGraphics(bool hide) {
    auto* own = gameObject()->GetComponent<engine::Image>();
    if (hide) {
        // Saved only on the first hide. A second hide in a row would otherwise store the
        // transparent colour, and showing the slot would leave the picture invisible.
        if (!isHidden && image) savedColor = image->color();
        isHidden = true;
        if (own) own->SetColor({1, 1, 1, 0});
        if (image) image->SetColor({1, 1, 1, 0});
    } else {
        isHidden = false;
        // The slot's own image returns to plain white, not to a remembered colour; only the item
        // picture has one.
        if (own) own->SetColor(engine::Color::white());
        if (image) image->SetColor(savedColor);
    }
    if (image) image->SetEnabled(!hide);
}

void CraftedItemSlot::EnableSlotImage(bool enable) {
    if (auto* own = gameObject()->GetComponent<engine::Image>()) own->SetEnabled(enable);
}

void CraftedItemSlot::SetImage(std::shared_ptr<engine::Sprite> sprite, engine::Color color) {
    if (!image) return;
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
}

void CraftedItemSlot::SetSpecialImage(std::shared_ptr<engine::Sprite> sprite) {
    if (!specialButton) return;
    if (auto* picture = specialButton->GetComponent<engine::Image>()) {
        // The badge takes the sprite's size; a null sprite clears the picture and leaves the size
        // alone.
        if (sprite)
            engine::RectTransform::Ensure(specialButton.get())->SetSizeDelta({sprite->rect.width, sprite->rect.height});
        picture->SetSprite(std::move(sprite));
    }
}

void CraftedItemSlot::ActivateSpecialImage(bool enable) {
    isSpecialImageActive = enable;
    UpdateSpecialImage(enable);
}

void CraftedItemSlot::UpdateSpecialImage(bool show) {
    // The badge needs both the stored flag and `show`, so passing false hides it without
    // forgetting that it is active.
    if (specialButton) specialButton->SetActive(isSpecialImageActive && show);
}

/*
 * Draws one inventory slot: a picture, a count and, for currencies, a separate look when the
 * player has none. Init sets the slot's type and subscribes currency slots to CurrencyManager's
 * updates, and SetCurrencyName picks the balance shown. Each update then rereads that balance and
 * redraws both the count and the picture, until OnDestroy ends the subscription.
 */
#include "screens/InventoryItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/common/NumberLabelStyle.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"

void InventoryItemUI::Awake() {
    // A background assigned beforehand wins over the one on this object. Without a sprite `size`
    // keeps its value.
    if (!backgroundImage) backgroundImage = GetComponent<engine::Image>();
    if (backgroundImage && backgroundImage->sprite())
        size = {backgroundImage->sprite()->rect.width, backgroundImage->sprite()->rect.height};
}

void InventoryItemUI::SetColor(engine::Color color) {
    if (backgroundImage) backgroundImage->SetColor(color);
    if (itemImage) itemImage->SetColor(color);
    if (itemCountImage) itemCountImage->SetColor(color);
    if (Text) Text->SetColor(color);
}

void InventoryItemUI::OnDestroy() { DisableCurrencyUpdate(); }

void InventoryItemUI::Init(ItemType type, int index, engine::Vec2 customSize) {
    if (type == ItemType::Drawing || type == ItemType::Hat) {
        if (engine::Image* image = itemImage.get()) {
            engine::RectTransform* rect = engine::RectTransform::Ensure(image->gameObject());
            rect->SetAnchoredPosition({0, 4});
            rect->SetSizeDelta({190, 190});
        }
        if (itemCountImage) itemCountImage->gameObject()->SetActive(false);
    }
    // A token of 0 means not subscribed, so calling Init again does not add a second listener.
    if (type == ItemType::Currency && currencyToken_ == 0)
        currencyToken_ = CurrencyManager::OnCurrencyUpdated.Add(
            this, [this](std::string currency, int amount) { UpdateDisplay(currency, amount); });
    // A zero vector keeps the present size; if either component is set, both are applied.
    if (customSize.x != 0 || customSize.y != 0)
        if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetSizeDelta(customSize);
    siblingIndex = index;
    itemType = type;
    UpdateItemImage();
}

void InventoryItemUI::SetCurrencyName(const std::string& name) {
    currencyName = name;
    if (const CurrencyManagerData* catalogue = CurrencyManagerData::Instance())
        SetImage(catalogue->GetValue(name).sprite);
    SetAmount();
}

// Without a currency manager the balance counts as 0, so the slot is drawn as empty.
int InventoryItemUI::Balance() const {
    CurrencyManager* currencies = CurrencyManager::Instance.get();
    return currencies ? currencies->GetCurrencyAmount(currencyName) : 0;
}

void InventoryItemUI::SetAmount() {
    engine::Text* label = Text.get();
    if (!label) return;
    const int balance = Balance();
    // The number shows only from two up: 0 and 1 hide it, 2 shows "2", 99 shows "99" and 100 shows
    // "99+".
    label->gameObject()->SetActive(balance > 1);
    // An empty count badge says nothing to a child: it goes with its number.
    if (itemType == ItemType::Currency && itemCountImage) itemCountImage->gameObject()->SetActive(balance > 1);
    label->SetText(balance >= 100 ? "99+" : std::to_string(balance));
    NumberLabelStyle::Apply(*label);
}

// Switches a currency's picture between the empty look (overlay material, `emptyColor`, slot
// sprite) and the normal one. Without a catalogue it falls back to default currency data.
void InventoryItemUI::UpdateItemImage() {
    engine::Image* image = itemImage.get();
    if (itemType != ItemType::Currency || !image) return;
    const CurrencyManagerData* catalogue = CurrencyManagerData::Instance();
    const CurrencyData data = catalogue ? catalogue->GetValue(currencyName) : CurrencyData{};
    if (Balance() <= 0) {
        image->SetMaterial(OverlayColorMat);
        image->SetColor(emptyColor);
        image->SetSprite(data.spriteSlot);
    } else {
        // The material and colour must be reset along with the sprite, or a slot that was empty
        // would keep its overlay after a refill. White also replaces a tint that SetColor gave the
        // picture.
        image->SetMaterial(nullptr);
        image->SetColor(engine::Color::white());
        image->SetSprite(data.sprite);
    }
}

// The arguments are ignored: the slot rereads its own balance, so an update for another currency
// just redraws the same values.
void InventoryItemUI::UpdateDisplay(const std::string&, int) {
    SetAmount();
    UpdateItemImage();
}

void InventoryItemUI::SetImage(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::Image* image = itemImage.get()) image->SetSprite(std::move(sprite));
}

// Clearing the token makes a second call do nothing and lets a later Init subscribe again. The
// listener captures this object, so it has to be removed before the slot goes.
void InventoryItemUI::DisableCurrencyUpdate() {
    if (currencyToken_ == 0) return;
    CurrencyManager::OnCurrencyUpdated.Remove(currencyToken_);
    currencyToken_ = 0;
}

/*
 * Assembles the story price window and the inventory row in code, object by object, instead of
 * loading a prepared layout. Small helpers make sprites, rectangles and pictures, and the two slot
 * builders are handed to the window as templates, so they run when a slot is wanted and not while
 * the window is built. Objects that carry game components are kept inactive until their fields are
 * filled, then switched on. The scene entry point finds the canvas, builds the row first when the
 * scene wants it, then the window, and finally gives the window the hidden row.
 */
#include "screens/StoryTimeBuyWindowBuilder.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/window/CanvasReferences.h"
#include "engine/core/Engine.h"
#include "items/store/CraftedItemsManager.h"
#include "platform/Log.h"
#include "items/store/CraftedItemSlot.h"
#include "screens/InventoryItemUI.h"
#include "screens/MovingUIInventoryItem.h"
#include "screens/MovingUIInventoryItemSlot.h"
#include "screens/StoryTimeBuyUI.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// Shared by price slots, the play button, the price row's height and the inventory cells, so a
// slot fills its row exactly. The picture sizes and offsets further down are plain numbers chosen
// against 200 and do not follow a change here.
constexpr float kSlotSize = 200;

// The rectangle starts at the origin and has the given size, so callers pass the same size here as
// to the object that shows the art.
std::shared_ptr<engine::Sprite> Art(const std::string& path, Vec2 size) {
    return engine::Sprite::Create(path, nullptr, {0, 0, size.x, size.y});
}

// Both anchor corners get the same point, which makes the size delta the real size and the
// position an offset from that point. A rectangle that should stretch with its parent has to set
// its anchors again afterwards.
RectTransform* Rect(GameObject* object, Vec2 size, Vec2 position = {}, Vec2 anchor = {0.5f, 0.5f},
                    Vec2 pivot = {0.5f, 0.5f}) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Empty art leaves the image without a sprite, for pictures that are filled in later. Raycasts are
// off unless asked for, so a decoration on top of a button does not take the touch meant for the
// button.
engine::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& art, Vec2 size,
                       Vec2 position = {}, bool raycast = false) {
    GameObject* object = GameObject::Create(name, parent);
    Rect(object, size, position);
    auto* image = object->AddComponent<engine::Image>();
    if (!art.empty()) image->SetSprite(Art(art, size));
    image->SetRaycastTarget(raycast);
    return image;
}

// The object is inactive while it is put together, so the slot's creation steps run at the last
// SetActive, when its picture and sound are already in place. Activating it earlier would let them
// see a null image.
GameObject* BuildCurrencySlot(engine::Transform* parent) {
    GameObject* object = GameObject::Create("CoinSlot", parent);
    object->SetActive(false);
    Rect(object, {kSlotSize, kSlotSize});
    object->AddComponent<engine::Image>()->SetSprite(Art("ui/price_slot", {kSlotSize, kSlotSize}));
    object->AddComponent<engine::Button>();
    auto* slot = object->AddComponent<MovingUIInventoryItemSlot>();
    engine::Image* placeholder = Picture("Placeholder", object->transform(), "", {150, 150});
    placeholder->SetColor({1, 1, 1, 0.55f});
    slot->image = placeholder;
    slot->scaleItemOnPopulate = true;
    slot->OnSlotPopulatedSound = SoundItem("StarCollect");
    object->SetActive(true);
    return object;
}

// Follows the same inactive, fill, activate order as the coin slot. The picture and the badge must
// exist before the slot wakes.
GameObject* BuildCraftedSlot(engine::Transform* parent) {
    GameObject* object = GameObject::Create("CraftedSlot", parent);
    object->SetActive(false);
    Rect(object, {kSlotSize, kSlotSize});
    object->AddComponent<engine::Image>()->SetSprite(Art("ui/price_slot", {kSlotSize, kSlotSize}));
    object->AddComponent<engine::Button>();
    auto* slot = object->AddComponent<CraftedItemSlot>();
    slot->image = Picture("Picture", object->transform(), "", {170, 170});
    // Measured from the slot's centre: 62 plus half of 90 is 107, while the slot ends at 100, so
    // the badge sticks out 7 units over the corner on both axes.
    engine::Image* badge = Picture("Badge", object->transform(), "ui/price_badge_make", {90, 90}, {62, 62});
    slot->specialButton = badge->gameObject();
    object->SetActive(true);
    return object;
}

// Stores only the name and a plain function pointer; no object is made here. The builder gets
// nothing but the parent, so it cannot capture state and must find everything else itself.
std::shared_ptr<engine::Template> MakeTemplate(const char* name, GameObject* (*build)(engine::Transform*)) {
    auto made = std::make_shared<engine::Template>();
    made->name = name;
    made->build = build;
    return made;
}

}  // namespace

// Returns null without a canvas. The caller gets the window after its activation, so changes to
// its fields made after this call come too late for its creation steps.
StoryTimeBuyUI* BuildStoryTimeBuyWindow(engine::Transform* canvas) {
    if (!canvas) return nullptr;
    GameObject* root = GameObject::Create("StoryTimeBuyUI", canvas);
    root->SetActive(false);
    // The root is just a point at the canvas centre. The arrow and the bubble bring their own
    // sizes and are placed relative to it.
    Rect(root, {0, 0});
    auto* window = root->AddComponent<StoryTimeBuyUI>();
    window->canvasRect = canvas->gameObject()->GetComponent<RectTransform>();
    window->requiredItemTemplate = MakeTemplate("CoinSlot", &BuildCurrencySlot);
    window->requiredCraftedItemTemplate = MakeTemplate("CraftedSlot", &BuildCraftedSlot);
    window->drawingImage = Art("ui/price_drawing", {170, 170});
    window->specialCreateDrawingImage = Art("ui/price_badge_make", {90, 90});
    window->specialSelectDrawingImage = Art("ui/price_badge_pick", {90, 90});
    window->defaultColor = {1, 1, 1, 0.8f};
    window->specialButtonClickSound = SoundItem("ButtonClick");
    window->playButtonClickSound = SoundItem("ButtonClick");
    window->openCloseSound = SoundItem("WindowOpen");

    engine::Image* arrow = Picture("Arrow", root->transform(), "ui/price_arrow", {90, 60}, {0, 30});
    window->arrow = arrow->rectTransform();
    // Takes raycasts, unlike the arrow, so a touch on the bubble lands on it and not on what lies
    // behind.
    engine::Image* bubble = Picture("Background", root->transform(), "ui/price_bubble", {700, 260}, {}, true);
    bubble->SetType(engine::Image::Type::Sliced);
    window->background = bubble->rectTransform();
    // Has no image: it is an invisible rectangle as tall as the bubble, kept only for its
    // measurements and position.
    GameObject* side = GameObject::Create("Side", bubble->transform());
    window->backgroundSide = Rect(side, {40, 260});

    GameObject* row = GameObject::Create("Row", bubble->transform());
    Rect(row, {0, kSlotSize}, {}, {0.5f, 0.5f});
    RectTransform* rowRect = row->GetComponent<RectTransform>();
    // Replaces the point anchors with the bubble's left and right edges. A width of 0 now means no
    // margin, so the row is 700 wide in a 700 bubble and follows when the bubble is resized, while
    // its height stays fixed.
    rowRect->SetAnchors({0, 0.5f}, {1, 0.5f});
    rowRect->SetSizeDelta({0, kSlotSize});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(24);
    // Without forced expansion the children keep together in the middle. Two price slots and the
    // play button take 3 * 200 + 2 * 24 = 648 of the 700 units.
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    window->horizontalLayout = row->transform();

    // Sits in the same row as the slots, so the layout group positions it together with them. It
    // needs raycasts because its image is what the button is pressed through.
    engine::Image* play = Picture("Play", row->transform(), "ui/price_play", {kSlotSize, kSlotSize}, {}, true);
    auto* button = play->gameObject()->AddComponent<engine::Button>();
    // The listener holds a checked reference instead of the raw pointer, so a click that arrives
    // after the window is destroyed does nothing.
    engine::Ref<StoryTimeBuyUI> ref(window);
    button->onClick.AddListener(window, [ref] {
        if (ref) ref->OnPurchase();
    });
    window->purchaseButton = button;
    // Made active once so that its creation steps run; its first frame closes it again.
    root->SetActive(true);
    return window;
}

engine::Transform* BuildInventoryRow(engine::Transform* canvas) {
    if (!canvas) return nullptr;
    GameObject* bar = GameObject::Create("Inventory", canvas);
    // Anchor and pivot are both at the bottom middle, so the 20 is the gap under the bar: it
    // reaches from 20 to 260 above the canvas edge.
    Rect(bar, {1100, 240}, {0, 20}, {0.5f, 0}, {0.5f, 0});
    bar->AddComponent<engine::Image>()->SetSprite(Art("ui/inventory_bar", {1100, 240}));
    auto* scroller = bar->AddComponent<engine::ScrollRect>();
    scroller->SetVertical(false);
    GameObject* content = GameObject::Create("Content", bar->transform());
    // Anchored and pivoted at the left middle, so its position is its left edge. An inset of 20 on
    // each side of 1060 makes up the bar's 1100.
    RectTransform* contentRect = Rect(content, {1060, kSlotSize}, {20, 0}, {0, 0.5f}, {0, 0.5f});
    auto* layout = content->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(16);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    scroller->SetContent(contentRect);

    const CurrencyManagerData* catalogue = CurrencyManagerData::Instance();
    CurrencyManager* money = CurrencyManager::Instance.get();
    // Without a catalogue the bar is still returned, only empty, so the caller can show and hide
    // it as usual.
    if (!catalogue) return bar->transform();
    int index = 0;
    for (const auto& entry : catalogue->entries()) {
        // A missing currency manager counts as owning nothing; only the entries marked as always
        // visible are then listed.
        const bool owned = money && money->GetCurrencyAmount(entry.Key) > 0;
        if (!entry.Value.alwaysVisibleInInventory && !owned) continue;
        // The layout group places the cell, and the draggable piece is a child inside it. Moving
        // the piece therefore leaves the cell's place in the row as it is.
        GameObject* cell = GameObject::Create(entry.Key + "Cell", content->transform());
        Rect(cell, {kSlotSize, kSlotSize});
        GameObject* object = GameObject::Create(entry.Key, cell->transform());
        object->SetActive(false);
        Rect(object, {kSlotSize, kSlotSize});
        object->AddComponent<engine::Image>()->SetSprite(Art("ui/inventory_cell", {kSlotSize, kSlotSize}));
        auto* display = object->AddComponent<InventoryItemUI>();
        display->itemImage = Picture("Item", object->transform(), "", {150, 150});
        // Lies in the lower right of the 200 cell: x from 20 to 104 and y from -98 to -34,
        // measured from the centre.
        engine::Image* countBack = Picture("CountBack", object->transform(), "ui/inventory_count", {84, 64}, {62, -66});
        display->itemCountImage = countBack;
        GameObject* label = GameObject::Create("Count", countBack->transform());
        Rect(label, {84, 64});
        auto* text = label->AddComponent<engine::Text>();
        text->SetFontSize(44);
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
        text->SetRaycastTarget(false);
        display->Text = text;
        display->emptyColor = {1, 1, 1, 0.5f};
        auto* piece = object->AddComponent<MovingUIInventoryItem>();
        piece->duplicateDragging = true;
        piece->parentRectTransform = canvas->gameObject()->GetComponent<RectTransform>();
        piece->scrollRect = scroller;
        piece->inventoryItemUI = display;
        piece->SetItemData({entry.Key, ItemType::Currency, TemplateType::Picture});
        piece->pickSound = SoundItem("ButtonClick");
        piece->currencyBackSound = SoundItem("StarCollect");
        object->SetActive(true);
        // The key first: the entry's first look asks its balance.
        display->currencyName = entry.Key;
        // The index counts only entries that are shown. If the second of three is skipped, the
        // first and third get 0 and 1, without a gap.
        display->Init(ItemType::Currency, index++, {});
        display->SetCurrencyName(entry.Key);
    }
    return bar->transform();
}

// A scene without the section gets nothing at all, not even the crafted-item store. The store is
// made before the canvas is looked up, so it exists even when the window cannot be built.
void BuildStoryPriceWindow(const SceneLayout& layout, const nlohmann::json& root) {
    const nlohmann::json* section = layout.Section(root, "storyPriceWindow", false);
    if (!section) return;
    if (!CraftedItemsManager::Instance) GameObject::Create("CraftedItemsManager")->AddComponent<CraftedItemsManager>();
    // Inside the scene's batch the canvas has not woken yet, so it is looked for, not asked.
    CanvasReferences* canvas = CanvasReferences::Instance.get();
    if (!canvas) {
        auto found = engine::FindObjectsOfType<CanvasReferences>(true);
        if (!found.empty()) canvas = found.front();
    }
    if (!canvas) {
        layout.Error("storyPriceWindow", "needs the main canvas; the price window is not built");
        return;
    }
    // The row is built unless the section turns it off; leaving "inventory" out means true.
    engine::Transform* row =
        layout.Flag(*section, "inventory", true).value_or(true) ? BuildInventoryRow(canvas->transform()) : nullptr;
    StoryTimeBuyUI* window = BuildStoryTimeBuyWindow(canvas->transform());
    if (row && window) {
        // The row hangs under the canvas, not under the window, so closing the window does not
        // hide it by itself. It therefore starts hidden and the window is told which object it is.
        window->inventoryRow = row->gameObject();
        row->gameObject()->SetActive(false);
    }
}

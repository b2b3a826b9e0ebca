/*
 * Shows a story's price as a row of slots in a bubble beside the story's place and tells the
 * caller whether it was met. Open leads through TweenOpen to SetUpStoryBuy, which makes the slots.
 * A piece that settles raises its slot's event, and once the whole row is filled Paid eats the
 * coins, closes the window and reports true. Closing, replacing or destroying the window before
 * that reports false and gives the coins back. The slots live in spawnedObjects until the closing
 * tween ends, and paid_ keeps one price from being paid twice.
 */
#include "screens/StoryTimeBuyUI.h"

#include <algorithm>
#include <charconv>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SplitFields.h"
#include "engine/core/Transform.h"
#include "engine/core/WholeNumber.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/common/IMinigameFrame.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/currency/StoryTimePrice.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/touch/TouchInput.h"
#include "foundation/window/UIManager.h"
#include "items/store/CraftedItemSlot.h"
#include "items/store/CraftedItemsManager.h"
#include "platform/Log.h"
#include "screens/IStoryPriceWorld.h"
#include "screens/MovingUIInventoryItem.h"
#include "screens/MovingUIInventoryItemSlot.h"
#include "screens/StoryTimeScriptableObject.h"
#include "screens/TutorialManager.h"

namespace {

// An empty string counts as blank too, because the search finds nothing in it.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

/// The kind and template a CraftedItem price asks for.
void ReadCraftedPrice(const std::string& value, ItemType& kind, TemplateType& templateType) {
    // These defaults stand when the text does not read. "1" asks for a hat and another whole
    // number for a drawing; "0|2" asks for a drawing of template 2, while "0|7" keeps Picture
    // because templates run from 0 to 2.
    kind = ItemType::Drawing;
    templateType = TemplateType::Picture;
    if (auto whole = engine::ParseWholeNumber(value)) {
        kind = *whole == 1 ? ItemType::Hat : ItemType::Drawing;
        return;
    }
    if (value.find('|') == std::string::npos) return;
    const auto parts = engine::SplitFields(value, '|');
    if (auto first = engine::ParseWholeNumber(parts[0])) kind = *first == 1 ? ItemType::Hat : ItemType::Drawing;
    if (parts.size() > 1)
        if (auto second = engine::ParseWholeNumber(parts[1]); second && *second >= 0 && *second <= 2)
            templateType = static_cast<TemplateType>(*second);
}

// A missing object or rectangle counts as zero, so BubbleWidth can add up the row without testing
// each place.
float Width(const engine::GameObject* object) {
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->rect().width : 0.0f;
}

}  // namespace

void StoryTimeBuyUI::Awake() {
    // A second window removes itself before it registers. OnDestroy therefore resets Instance only
    // when it still names the object being destroyed.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    UserInterfaceBase::Awake();
    touchController = TouchControls::Instance;
}

void StoryTimeBuyUI::OnEnable() {
    // The touch controller may not have existed yet when Awake ran, so it is looked up again here.
    if (!touchController) touchController = TouchControls::Instance;
    // A token of zero means not subscribed; the test keeps a repeated enable from adding a second
    // listener, which would handle each touch twice.
    if (touchController && touchToken_ == 0)
        touchToken_ = touchController->TouchBeganEvent.Add(this, [this](TouchInput& touch) { OnTouchBegan(touch); });
}

void StoryTimeBuyUI::OnDisable() {
    if (touchController && touchToken_) touchController->TouchBeganEvent.Remove(touchToken_);
    touchToken_ = 0;
}

void StoryTimeBuyUI::Start() {
    camera = engine::Camera::main();
    // Opened before its first frame: it stays up.
    if (isOpen() || isMoving()) return;
    // Nobody has asked for the window yet: it waits collapsed and inactive until TweenOpen
    // activates it and grows it from zero.
    transform()->SetLocalScale({0, 0, 1});
    isClosingInMotion = false;
    gameObject()->SetActive(false);
}

void StoryTimeBuyUI::OnDestroy() {
    // Leaving the house with coins in the slots or a caller waiting: give both back.
    for (const auto& object : spawnedObjects) {
        MovingUIInventoryItemSlot* slot = object ? object->GetComponent<MovingUIInventoryItemSlot>() : nullptr;
        // Passes over slots that hold nothing and coins being eaten, which are already spent.
        if (!slot || !slot->IsPopulated() || slot->isBeingEaten || !slot->ItemData()) continue;
        // One unit for each slot, because SetUpStoryBuy makes a separate slot for every coin of a
        // price.
        if (CurrencyManager* money = CurrencyManager::Instance.get()) money->ChangeCurrency(slot->ItemData()->key, 1, false);
        slot->ForgetPiece();
    }
    if (onPurchase && !paid_) ReportPurchase(false);
    // A request parked until the window had closed can no longer be opened, so its caller hears
    // false.
    if (auto waiting = std::exchange(reopenWaiting_, nullptr)) waiting(false);
    UserInterfaceBase::OnDestroy();
    if (Instance.get() == this) Instance.reset();
}

// Answers the caller at most once for each opening. The callback leaves the field before it runs,
// so a later call, such as a refusal after Paid, finds nothing to run.
void StoryTimeBuyUI::ReportPurchase(bool paidFor) {
    // Taken first: the caller may open the window again from its callback.
    auto callback = std::exchange(onPurchase, nullptr);
    if (callback) callback(paidFor);
}

// The hook in services goes before the registered story service, here and in AddDrawing. The
// window's own list is kept up to date whichever of them is used.
void StoryTimeBuyUI::ClearDrawings() {
    chosenDrawings_.clear();
    if (services.ClearDrawingsList)
        services.ClearDrawingsList();
    else if (IStoryDrawingChoice* stories = engine::Service<IStoryDrawingChoice>::Get())
        stories->ClearDrawingsList();
}

void StoryTimeBuyUI::AddDrawing(int id) {
    chosenDrawings_.push_back(id);
    if (services.AddDrawing)
        services.AddDrawing(id);
    else if (IStoryDrawingChoice* stories = engine::Service<IStoryDrawingChoice>::Get())
        stories->AddDrawing(id);
}

// Writes to the hook, else to the registered table, else to a local map. GetInfo searches in the
// same order, so change the two together and set both hooks or neither; otherwise a value is
// written in one place and read from another.
void StoryTimeBuyUI::SetInfo(const std::string& key, const std::string& value) {
    if (services.SetInfo)
        services.SetInfo(key, value);
    else if (IStoryInfoTable* table = engine::Service<IStoryInfoTable>::Get())
        table->SetInfo(key, value);
    else
        localInfo_[key] = value;
}

std::string StoryTimeBuyUI::GetInfo(const std::string& key) const {
    if (services.GetInfo) return services.GetInfo(key);
    if (const IStoryInfoTable* table = engine::Service<IStoryInfoTable>::Get()) return table->GetInfo(key);
    // In the local map an unknown key reads as empty, the same as an entry cleared through
    // SetInfo.
    auto found = localInfo_.find(key);
    return found == localInfo_.end() ? std::string() : found->second;
}

void StoryTimeBuyUI::SetTouches(bool enabled) {
    if (TouchControls* touches = TouchControls::Instance.get()) touches->EnableTouches(enabled);
}

void StoryTimeBuyUI::SetPlayInteractable(bool interactable) {
    if (purchaseButton) purchaseButton->SetInteractable(interactable);
}

// There are three outcomes: a refusal at once while the house reports a drag, a queued reopening
// when the window is already up or moving, or a plain opening. The callback is called, parked or
// stored accordingly, so the caller is not left without an answer.
void StoryTimeBuyUI::Open(std::shared_ptr<StoryTimeScriptableObject> story, const std::string& stKey,
                          std::function<void(bool)> onPurchaseCallback) {
    if (TutorialManager* tutorial = TutorialManager::Instance.get()) tutorial->HideClickStoryHint();
    const IStoryPriceHouse* house = engine::Service<IStoryPriceHouse>::Get();
    if (house && house->IsFluffinBeingDragged()) {
        ClearDrawings();
        if (onPurchaseCallback) onPurchaseCallback(false);
        return;
    }
    if (isMoving() || isOpen()) {
        // The story shown before is refused (its caller hears false, its coins go home) and
        // the window comes back for the new one once it has closed.
        const bool inMotion = isMoving();
        ReportPurchase(false);
        ClearDrawings();
        ReturnCurrency();
        // Only the latest request comes back; one it replaces hears false now.
        if (auto replaced = std::exchange(reopenWaiting_, std::move(onPurchaseCallback))) replaced(false);
        engine::Ref<StoryTimeBuyUI> self(this);
        // The story and its key travel inside the function, but the callback stays in
        // reopenWaiting_. There OnDestroy can still answer it if the tween never finishes, and a
        // newer request can replace it.
        auto reopen = [self, story, stKey] {
            if (self) self->Open(story, stKey, std::exchange(self->reopenWaiting_, nullptr));
        };
        currencies.clear();
        if (inMotion)
            TweenCloseInMotion(reopen);
        else
            TweenClose(reopen);
        return;
    }
    if (TouchControls* touches = TouchControls::Instance.get())
        touches->ClearAllTouches(engine::Engine::Current().activeScene());
    // CheckForAutoFillItems reads the saved entry under this key, so it is set before the opening
    // starts. The queued path above leaves it alone, so that TweenClose still clears the entry of
    // the old story.
    STKey = stKey;
    onPurchase = std::move(onPurchaseCallback);
    TweenOpen(std::move(story), {});
}

// Activates the window and builds its slots first, then grows it. Until the tween ends the window
// counts as moving but not open, and the play button stays disabled.
void StoryTimeBuyUI::TweenOpen(std::shared_ptr<StoryTimeScriptableObject> story, std::function<void()> onFinishOpening) {
    gameObject()->SetActive(true);
    if (inventoryRow) inventoryRow->SetActive(true);
    SetUpStoryBuy(std::move(story));
    SetIsMoving(true);
    isClosingInMotion = false;
    if (UIManager* windows = UIManager::Instance.get()) windows->SetActiveWindow(this, false);
    // A closing tween left running would go on to destroy the new slots and hide the window.
    scaleTween.Cancel();
    SoundManager::Play(&openCloseSound);
    SetPlayInteractable(false);
    engine::Ref<StoryTimeBuyUI> self(this);
    scaleTween = engine::Tweens().Scale(transform(), {1, 1, 0},
        {.duration = tweenSpeed * 2, .ease = engine::Ease::OutElastic, .target = this,
         .onComplete = [self, onFinishOpening] {
             if (!self) return;
             self->SetIsOpen(true);
             self->SetIsMoving(false);
             if (onFinishOpening) onFinishOpening();
             // Enabled before the automatic filling, which can meet the price at once; Paid then
             // disables the button again, and enabling it afterwards would undo that.
             self->SetPlayInteractable(true);
             self->CheckForAutoFillItems();
         }});
}

// A fully open window stays marked open while it shrinks, so open and moving together mean
// closing. The slots survive until the tween ends, which gives callers time to refund or eat the
// coins in them.
void StoryTimeBuyUI::TweenClose(std::function<void()> onFinishClosing) {
    isClosingInMotion = false;
    SetIsMoving(true);
    if (UIManager* windows = UIManager::Instance.get()) windows->RemoveActiveWindowWithoutClose();
    scaleTween.Cancel();
    SetInfo(STKey, "");
    SoundManager::Play(&openCloseSound);
    engine::Ref<StoryTimeBuyUI> self(this);
    scaleTween = engine::Tweens().Scale(transform(), {0, 0, 0},
        {.duration = tweenSpeed * 0.5f, .ease = engine::Ease::OutCirc, .target = this,
         .onComplete = [self, onFinishClosing] {
             if (!self) return;
             self->SetIsOpen(false);
             self->SetIsMoving(false);
             self->CleanUpObjects(0);
             if (IMinigameFrame* frame = engine::Service<IMinigameFrame>::Get()) frame->ClearMinigameInstructions();
             self->gameObject()->SetActive(false);
             if (self->inventoryRow) self->inventoryRow->SetActive(false);
             // Runs last, because it may be the reopening queued by Open: with the flags still
             // set, Open would only queue the request again, and the hiding above would hit the
             // new window.
             if (onFinishClosing) onFinishClosing();
         }});
}

void StoryTimeBuyUI::TweenCloseInMotion(std::function<void()> onFinishClosing) {
    TweenClose(std::move(onFinishClosing));
    // Set after the call, since TweenClose clears the flag at its start. It tells a window closed
    // halfway through opening from one that is still opening, as both are moving and not open.
    isClosingInMotion = true;
}

// The refusal path. Closing only starts the tween, so the slots still exist when ReturnCurrency
// goes through them.
void StoryTimeBuyUI::Close() {
    CloseWindow();
    ReportPurchase(false);
    ClearDrawings();
    ReturnCurrency();
}

void StoryTimeBuyUI::CloseWindow() {
    // A close can start from two states, still opening or fully open. A window that is hidden or
    // already closing matches neither, so repeated calls do not restart the tween.
    if (!isOpen() && isMoving() && !isClosingInMotion)
        TweenCloseInMotion({});
    else if (isOpen() && !isMoving())
        TweenClose({});
    currencies.clear();
    SetInfo(STKey, "");
}

void StoryTimeBuyUI::ReturnCurrency() {
    for (const auto& object : spawnedObjects) {
        if (!object) continue;
        // Coins go home refunded, and the entries that gave them can be used again.
        if (auto* slot = object->GetComponent<MovingUIInventoryItemSlot>())
            slot->ClearSlot(true);
        else if (auto* crafted = object->GetComponent<CraftedItemSlot>())
            crafted->ClearSlot();
    }
}

// Null means that the object is gone or carries the other kind of slot, which is how loops over
// the row tell the kinds apart. The index is not checked and must lie inside the row.
MovingUIInventoryItemSlot* StoryTimeBuyUI::CurrencySlotAt(int index) const {
    const auto& object = spawnedObjects[static_cast<std::size_t>(index)];
    return object ? object->GetComponent<MovingUIInventoryItemSlot>() : nullptr;
}

CraftedItemSlot* StoryTimeBuyUI::CraftedSlotAt(int index) const {
    const auto& object = spawnedObjects[static_cast<std::size_t>(index)];
    return object ? object->GetComponent<CraftedItemSlot>() : nullptr;
}

// Rebuilds the row from the price list: one slot for a crafted item and one for each unit of a
// currency, so a price of three coins makes three slots. A currency text that does not parse or a
// missing template is logged and passed over. Afterwards the inventory entries look up the new
// slots and the bubble is sized around the row.
void StoryTimeBuyUI::SetUpStoryBuy(std::shared_ptr<StoryTimeScriptableObject> story) {
    CleanUpObjects(0);
    currencies.clear();
    loadedStory = std::move(story);
    Drawing = hat = false;
    // The last purchase leaves this set; without the reset the new story could not be paid.
    paid_ = false;
    if (!loadedStory) {
        platform::Log::Error("StoryTimeBuyUI: no story to show the price of");
        return;
    }
    platform::Log::Info("story " + loadedStory->name);
    engine::Transform* row = horizontalLayout ? horizontalLayout.get() : transform();
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    for (const StoryTimePriceRequirement& price : loadedStory->price) {
        if (static_cast<int>(spawnedObjects.size()) >= MAX_ITEMS) break;
        if (price.value.empty()) continue;
        if (price.type == StoryTimePriceRequirementType::CraftedItem) {
            if (!requiredCraftedItemTemplate) {
                platform::Log::Error("StoryTimeBuyUI: no crafted slot template; the price of " + loadedStory->name + " is incomplete");
                continue;
            }
            ItemType kind;
            TemplateType templateType;
            ReadCraftedPrice(price.value, kind, templateType);
            engine::GameObject* object = engine::Instantiate(*requiredCraftedItemTemplate, row);
            auto* slot = object ? object->GetComponent<CraftedItemSlot>() : nullptr;
            if (!slot) {
                platform::Log::Error("StoryTimeBuyUI: the crafted slot template has no CraftedItemSlot");
                if (object) engine::DestroyImmediate(object);
                continue;
            }
            slot->onPopulateSlotEvent.Add(this, [this](CraftedItemSlot* filled, InventoryItemData data) {
                OnCraftedItemPopulateSlot(filled, data);
            });
            if (kind == ItemType::Hat) {
                // The key starts empty because only a kind and a template are asked for.
                // AutomaticAddNeededItems reads them back to find a fitting piece.
                slot->SetItemData({"", ItemType::Hat, TemplateType::Picture});
                hat = true;
            } else {
                slot->SetItemData({"", ItemType::Drawing, templateType});
                slot->SetImage(drawingImage, defaultColor);
                // The badge announces what a click will do: OnClickCraftedSlot makes the same
                // count to choose between picking a finished drawing and making a new one.
                const bool anyFree = store && store->GetFreeCraftedItemsCount(ItemType::Drawing, templateType) > 0;
                slot->SetSpecialImage(anyFree ? specialSelectDrawingImage : specialCreateDrawingImage);
                slot->ActivateSpecialImage(true);
                Drawing = true;
            }
            engine::Ref<CraftedItemSlot> ref(slot);
            if (auto* button = object->GetComponent<engine::Button>())
                button->onClick.AddListener(this, [this, ref] {
                    if (ref) OnClickCraftedSlot(ref.get());
                });
            spawnedObjects.emplace_back(object);
        } else if (price.type == StoryTimePriceRequirementType::Currency) {
            std::string error;
            auto parsed = StoryTimePrice::Parse(price.value, error);
            if (!parsed) {
                platform::Log::Error("StoryTimeBuyUI: the price \"" + price.value + "\" of " + loadedStory->name + ": " + error);
                continue;
            }
            if (!requiredItemTemplate) {
                platform::Log::Error("StoryTimeBuyUI: no currency slot template; the price of " + loadedStory->name + " is incomplete");
                continue;
            }
            const std::string key = parsed->currency.name;
            const CurrencyManagerData* catalogue = CurrencyManagerData::Instance();
            // The limit is tested for each unit as well, so a long price is cut where the row is
            // full. Only slots that were made have to be filled.
            for (int unit = 0; unit < parsed->amount && static_cast<int>(spawnedObjects.size()) < MAX_ITEMS; ++unit) {
                engine::GameObject* object = engine::Instantiate(*requiredItemTemplate, row);
                auto* slot = object ? object->GetComponent<MovingUIInventoryItemSlot>() : nullptr;
                if (!slot) {
                    platform::Log::Error("StoryTimeBuyUI: the currency slot template has no MovingUIInventoryItemSlot");
                    if (object) engine::DestroyImmediate(object);
                    // Gives up this price only, since the same template would fail for its
                    // remaining units too.
                    break;
                }
                slot->SetItemData({key, ItemType::Currency, TemplateType::Picture});
                if (catalogue) slot->SetImage(catalogue->GetValue(key).spriteSlot);
                slot->onPopulateSlotEvent.Add(this, [this](MovingUISlotGeneric<InventoryItemData>* filled, InventoryItemData data) {
                    OnDragCurrencyOnSlot(filled, data);
                });
                currencies[key] += 1;
                engine::Ref<MovingUIInventoryItemSlot> ref(slot);
                if (auto* button = object->GetComponent<engine::Button>())
                    button->onClick.AddListener(this, [this, ref] {
                        if (ref) OnClickSlot(ref.get());
                    });
                spawnedObjects.emplace_back(object);
            }
        }
    }
    // Entries take their drop targets when made; these slots are new.
    for (MovingUIInventoryItem* entry : engine::FindObjectsOfType<MovingUIInventoryItem>()) entry->FindSlots();

    // The new slots were added after the button, so it is moved behind them to the end of the row.
    if (purchaseButton) purchaseButton->transform()->SetAsLastSibling();
    if (background) {
        background->SetSizeDelta({BubbleWidth(), background->sizeDelta().y});
        const engine::Vec3 scale = background->transform()->localScale();
        const engine::Vec2 arrowSize = arrow ? arrow->rect().size() : engine::Vec2{};
        // A first place, as for a bubble above the arrow. UpdatePosition replaces it unless it has
        // no canvas size or camera to measure with.
        background->SetAnchoredPosition({BubbleWidth() * scale.x * 0.5f - arrowSize.x * 0.5f,
                                         background->rect().height * scale.y * 0.5f + arrowSize.y - 8});
    }
    UpdatePosition();
}

// Adds the widths of the slots and the button to the gaps between slots. Three slots of 100, a
// button of 120 and a spacing of 10 give 300 + 120 + 20 = 440.
float StoryTimeBuyUI::BubbleWidth() const {
    float width = 0;
    for (const auto& object : spawnedObjects) width += Width(object.get());
    if (purchaseButton) width += Width(purchaseButton->gameObject());
    auto* layout = horizontalLayout ? horizontalLayout->gameObject()->GetComponent<engine::HorizontalOrVerticalLayoutGroup>() : nullptr;
    if (layout && !spawnedObjects.empty()) width += layout->spacing() * static_cast<float>(spawnedObjects.size() - 1);
    return width;
}

// Turns the story's hintPos into a canvas position, then chooses the side on which the bubble
// opens. The viewport runs from 0 to 1 while local positions count from the centre, so 0.75 on a
// canvas 1000 wide becomes 750 - 500 = 250.
void StoryTimeBuyUI::UpdatePosition() {
    if (!loadedStory || !canvasRect) return;
    // The window can be opened before Start has stored the camera.
    engine::Camera* view = camera ? camera.get() : engine::Camera::main();
    if (!view) return;
    const engine::Vec2 canvasSize = canvasRect->rect().size();
    // A canvas that has not been sized yet would put a zero under the divisions below.
    if (canvasSize.x <= 0 || canvasSize.y <= 0) return;
    uiOffset = canvasSize * 0.5f;
    const engine::Vec3 viewport = view->WorldToViewportPoint(loadedStory->hintPos);
    ViewportPosition = {viewport.x, viewport.y};
    proportionalPosition = {ViewportPosition.x * canvasSize.x, ViewportPosition.y * canvasSize.y};
    pos = proportionalPosition - uiOffset;
    transform()->SetLocalPosition({pos.x, pos.y, 0});

    const float sideWidth = backgroundSide ? backgroundSide->rect().width : 0.0f;
    const engine::Vec2 arrowSize = arrow ? arrow->rect().size() : engine::Vec2{};
    // Both limits are shares of the canvas width. With a side of 40, an arrow of 60 and a canvas
    // of 1000, dist is 0.18 and rightLimit 0.85: a story at 0.9 gets its bubble on the left, one
    // at 0.1 on the right, and those between get it above or below, depending on their height.
    dist = (sideWidth * 3 + arrowSize.x) / canvasSize.x;
    const float rightLimit = 1 - (sideWidth * 3 + arrowSize.x * 0.5f) / canvasSize.x;
    if (ViewportPosition.x > rightLimit)
        direction = ContentDirection::Left;
    else if (ViewportPosition.x < dist)
        direction = ContentDirection::Right;
    else
        direction = ViewportPosition.y > 0.5f ? ContentDirection::Down : ContentDirection::Up;
    if (!background) return;
    const engine::Vec3 scale = background->transform()->localScale();
    const float width = background->rect().width * scale.x, height = background->rect().height * scale.y;
    // Runs from 0 at the left limit to 1 at the right one. On a canvas so narrow that the limits
    // meet or cross, it stays 0 instead of dividing by zero or a negative number.
    const float t = rightLimit > dist ? (ViewportPosition.x - dist) / (rightLimit - dist) : 0.0f;
    // The bubble slides against the story's position, so it leans towards the middle of the
    // screen. With a width of 400 and an arrow of 60 it goes from 170 near the left limit, through
    // 0 halfway, to -170 near the right.
    const float from = width * 0.5f - arrowSize.x * 0.5f, to = arrowSize.x * 0.5f - width * 0.5f;
    const float slideX = from + (to - from) * std::clamp(t, 0.0f, 1.0f);
    float rotation = 0;
    engine::Vec2 anchored;
    switch (direction) {
        // Half the bubble plus the arrow sets the distance, less 8 units that draw the bubble in
        // towards the arrow; the sideways cases draw it in by 3.
        case ContentDirection::Up: anchored = {slideX, height * 0.5f + arrowSize.y - 8}; break;
        case ContentDirection::Down:
            rotation = 180;
            anchored = {slideX, -(height * 0.5f) - arrowSize.y + 8};
            break;
        case ContentDirection::Left:
            rotation = 90;
            anchored = {-(width * 0.5f) - sideWidth - arrowSize.x * 0.5f + 3, 0};
            break;
        case ContentDirection::Right:
            rotation = -90;
            anchored = {width * 0.5f + sideWidth + arrowSize.x * 0.5f - 3, 0};
            break;
    }
    if (arrow) arrow->transform()->SetLocalRotation(engine::Quat::Euler(0, 0, rotation));
    background->SetAnchoredPosition(anchored);
}

// Runs when the opening has finished. It first brings in a drawing made in a minigame, then the
// currencies saved under STKey. That entry is a list split at semicolons, and each part tries to
// fill one slot, so a name given twice asks for two coins.
void StoryTimeBuyUI::CheckForAutoFillItems() {
    IMinigameFrame* frame = engine::Service<IMinigameFrame>::Get();
    if (frame && !IsBlank(frame->MinigameInstructions())) {
        const std::string creationsKey = engine::SplitFields(frame->MinigameInstructions(), ';')[0];
        std::vector<int> creations = services.GetMinigameCreations ? services.GetMinigameCreations(creationsKey)
                                                                   : std::vector<int>{};
        AutomaticAddCraftedItem(ItemType::Drawing, creations);
        // Cleared once used, so that the same drawing is not added again at the next opening.
        frame->ClearMinigameInstructions();
    }
    // Read only after the drawing step: if the drawing met the price at once, Paid has already
    // cleared this entry and no coins are added on top.
    const std::string saved = GetInfo(STKey);
    if (!IsBlank(saved))
        for (const std::string& part : engine::SplitFields(saved, ';')) {
            if (IsBlank(part)) continue;
            platform::Log::Warning("adding " + part);
            AutomaticAddCurrency(part);
        }
    SetInfo(STKey, "");
}

void StoryTimeBuyUI::AutomaticAddCraftedItem(ItemType itemType, const std::vector<int>& creations) {
    // Hats are not filled this way, and of several creations just the first is used.
    if (itemType != ItemType::Drawing || creations.empty()) return;
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    auto drawing = store ? store->GetCraftedItemDrawing(creations.front()) : nullptr;
    if (!drawing) return;
    for (int i = 0; i < static_cast<int>(spawnedObjects.size()); ++i) {
        CraftedItemSlot* slot = CraftedSlotAt(i);
        // Only drawing places take the new drawing; a hat place keeps waiting for a hat.
        if (!slot || !slot->ItemData() || slot->ItemData()->itemType != ItemType::Drawing) continue;
        slot->PopulateSlot(std::to_string(drawing->itemID), ItemType::Drawing, drawing->drawingTemplate);
    }
}

// Handles one coin in each call: it takes the first free slot that asks for this currency and
// stops there, even when the balance is empty. Slots with a coin on its way are passed over, so
// two calls in a row can fill two different slots.
void StoryTimeBuyUI::AutomaticAddCurrency(const std::string& currency) {
    for (int i = 0; i < static_cast<int>(spawnedObjects.size()); ++i) {
        MovingUIInventoryItemSlot* slot = CurrencySlotAt(i);
        if (!slot || slot->IsPopulated() || slot->IsBeingPopulated() || !slot->ItemData() ||
            slot->ItemData()->key != currency)
            continue;
        CurrencyManager* money = CurrencyManager::Instance.get();
        if (money && money->GetCurrencyAmount(currency) > 0) slot->AutoPopulateSlot({});
        return;
    }
}

// Locks touches and the button, then fills the missing places one by one. Input is unlocked again
// only if the price is still not met when the filling ends; otherwise the lock stays for the
// payment. A row without slots costs nothing and is paid at once.
void StoryTimeBuyUI::OnPurchase() {
    SetTouches(false);
    SetPlayInteractable(false);
    SoundManager::Play(&playButtonClickSound);
    if (!spawnedObjects.empty()) {
        engine::Ref<StoryTimeBuyUI> self(this);
        AutomaticAddNeededItems(0, [self] {
            if (!self || self->paid_ || self->CheckIfAllItemsArePaid()) return;
            self->SetTouches(true);
            self->SetPlayInteractable(true);
        });
        return;
    }
    Paid();
}

// Walks the row from index and fills what is empty. A coin reports back through a callback, so the
// walk leaves at that slot and goes on from i + 1 when the callback comes; crafted pieces are
// placed directly and the loop continues. OnFinish runs where the walk ends, be it the end of the
// row, a lack of money or no fitting piece, so it does not mean success.
void StoryTimeBuyUI::AutomaticAddNeededItems(int index, std::function<void()> OnFinish) {
    auto finish = [&] {
        if (OnFinish) OnFinish();
    };
    for (int i = index; i < static_cast<int>(spawnedObjects.size()); ++i) {
        // Each fill raises the slot's event, which may already have completed the price and called
        // Paid.
        if (paid_) return finish();
        if (MovingUIInventoryItemSlot* slot = CurrencySlotAt(i)) {
            // A coin is already on its way here; going on would risk taking a second one for the
            // same place.
            if (slot->IsBeingPopulated()) return finish();
            if (slot->IsPopulated()) continue;
            if (!slot->ItemData() || slot->ItemData()->itemType != ItemType::Currency) return finish();
            CurrencyManager* money = CurrencyManager::Instance.get();
            if (!money || money->GetCurrencyAmount(slot->ItemData()->key) <= 0) {
                // Marks in red the first coin the player cannot afford. The places filled before
                // it stay filled.
                slot->Highlight({1, 0, 0, 1});
                slot->AnimateHighlight();
                return finish();
            }
            // The window may be destroyed before the coin arrives. OnFinish is still called then,
            // and the function passed by OnPurchase tests the window for itself.
            engine::Ref<StoryTimeBuyUI> self(this);
            slot->AutoPopulateSlot([self, i, OnFinish](bool) {
                if (self)
                    self->AutomaticAddNeededItems(i + 1, OnFinish);
                else if (OnFinish)
                    OnFinish();
            });
            return;
        }
        if (CraftedItemSlot* crafted = CraftedSlotAt(i)) {
            if (crafted->IsPopulated()) continue;
            CraftedItemsManager* store = CraftedItemsManager::Instance.get();
            const InventoryItemData asked = crafted->ItemData().value_or(InventoryItemData{"", ItemType::Drawing, TemplateType::Picture});
            std::shared_ptr<CraftedItemBase> free;
            if (store)
                for (const auto& item : store->GetAllCraftedItemsOfType(asked.itemType)) {
                    // A hat is free as long as its animalKey is blank. A drawing is free while its
                    // houseSpot is below zero, and it must also have the template the slot asks
                    // for.
                    if (auto* hatItem = dynamic_cast<CraftedHat*>(item.get()); hatItem && IsBlank(hatItem->animalKey)) {
                        free = item;
                        break;
                    }
                    if (auto* drawing = dynamic_cast<CraftedDrawing*>(item.get());
                        drawing && drawing->drawingTemplate == asked.drawingTemplate && drawing->houseSpot < 0) {
                        free = item;
                        break;
                    }
                }
            if (!free) return finish();
            crafted->PopulateSlot(std::to_string(free->itemID), asked.itemType, asked.drawingTemplate);
            continue;
        }
        return finish();
    }
    finish();
}

// An empty row counts as paid, and a place whose object is gone does not hold the payment up,
// whereas AutomaticAddNeededItems stops at such a place.
bool StoryTimeBuyUI::CheckIfAllItemsArePaid() const {
    for (int i = 0; i < static_cast<int>(spawnedObjects.size()); ++i) {
        if (MovingUIInventoryItemSlot* slot = CurrencySlotAt(i)) {
            if (!slot->IsPopulated()) return false;
        } else if (CraftedItemSlot* crafted = CraftedSlotAt(i)) {
            if (!crafted->IsPopulated()) return false;
        }
    }
    return true;
}

// Only coins are eaten; crafted slots are passed over.
void StoryTimeBuyUI::EatItems() {
    for (int i = 0; i < static_cast<int>(spawnedObjects.size()); ++i)
        if (MovingUIInventoryItemSlot* slot = CurrencySlotAt(i)) slot->EatItem({});
}

// Reached from the slot events when the row is complete and from OnPurchase when there is no row.
// The coins are eaten before the window closes, because the cleanup refunds a coin that is not
// being eaten. The report comes last: a caller that opens the next story from it finds this window
// closing and is queued behind it.
void StoryTimeBuyUI::Paid() {
    if (paid_) return;
    // Set before the other steps, so that a further slot event cannot pay the same price again.
    paid_ = true;
    SetTouches(false);
    SetPlayInteractable(false);
    EatItems();
    SetInfo(STKey, "");
    CloseWindow();
    ReportPurchase(true);
}

void StoryTimeBuyUI::OnDragCurrencyOnSlot(MovingUISlotGeneric<InventoryItemData>*, InventoryItemData) {
    if (!paid_ && CheckIfAllItemsArePaid()) Paid();
}

void StoryTimeBuyUI::OnCraftedItemPopulateSlot(CraftedItemSlot*, InventoryItemData data) {
    if (data.itemType == ItemType::Drawing)
        if (auto id = engine::ParseWholeNumber(data.key)) {
            // The list is emptied first, so it holds the drawing that settled last. A key that is
            // not a whole number leaves the earlier choice alone. This happens before the check
            // below, so the choice is in place when Paid reports to the caller.
            ClearDrawings();
            AddDrawing(*id);
        }
    if (!paid_ && CheckIfAllItemsArePaid()) Paid();
}

// A click on an empty coin slot only gives a sound; the coins come by dragging, by the play button
// or from the saved entry.
void StoryTimeBuyUI::OnClickSlot(MovingUIInventoryItemSlot* slot) {
    if (slot && !slot->IsPopulated() && !isMoving()) SoundManager::Play(&specialButtonClickSound);
}

// Leads the player to the missing piece: the hat minigame for a hat, the picker for a drawing when
// a free one of that template exists, and the drawing minigame otherwise. While the matching
// minigame is not unlocked the click does nothing, so the picker stays shut as well.
void StoryTimeBuyUI::OnClickCraftedSlot(CraftedItemSlot* slot) {
    if (!slot || isMoving() || !slot->ItemData()) return;
    IMinigameFrame* frame = engine::Service<IMinigameFrame>::Get();
    if (!frame) return;
    if (slot->ItemData()->itemType == ItemType::Hat) {
        if (frame->GetMinigameState(Minigame::HatDecoration) != MinigameState::Unlocked) return;
        SoundManager::Play(&specialButtonClickSound);
        frame->LoadMinigame(Minigame::HatDecoration, "", false);
        return;
    }
    if (frame->GetMinigameState(Minigame::Drawing) != MinigameState::Unlocked) return;
    SoundManager::Play(&specialButtonClickSound);
    const TemplateType templateType = slot->ItemData()->drawingTemplate;
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    if (store && store->GetFreeCraftedItemsCount(ItemType::Drawing, templateType) > 0) {
        const engine::Vec3 at = slot->transform()->position();
        if (services.OpenDrawingPicker)
            services.OpenDrawingPicker(STKey, slot, {at.x, at.y});
        else
            platform::Log::Warning("StoryTimeBuyUI: there is no drawing picker to choose a drawing for " + STKey);
        return;
    }
    // Joins the story's key and the template number, for example "abc;2". CheckForAutoFillItems
    // takes the part before the semicolon to look up the finished drawing.
    frame->LoadMinigame(Minigame::Drawing, STKey + ";" + std::to_string(static_cast<int>(templateType)), false);
}

void StoryTimeBuyUI::CleanUpObjects(float time) {
    for (const auto& object : spawnedObjects) {
        if (!object) continue;
        if (auto* slot = object->GetComponent<MovingUIInventoryItemSlot>()) {
            // Listeners go first, so that neither the refund below nor a late arrival can start a
            // payment for a row that is being removed.
            slot->onPopulateSlotEvent.Clear();
            // A coin still lying here goes home rather than vanishing with its slot.
            if (slot->IsPopulated() && !slot->isBeingEaten) slot->ClearSlot(true);
        }
        if (auto* crafted = object->GetComponent<CraftedItemSlot>()) crafted->onPopulateSlotEvent.Clear();
        engine::Destroy(object.get(), time);
    }
    // Emptied at once even when time delays the destruction, so the old slots no longer count
    // towards the price.
    spawnedObjects.clear();
}

void StoryTimeBuyUI::OnTouchBegan(TouchInput& touch) {
    // The two flags are equal when the window is hidden (both false) or shrinking from fully open
    // (both true). A touch therefore gets past this line only while the window is open or still
    // opening, and the flag for closing halfway rules out the remaining case.
    if (isOpen() == isMoving() || isClosingInMotion || touch.type == TOUCH_TYPE::UI) return;
    // A finger on the window or the inventory is a UI touch even before the scene's controller says so.
    engine::EventSystem* events = engine::EventSystem::current();
    if (events && !events->RaycastAll(touch.touch.position).empty()) return;
    // A touch beside the window is a refusal: the coins go back and the caller hears false.
    Close();
}

/*
 * Offers the stored drawings that can be hung in one place of the house, next to a button that
 * starts a new one. Either Open notes which place was pressed, a numbered house slot or a story
 * slot, and goes on to OpenAt; Init then fills the row, Size lays it out, and a scale tween shows
 * the window. Closing runs through CloseTween. The moving, open and closing flags decide which
 * calls are accepted, and a request made while the window is in use is repeated after it has
 * closed.
 */
#include "minigames/drawing/DrawingsSelectionPopUp.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UIManager.h"
#include "house/HouseController.h"
#include "items/store/CraftedItemSlot.h"
#include "items/store/CraftedItemsManager.h"
#include "minigames/drawing/HouseDrawingsController.h"
#include "minigames/frame/MinigameManager.h"
#include "platform/Log.h"
#include "screens/windows/WindowParts.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using windowparts::Picture;
using windowparts::Rect;

constexpr float kSpacing = 16;
constexpr Vec2 kOverlap{8, 20};

}  // namespace

void DrawingsSelectionPopUp::Awake() {
    GenericPurchasePopUp::Awake();
    // One window serves the scene: a later copy destroys itself and leaves Instance pointing at
    // the first.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

// Leaves the window flat and inactive, so the first opening tween grows it from nothing.
void DrawingsSelectionPopUp::Start() {
    transform()->SetLocalScale({0, 0, 1});
    gameObject()->SetActive(false);
}

void DrawingsSelectionPopUp::OnDestroy() {
    // A rejected copy is destroyed too, and it must not clear the reference to the live window.
    if (Instance.get() == this) Instance.reset();
    GenericPurchasePopUp::OnDestroy();
}

// Listens for touches only while the window is active. The token kept here is what OnDisable needs
// to remove the same listener.
void DrawingsSelectionPopUp::OnEnable() {
    engine::Ref<DrawingsSelectionPopUp> self(this);
    if (TouchControls* touches = TouchControls::Instance.get())
        touchToken_ = touches->TouchBeganEvent.Add(this, [self](TouchInput& touch) {
            if (self) self->OnTouchBegan(touch);
        });
}

void DrawingsSelectionPopUp::OnDisable() {
    if (touchToken_)
        if (TouchControls* touches = TouchControls::Instance.get()) touches->TouchBeganEvent.Remove(touchToken_);
    touchToken_ = 0;
}

// A story slot's item data comes first, then the default of the house slot, then Picture. It reads
// the current place fields, so both Open methods set them before calling it.
TemplateType DrawingsSelectionPopUp::SlotTemplate() const {
    if (currentCraftedSlot && currentCraftedSlot->ItemData()) return currentCraftedSlot->ItemData()->drawingTemplate;
    HouseDrawingsController* house = HouseDrawingsController::Instance.get();
    DrawingSlot* slot = house ? house->GetSlotByIndex(currentSlot) : nullptr;
    return slot ? slot->defaultTemplate : TemplateType::Picture;
}

void DrawingsSelectionPopUp::Open(int drawingSlotID, engine::Vec2 position) {
    if (HouseController* house = HouseController::Instance.get(); house && house->isFluffinBeingDragged) return;
    // Busy or already shown: the window closes first and then makes the same call again. By then
    // both flags are false, so the repeated call goes past this test. The first argument is true
    // if the window was caught in motion before being fully open.
    if (isMoving() || isOpen()) {
        engine::Ref<DrawingsSelectionPopUp> self(this);
        CloseTween(isMoving() && !isOpen(), [self, drawingSlotID, position] {
            if (self) self->Open(drawingSlotID, position);
        });
        return;
    }
    platform::Log::Info("clicked on drawing slot " + std::to_string(drawingSlotID) + " ");
    currentSlot = drawingSlotID;
    // An empty story key and no crafted slot are what mark a numbered house slot; the click
    // handlers below choose their path by these two fields.
    currentStoryKey.clear();
    currentCraftedSlot.reset();
    if (TouchControls* touches = TouchControls::Instance.get()) touches->ClearAllTouches(engine::Engine::Current().activeScene());
    engine::Camera* view = engine::Camera::main();
    // This position is a world point, unlike the one in the story variant. With no main camera the
    // window opens at the middle of the view.
    const engine::Vec3 viewport = view ? view->WorldToViewportPoint({position.x, position.y, 0}) : engine::Vec3{0.5f, 0.5f, 0};
    OpenAt(viewport, SlotTemplate());
}

void DrawingsSelectionPopUp::Open(const std::string& storyKey, CraftedItemSlot* slot, engine::Vec2 position) {
    if (HouseController* house = HouseController::Instance.get(); house && house->isFluffinBeingDragged) return;
    if (isMoving() || isOpen()) {
        engine::Ref<DrawingsSelectionPopUp> self(this);
        // The slot may be destroyed while the window closes; the Ref then gives null instead of a
        // dangling pointer.
        engine::Ref<CraftedItemSlot> place(slot);
        CloseTween(isMoving() && !isOpen(), [self, storyKey, place, position] {
            if (self) self->Open(storyKey, place.get(), position);
        });
        return;
    }
    platform::Log::Info("clicked on story drawing story key: " + storyKey);
    currentSlot = -1;
    currentStoryKey = storyKey;
    currentCraftedSlot = slot;
    if (TouchControls* touches = TouchControls::Instance.get()) touches->ClearAllTouches(engine::Engine::Current().activeScene());
    // The price window's places are on the canvas: their point is a screen point already.
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    // Dividing by the screen size gives viewport fractions: x 512 on a screen 2048 wide becomes
    // 0.25. The floor of 1 prevents a division by zero.
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    OpenAt({position.x / w, position.y / h, 0}, SlotTemplate());
}

void DrawingsSelectionPopUp::OpenAt(engine::Vec3 viewport, TemplateType templateType) {
    gameObject()->SetActive(true);
    SoundManager::Play(&openCloseSound);
    // False means there was nothing to list and Init has already asked for a new drawing, so the
    // window is switched off before any flag or tween is set.
    if (!Init(viewport, templateType)) {
        gameObject()->SetActive(false);
        return;
    }
    SetIsMoving(true);
    isClosingInMotion = false;
    closing_ = false;
    if (UIManager* windows = UIManager::Instance.get()) windows->SetActiveDrawingWindow(this, false);
    scaleTween.Cancel();
    engine::Ref<DrawingsSelectionPopUp> self(this);
    // While this runs the window counts as moving but not open, which is how Close recognises one
    // that is still opening. The flags change only when the tween completes.
    scaleTween = engine::Tweens().Scale(transform(), {1, 1, 1},
        {.duration = tweenSpeed, .ease = engine::Ease::OutExpo, .target = this, .onComplete = [self] {
             if (!self) return;
             self->SetIsOpen(true);
             self->SetIsMoving(false);
             if (self->onFinishOpening) self->onFinishOpening();
         }});
}

// Rebuilds the row from the store and returns whether it holds any drawing. The point and the kind
// are remembered, so the list can be built again later for the same place.
bool DrawingsSelectionPopUp::Init(engine::Vec3 viewport, TemplateType templateType) {
    template_ = templateType;
    for (auto& cell : craftedItems)
        if (cell) engine::DestroyImmediate(cell.get());
    craftedItems.clear();
    shownIds.clear();
    popUpWidth = 0;
    scrollWidth = 0;
    currentPosition = viewport;
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    engine::Ref<DrawingsSelectionPopUp> self(this);
    if (store && horizontalLayoutGroup)
        for (const auto& item : store->GetAllCraftedItemsOfType(ItemType::Drawing)) {
            auto drawing = std::dynamic_pointer_cast<CraftedDrawing>(item);
            // Drawings already hanging somewhere, or of another kind than the place takes, are
            // left out.
            if (!drawing || drawing->houseSpot != CraftedDrawing::NOT_HANGING || drawing->drawingTemplate != templateType) continue;
            const int index = static_cast<int>(craftedItems.size());
            engine::Image* cell = Picture("Drawing", horizontalLayoutGroup->transform(), "ui/inventory_cell", CELL_SIZE,
                                          {0, 0}, true);
            GameObject* picture = GameObject::Create("Picture", cell->transform());
            Rect(picture, {170, 170});
            picture->transform()->SetLocalRotation(engine::Quat::Euler(0, 0, 5));
            picture->AddComponent<engine::Image>()->SetSprite(drawing->GetItemSprite());
            // The listener keeps the id and not the drawing, so the cell does not hold on to the
            // stored item.
            const int id = drawing->itemID;
            auto* button = cell->gameObject()->AddComponent<engine::Button>();
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(this, [self, id] {
                if (self) self->OnClickDrawing(id);
            });
            (void)index;
            craftedItems.push_back(cell->gameObject());
            shownIds.push_back(id);
            // Sums the cells alone; Size adds the new-drawing button and the gaps.
            popUpWidth += CELL_SIZE.x;
        }
    if (craftedItems.empty()) {
        OnPressNewDrawingButton(false);
        return false;
    }
    Size(viewport);
    return true;
}

// Needs a fresh Init before it: popUpWidth comes in as the sum of the cell widths and goes out as
// the final width of the bubble, so running it twice in a row would add the button again.
void DrawingsSelectionPopUp::Size(engine::Vec3 viewport) {
    if (!canvasRect)
        if (auto* canvas = GetComponentInParent<engine::Canvas>()) canvasRect = canvas->rectTransform();
    const float newW = newDrawingButton ? newDrawingButton->GetComponent<RectTransform>()->rect().width : 220.0f;
    const float cellW = CELL_SIZE.x;
    const int n = static_cast<int>(craftedItems.size());
    popUpWidth += newW;
    const float sideW = backgroundSide ? backgroundSide->rect().width : 0.0f;
    const float a = popUpWidth + kSpacing * n;
    // Every cell brings one gap. With 2 cells, a 200 button and a side of 20 the width is two
    // cells + 200 + 32 - 20. With 5 cells the upper limit applies instead: three cells + 200 + 80
    // + 10.
    const float width = std::clamp(a - sideW, 200.0f, cellW * 3 + newW + kSpacing * n + 10);
    popUpWidth = width;
    // The new-drawing button first, then the cells, in one row that scrolls past three cells.
    float x = -width / 2 + newW / 2 + 12;
    if (newDrawingButton) {
        newDrawingButton->GetComponent<RectTransform>()->SetAnchoredPosition({x, 0});
        // Steps from the centre of the button to the centre of the first cell: half of each width
        // plus one gap.
        x += newW / 2 + kSpacing + cellW / 2;
    }
    for (auto& cell : craftedItems) {
        if (!cell) continue;
        cell->GetComponent<RectTransform>()->SetAnchoredPosition({x, 0});
        // A cell is shown only if its right edge lies within the bubble, with 1 unit of tolerance
        // for rounding; the others are switched off.
        cell->SetActive(x + cellW / 2 <= width / 2 + 1);
        x += cellW + kSpacing;
    }
    if (background) {
        const engine::Vec2 size = background->rect().size();
        background->SetSizeDelta({width, size.y});
        const engine::Vec3 scale = background->transform()->localScale();
        const engine::Vec2 arrowSize = arrow ? arrow->rect().size() : engine::Vec2{};
        // For a bubble 600 x 290 at scale 1 and an arrow 90 x 60 this gives x 300 - 45 = 255 and y
        // 145 + 60 - 8 = 197.
        background->SetAnchoredPosition({width * scale.x * 0.5f - arrowSize.x * 0.5f, size.y * scale.y * 0.5f + arrowSize.y - 8});
        scrollWidth = width + 2 * sideW;
        const float canvasWidth = canvasRect ? canvasRect->rect().width : 0.0f;
        // Expressed as a share of the canvas width: sides of 20 and an arrow of 90 on a canvas
        // 2048 wide give 85 / 2048, about 0.04. An unknown canvas width gives 0 and avoids the
        // division.
        distLeft = canvasWidth > 0 ? (2 * sideW + arrowSize.x * 0.5f) / canvasWidth : 0.0f;
    }
    if (itemsHolder) itemsHolder->SetSizeDelta({scrollWidth, itemsHolder->rect().height});
    if (horizontalLayoutGroup) horizontalLayoutGroup->SetAnchoredPosition({0, 0});
    UpdatePosition(viewport, kOverlap, false);
}

// Shrinks the window in half the opening time, then runs the optional follow-up. The open flag
// drops at once and closing_ is raised, so touches and further Close calls are ignored until the
// tween ends.
void DrawingsSelectionPopUp::CloseTween(bool inMotion, std::function<void()> then) {
    SetIsMoving(true);
    SetIsOpen(false);
    closing_ = true;
    isClosingInMotion = inMotion;
    if (UIManager* windows = UIManager::Instance.get()) windows->RemoveActiveDrawingWindowWithoutClose();
    scaleTween.Cancel();
    SoundManager::Play(&openCloseSound);
    engine::Ref<DrawingsSelectionPopUp> self(this);
    scaleTween = engine::Tweens().Scale(transform(), {0, 0, 1},
        {.duration = tweenSpeed * 0.5f, .ease = engine::Ease::OutCirc, .target = this,
         .onComplete = [self, then = std::move(then)] {
             if (!self) return;
             self->SetIsOpen(false);
             self->SetIsMoving(false);
             self->closing_ = false;
             self->isClosingInMotion = false;
             // The flags are cleared and the window is switched off before the follow-up runs.
             // That call may open the window again, and in the other order this line would hide it
             // straight away.
             self->gameObject()->SetActive(false);
             if (then) then();
         }});
}

// Acts in two states only: still opening, or open and at rest. A window that is closing or already
// closed is left alone.
void DrawingsSelectionPopUp::Close() {
    if (closing_) return;
    if (isMoving() && !isOpen())
        CloseTween(true, nullptr);
    else if (isOpen() && !isMoving())
        CloseTween(false, nullptr);
}

void DrawingsSelectionPopUp::OnTouchBegan(TouchInput& touch) {
    if (touch.type == TOUCH_TYPE::UI || closing_ || isClosingInMotion) return;
    // The flags differ in just two cases, open at rest or still opening, and in both a touch
    // outside the interface closes the window.
    if (isOpen() != isMoving()) Close();
}

void DrawingsSelectionPopUp::OnPressNewDrawingButton(bool playSound) {
    // Set from the result of LoadMinigame, so a second press cannot start the minigame twice,
    // while a refused start can be tried again.
    if (transitioning) return;
    if (playSound) SoundManager::Play(&newDrawingClickSound);
    MinigameManager* frame = MinigameManager::Instance.get();
    if (!frame) {
        platform::Log::Error("DrawingsSelectionPopUp: no minigame frame to start the colouring");
        return;
    }
    // The minigame is told the place and the kind in one text: house slot 3 gives "3;" followed by
    // the number of the template kind, and a story place puts its key before the semicolon.
    const std::string key = currentCraftedSlot || !currentStoryKey.empty() ? currentStoryKey : std::to_string(currentSlot);
    transitioning = frame->LoadMinigame(Minigame::Drawing, key + ";" + std::to_string(static_cast<int>(SlotTemplate())), false);
}

void DrawingsSelectionPopUp::OnClickDrawing(int itemID) {
    // A story place takes the drawing's id as text and the window closes, even if the slot has
    // since been destroyed. A house slot goes through HouseDrawingsController instead.
    if (currentCraftedSlot || !currentStoryKey.empty()) {
        if (CraftedItemSlot* place = currentCraftedSlot.get())
            place->PopulateSlot(std::to_string(itemID), ItemType::Drawing, template_);
        Close();
        return;
    }
    HouseDrawingsController* house = HouseDrawingsController::Instance.get();
    if (!house) return;
    engine::Ref<DrawingsSelectionPopUp> self(this);
    house->AddDrawingToSlot(currentSlot, itemID, true, false, false, [self](bool added) {
        // If the drawing was not added, the window stays open so that another can be picked; the
        // Ref covers a window destroyed before the answer comes.
        if (!self || !added) return;
        if (HouseDrawingsController* drawings = HouseDrawingsController::Instance.get()) drawings->PlayDrawingHangSound();
        self->Init(self->currentPosition, self->template_);
        self->Close();
    });
}

DrawingsSelectionPopUp* BuildDrawingsSelectionPopUp(engine::Transform* canvas) {
    if (!canvas) return nullptr;
    GameObject* root = GameObject::Create("DrawingsSelectionPopUp", canvas);
    // Kept inactive until its parts, sounds and button are wired, and activated at the end.
    root->SetActive(false);
    Rect(root, {0, 0});
    auto* popUp = root->AddComponent<DrawingsSelectionPopUp>();
    popUp->canvasRect = canvas->gameObject()->GetComponent<RectTransform>();
    popUp->openCloseSound = SoundItem("WindowOpen");
    popUp->newDrawingClickSound = SoundItem("ButtonClick");
    engine::Image* arrow = Picture("Arrow", root->transform(), "ui/price_arrow", {90, 60}, {0, 30});
    popUp->arrow = arrow->rectTransform();
    engine::Image* bubble = Picture("Background", root->transform(), "ui/price_bubble", {900, 290}, {}, true);
    bubble->SetType(engine::Image::Type::Sliced);
    popUp->background = bubble->rectTransform();
    // An empty object, used only for its width, which Size takes as the side margin of the bubble.
    popUp->backgroundSide = Rect(GameObject::Create("Side", bubble->transform()), {20, 290});
    GameObject* holder = GameObject::Create("Items", bubble->transform());
    popUp->itemsHolder = Rect(holder, {900, 260});
    GameObject* row = GameObject::Create("Row", holder->transform());
    popUp->horizontalLayoutGroup = Rect(row, {900, 240});
    // Stands in the same row as the cells but is not in craftedItems, so Init leaves it in place
    // when it clears the list.
    engine::Image* newDrawing = Picture("NewDrawing", row->transform(), "ui/price_drawing", {200, 228}, {}, true);
    engine::Ref<DrawingsSelectionPopUp> ref(popUp);
    auto* button = newDrawing->gameObject()->AddComponent<engine::Button>();
    button->onClick.AddListener(popUp, [ref] {
        if (ref) ref->OnPressNewDrawingButton(true);
    });
    popUp->newDrawingButton = button;
    root->SetActive(true);
    return popUp;
}

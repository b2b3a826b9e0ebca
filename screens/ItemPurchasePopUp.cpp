/*
 * Shows a bubble of minigame buttons beside a tapped target, hides it again, and builds its
 * objects. Open stores the target and converts its world point to a viewport point, OpenAt grows
 * the pop-up to full size, and CloseTween shrinks it and can then run a follow-up such as opening
 * for another target. The flags isOpen, isMoving and closing_ record the phase and decide which
 * calls are obeyed. Touches and currency changes are heard between OnEnable and OnDisable, and
 * both can end in Close. The builder has to fill in the references and panels before it activates
 * the object.
 */
#include "screens/ItemPurchasePopUp.h"

#include <memory>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/common/IMinigameFrame.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UIManager.h"
#include "items/IHouseForItems.h"
#include "items/boxes/EggBox.h"
#include "items/boxes/ItemBox.h"
#include "items/framework/ItemBase.h"
#include "platform/Log.h"
#include "screens/windows/WindowParts.h"

namespace {

IHouseForItems* House() { return engine::Service<IHouseForItems>::Get(); }

// Without a house the currency manager's default key stands in, so OnCurrencyUpdated still has a
// key to compare with.
std::string RewardCurrency() {
    const IHouseForItems* house = House();
    return house ? house->RewardCurrency() : CurrencyManager::DEFAULT_REWARD_CURRENCY;
}

}  // namespace

// Keeps the flag, the lock picture and the button in step. Either object may be absent; the rest
// is still updated.
void MinigamePanelUI::ActivateMinigameLock(bool locked) {
    active = locked;
    if (engine::GameObject* shown = lock.get()) shown->SetActive(locked);
    // A locked minigame must not start from a press on its picture.
    if (engine::GameObject* panel = button.get())
        if (auto* pressable = panel->GetComponent<engine::Button>()) pressable->SetInteractable(!locked);
}

void ItemPurchasePopUp::Awake() {
    // A second pop-up destroys itself before it touches Instance, the service or the base class,
    // so the first one stays the one that boxes reach.
    if (Instance && !IsLive()) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::Service<IBoxPurchasePopUp>::Set(this);
    GenericPurchasePopUp::Awake();
    camera = engine::Camera::main();
}

// Leaves the pop-up at zero scale, the size from which OpenAt grows it. Hiding it runs OnDisable,
// which ends the subscriptions made when the builder activated it.
void ItemPurchasePopUp::Start() {
    transform()->SetLocalScale({0, 0, 1});
    gameObject()->SetActive(false);
}

void ItemPurchasePopUp::OnDestroy() {
    engine::Service<IBoxPurchasePopUp>::Clear(this);
    // A duplicate removed in Awake also comes through here and must not clear the Instance that
    // belongs to the first pop-up.
    if (IsLive()) Instance.reset();
    GenericPurchasePopUp::OnDestroy();
}

// Locks are worked out afresh at each showing, so a minigame unlocked since the last time can be
// pressed. With no frame to ask and the saved switch not at 1, the panels stay locked.
void ItemPurchasePopUp::OnEnable() {
    const bool allUnlocked = SavedData::GetInt(MINIGAMES_UNLOCKED, 0) == 1;
    IMinigameFrame* frame = engine::Service<IMinigameFrame>::Get();
    for (MinigamePanelUI& panel : minigamePanels) {
        const bool unlocked = allUnlocked || (frame && frame->GetMinigameState(panel.minigame) == MinigameState::Unlocked);
        panel.ActivateMinigameLock(!unlocked);
    }
    // The handlers test a reference instead of holding a bare pointer, so a late event finds
    // nothing to call once the pop-up is gone.
    engine::Ref<ItemPurchasePopUp> self(this);
    if (TouchControls* touches = TouchControls::Instance.get())
        touchToken_ = touches->TouchBeganEvent.Add(this, [self](TouchInput& touch) {
            if (self) self->OnTouchBegan(touch);
        });
    currencyToken_ = CurrencyManager::OnCurrencyUpdated.Add(this, [self](std::string key, int amount) {
        if (self) self->OnCurrencyUpdated(key, amount);
    });
}

void ItemPurchasePopUp::OnDisable() {
    if (touchToken_)
        if (TouchControls* touches = TouchControls::Instance.get()) touches->TouchBeganEvent.Remove(touchToken_);
    // Zero means not subscribed; resetting the token keeps a second disable from removing it
    // again.
    touchToken_ = 0;
    if (currencyToken_) CurrencyManager::OnCurrencyUpdated.Remove(currencyToken_);
    currencyToken_ = 0;
}

void ItemPurchasePopUp::Open(engine::Vec2 position, ItemBox* itemBox, EggBox* eggBox, const std::string& stKey,
                             std::function<void(bool)> purchase) {
    // The request is dropped here without calling `purchase`. A reopening after a close passes
    // this test again.
    if (const IHouseForItems* house = House(); house && house->IsFluffinBeingDragged()) return;
    if (isMoving() || isOpen()) {
        // Closes first, then opens for the new target.
        engine::Ref<ItemPurchasePopUp> self(this);
        // The targets may be destroyed while the closing tween runs, so they are held as
        // references and read again when it ends.
        engine::Ref<ItemBox> box(itemBox);
        engine::Ref<EggBox> egg(eggBox);
        auto reopen = [self, position, box, egg, stKey, purchase] {
            if (self) self->Open(position, box.get(), egg.get(), stKey, purchase);
        };
        // A request made during a close lands here too, because isMoving is still true: the
        // shrinking starts again with the newest target as its follow-up.
        CloseTween(isMoving(), std::move(reopen));
        return;
    }
    currentItemBox = itemBox;
    currentEggBox = eggBox;
    currentStoryKey = stKey;
    // Done before OpenAt activates the object, since from then on a touch that begins outside the
    // interface closes the pop-up.
    if (TouchControls* touches = TouchControls::Instance.get())
        touches->ClearAllTouches(engine::Engine::Current().activeScene());
    engine::Camera* view = camera ? camera.get() : engine::Camera::main();
    // With no camera the pop-up is placed for the middle of the view, at 0.5 of its width and
    // height.
    const engine::Vec3 viewport = view ? view->WorldToViewportPoint({position.x, position.y, 0}) : engine::Vec3{0.5f, 0.5f, 0};
    onPurchase = std::move(purchase);
    OpenAt(viewport);
}

void ItemPurchasePopUp::OpenAt(engine::Vec3 viewport) {
    platform::Log::Info("Open purchase");
    // Activation runs OnEnable, which refreshes the locks and subscribes to touches and currency
    // changes.
    gameObject()->SetActive(true);
    SoundManager::Play(&openCloseSound);
    Place(viewport);
    SetIsMoving(true);
    // Clears what the last close or minigame load left behind. If transitioning stayed true,
    // OnClickMinigame and OnTouchBegan would ignore all input.
    isClosingInMotion = false;
    closing_ = false;
    transitioning = false;
    if (UIManager* windows = UIManager::Instance.get()) windows->SetActiveDrawingWindow(this, false);
    // A closing tween left running would pull the scale the other way and hide the object at its
    // end.
    scaleTween.Cancel();
    engine::Ref<ItemPurchasePopUp> self(this);
    scaleTween = engine::Tweens().Scale(transform(), {1, 1, 1},
        {.duration = tweenSpeed, .ease = engine::Ease::OutExpo, .target = this, .onComplete = [self] {
             if (!self) return;
             // Until this point isMoving is true and isOpen is false, the pair that Close reads as
             // still opening.
             self->SetIsOpen(true);
             self->SetIsMoving(false);
             if (self->onFinishOpening) self->onFinishOpening();
         }});
}

// Shrinks the pop-up in half the opening time, hides it and then calls `then`, which may be empty.
// The flags change at the start, so touches and currency changes are already ignored while it is
// still visible.
void ItemPurchasePopUp::CloseTween(bool inMotion, std::function<void()> then) {
    SetIsMoving(true);
    SetIsOpen(false);
    closing_ = true;
    isClosingInMotion = inMotion;
    if (UIManager* windows = UIManager::Instance.get()) windows->RemoveActiveDrawingWindowWithoutClose();
    scaleTween.Cancel();
    SoundManager::Play(&openCloseSound);
    engine::Ref<ItemPurchasePopUp> self(this);
    scaleTween = engine::Tweens().Scale(transform(), {0, 0, 1},
        {.duration = tweenSpeed * 0.5f, .ease = engine::Ease::OutCirc, .target = this,
         .onComplete = [self, then = std::move(then)] {
             if (!self) return;
             // The flags are cleared and the object is hidden before `then` runs. Otherwise an
             // Open called from it would see isMoving and begin another close, or the pop-up it
             // had just shown would be hidden.
             self->SetIsOpen(false);
             self->SetIsMoving(false);
             self->closing_ = false;
             self->isClosingInMotion = false;
             self->gameObject()->SetActive(false);
             if (then) then();
         }});
}

void ItemPurchasePopUp::Close() {
    // The callback hears false before the state is checked, so it is told even when a close is
    // already running and no new tween starts.
    if (onPurchase) onPurchase(false);
    if (closing_) return;
    // Opening cut short passes true, a fully open pop-up passes false, and a hidden one matches
    // neither test and starts no tween.
    if (isMoving() && !isOpen())
        CloseTween(true, nullptr);
    else if (isOpen() && !isMoving())
        CloseTween(false, nullptr);
}

void ItemPurchasePopUp::Place(engine::Vec3 viewport) {
    currentPosition = viewport;
    // A scene loaded by a scene change is built before its canvas wakes and makes its rectangle.
    if (!canvasRect)
        if (auto* canvas = GetComponentInParent<engine::Canvas>()) canvasRect = canvas->rectTransform();
    if (!canvasRect) platform::Log::Error("ItemPurchasePopUp: no canvas rectangle; the pop-up opens in the middle");
    const engine::Vec2 overlap{25, 20};
    if (background) {
        const engine::Vec3 scale = background->transform()->localScale();
        const engine::Vec2 size = background->rect().size();
        const engine::Vec2 arrowSize = arrow ? arrow->rect().size() : engine::Vec2{};
        // Shifts the bubble so that the arrow sits near its left end, overlapping it by 8. With
        // the built sizes (bubble 412 x 412, arrow 90 x 60) at scale 1, x is 206 - 45 = 161 and y
        // is 206 + 60 - 8 = 258.
        background->SetAnchoredPosition({size.x * scale.x / 2 - arrowSize.x / 2, size.y * scale.y / 2 + arrowSize.y - 8});
        const float canvasWidth = canvasRect ? canvasRect->rect().width : 0.0f;
        // Half the arrow's width as a share of the canvas: 45 / 1800 = 0.025 for a canvas 1800
        // wide. An unknown or zero width gives 0 and avoids a division by zero.
        distLeft = distRight = canvasWidth > 0 ? (arrowSize.x / 2) / canvasWidth : 0.0f;
    }
    UpdatePosition(viewport, overlap, true);
    if (gridLayoutGroup) gridLayoutGroup->SetAnchoredPosition({0, 0});
}

void ItemPurchasePopUp::OnTouchBegan(TouchInput& touch) {
    // Touches on the interface are left alone, or pressing a minigame button would close the
    // pop-up under the finger. Nothing closes it while a minigame is loading either.
    if (touch.type == TOUCH_TYPE::UI || closing_ || isClosingInMotion || transitioning) return;
    if (isOpen() || isMoving()) Close();
}

void ItemPurchasePopUp::OnCurrencyUpdated(const std::string& key, int amount) {
    // Other currencies, amounts of 0 or less, and changes that arrive while the pop-up is closing
    // or hidden do nothing.
    if (key != RewardCurrency() || amount <= 0 || closing_ || !(isOpen() || isMoving())) return;
    // The callback and targets are copied before Close, which calls out through onPurchase, so the
    // steps after it do not depend on fields that such a call may change.
    auto purchase = onPurchase;
    engine::Ref<ItemBox> box = currentItemBox;
    engine::Ref<EggBox> egg = currentEggBox;
    const bool forStory = !box && !egg && !currentStoryKey.empty();
    Close();
    // The child's tap is played again on their behalf: it spends the new unit and opens.
    HatchableBox* tapped = box ? static_cast<HatchableBox*>(box.get()) : static_cast<HatchableBox*>(egg.get());
    if (tapped) {
        // The press starts and ends at the same point, so it has no travel and counts as a tap,
        // not a drag.
        tapped->tapTravel.Start(tapped->transform()->position());
        tapped->OnClickEnd(tapped->transform()->position());
    } else if (forStory && purchase) {
        // Close has already reported false to this same callback, so a story caller hears false
        // first and then true.
        purchase(true);
    }
}

void ItemPurchasePopUp::OnClickMinigame(int minigameID) {
    if (transitioning) return;
    SoundManager::Play(&newDrawingClickSound);
    std::string instruction;
    // The key comes from the item box if it holds an item, then from the egg box, then from the
    // story marker.
    if (currentItemBox && currentItemBox->item)
        instruction = currentItemBox->item->itemTag;
    else if (currentEggBox)
        instruction = currentEggBox->GetAnimalKey();
    else
        instruction = currentStoryKey;
    IMinigameFrame* frame = engine::Service<IMinigameFrame>::Get();
    if (!frame) {
        platform::Log::Error("ItemPurchasePopUp: no minigame frame to load a minigame from");
        return;
    }
    // The flag takes the loader's answer: on false the pop-up stays usable and another button can
    // be pressed; on true further presses and closing touches are ignored.
    transitioning = frame->LoadMinigame(static_cast<Minigame>(minigameID), instruction, false);
}

// ---- Building ---------------------------------------------------------------------------------

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using windowparts::Picture;
using windowparts::Rect;

constexpr Vec2 kPanelSize{170, 170};

/// The minigames offered, in the order they are shown.
constexpr Minigame kOffered[] = {Minigame::Jumper, Minigame::Drawing, Minigame::HatDecoration, Minigame::Golf};

}  // namespace

ItemPurchasePopUp* BuildItemPurchasePopUp(engine::Transform* canvas) {
    if (!canvas) return nullptr;
    GameObject* root = GameObject::Create("ItemPurchasePopUp", canvas);
    // Inactive while it is built, so that Awake and OnEnable wait until the references below are
    // set.
    root->SetActive(false);
    Rect(root, {0, 0});
    auto* popUp = root->AddComponent<ItemPurchasePopUp>();
    popUp->canvasRect = canvas->gameObject()->GetComponent<RectTransform>();
    popUp->openCloseSound = SoundItem("WindowOpen");
    popUp->newDrawingClickSound = SoundItem("ButtonClick");

    engine::Image* arrow = Picture("Arrow", root->transform(), "ui/price_arrow", {90, 60}, {0, 30});
    popUp->arrow = arrow->rectTransform();
    // Two tiles and three gaps, one between them and one at each edge: 2 * 170 + 3 * 24 = 412 both
    // ways.
    const float width = 2 * kPanelSize.x + 3 * 24, height = 2 * kPanelSize.y + 3 * 24;
    engine::Image* bubble = Picture("Background", root->transform(), "ui/price_bubble", {width, height}, {}, true);
    bubble->SetType(engine::Image::Type::Sliced);
    popUp->background = bubble->rectTransform();
    popUp->backgroundSide = Rect(GameObject::Create("Side", bubble->transform()), {40, height});
    GameObject* holder = GameObject::Create("Items", bubble->transform());
    popUp->itemsHolder = Rect(holder, {width, height});

    GameObject* grid = GameObject::Create("Grid", holder->transform());
    // Taking off the two edge gaps leaves 412 - 48 = 364, exactly two tiles of 170 and the gap of
    // 24 between them.
    popUp->gridLayoutGroup = Rect(grid, {width - 48, height - 48});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize(kPanelSize);
    layout->SetSpacing({24, 24});
    layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Four minigames in two columns fill the two rows that the height allows for; a fifth would
    // need a third row and a taller bubble.
    layout->SetConstraintCount(2);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);

    engine::Ref<ItemPurchasePopUp> ref(popUp);
    for (const Minigame offered : kOffered) {
        engine::Image* panel = Picture(std::string("Minigame") + MinigameName(offered), grid->transform(),
                                       MinigameTileArt(offered), kPanelSize, {}, true);
        auto* button = panel->gameObject()->AddComponent<engine::Button>();
        const int id = static_cast<int>(offered);
        button->onClick.AddListener(popUp, [ref, id] {
            if (ref) ref->OnClickMinigame(id);
        });
        engine::Image* lock = Picture("Lock", panel->transform(), "items/box_lock", {70, 84}, {50, -45});
        // The panels have to be listed before the object is activated, because OnEnable walks this
        // list to set the locks.
        popUp->minigamePanels.push_back({offered, panel->gameObject(), lock->gameObject()});
    }
    // Made active once so that its creation steps run; its first frame hides it again.
    root->SetActive(true);
    return popUp;
}

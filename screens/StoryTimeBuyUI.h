#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/common/ItemType.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/window/UserInterfaceBase.h"
#include "items/InventoryItemData.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class RectTransform;
class Transform;
struct Sprite;
struct Template;
}  // namespace engine
class CraftedItemSlot;
class MovingUIInventoryItemSlot;
class TouchControls;
class TouchInput;
struct StoryTimeScriptableObject;
template <class T>
class MovingUISlotGeneric;

/// The speech bubble beside a story's marker that shows what the story costs and lets the child
/// pay: up to three slots (one per unit of a currency price, one per crafted-item price) and a
/// play button that fills what it can from the inventory. When every slot is filled the pieces
/// are consumed, the window closes and the caller hears true; any other close returns the coins
/// and the caller hears false. Each Open reports exactly once. One per house scene.
class StoryTimeBuyUI : public UserInterfaceBase {
public:
    enum class ContentDirection { Up = 0, Down = 1, Left = 2, Right = 3 };
    static constexpr int MAX_ITEMS = 3;

    /// Overrides of what the window asks of others. Left empty, the drawing list goes to the story
    /// manager and the info table to SavedInfoManager (a table of the window's own without one);
    /// creations and the drawing picker wait for the minigames, which set them.
    struct Services {
        std::function<void()> ClearDrawingsList;
        std::function<void(int)> AddDrawing;
        std::function<void(const std::string&, const std::string&)> SetInfo;
        std::function<std::string(const std::string&)> GetInfo;
        /// The crafted items the last minigame made under a key.
        std::function<std::vector<int>(const std::string&)> GetMinigameCreations;
        /// Opens the drawing picker for the story key and place, at a screen position.
        std::function<void(const std::string&, CraftedItemSlot*, engine::Vec2)> OpenDrawingPicker;
    };
    static inline Services services;

    static inline engine::Ref<StoryTimeBuyUI> Instance;

    std::shared_ptr<engine::Template> requiredItemTemplate;
    std::shared_ptr<engine::Template> requiredCraftedItemTemplate;
    engine::Color defaultColor{1, 1, 1, 1};
    std::shared_ptr<engine::Sprite> drawingImage;
    std::shared_ptr<engine::Sprite> specialCreateDrawingImage;
    std::shared_ptr<engine::Sprite> specialSelectDrawingImage;
    std::shared_ptr<engine::Sprite> hatImage;
    std::shared_ptr<engine::Sprite> adImage;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<engine::Transform> horizontalLayout;
    engine::Ref<engine::RectTransform> canvasRect;
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::RectTransform> backgroundSide;
    engine::Ref<engine::RectTransform> arrow;
    SoundItem specialButtonClickSound;
    SoundItem playButtonClickSound;
    SoundItem openCloseSound;

    std::function<void(bool)> onPurchase;
    /// The slots made for the story shown, in price order.
    std::vector<engine::Ref<engine::GameObject>> spawnedObjects;
    std::shared_ptr<StoryTimeScriptableObject> loadedStory;
    engine::Vec2 pos, uiOffset, ViewportPosition, proportionalPosition;
    float dist = 0;
    engine::Ref<TouchControls> touchController;
    std::string STKey;
    bool isClosingInMotion = false;
    engine::Ref<engine::Camera> camera;
    std::map<std::string, int> currencies;
    bool Drawing = false;
    bool hat = false;
    ContentDirection direction = ContentDirection::Up;

    /// Opens the window for a story; `onPurchase` hears once whether it was paid.
    void Open(std::shared_ptr<StoryTimeScriptableObject> story, const std::string& stKey,
              std::function<void(bool)> onPurchase);
    /// Refuses: closes, tells the caller false, forgets the chosen drawing, returns the coins.
    void Close() override;
    void CloseWindow();
    /// The inventory row the coins are dragged from: shown only while the window is.
    engine::Ref<engine::GameObject> inventoryRow;
    void TweenOpen(std::shared_ptr<StoryTimeScriptableObject> story, std::function<void()> onFinishOpening);
    void TweenClose(std::function<void()> onFinishClosing);
    void TweenCloseInMotion(std::function<void()> onFinishClosing);
    /// The window base's forms: the story shown, no completion.
    void TweenOpen() override { TweenOpen(loadedStory, {}); }
    void TweenClose() override { TweenClose(std::function<void()>{}); }
    void TweenCloseInMotion() override { TweenCloseInMotion(std::function<void()>{}); }
    /// Every coin in a slot flies home (refunded, the entry usable again); crafted slots are emptied.
    void ReturnCurrency();
    void SetUpStoryBuy(std::shared_ptr<StoryTimeScriptableObject> story);
    /// Places the bubble by the story's marker, choosing the side it fits on.
    void UpdatePosition();
    void CheckForAutoFillItems();
    void AutomaticAddCraftedItem(ItemType itemType, const std::vector<int>& creations);
    void AutomaticAddCurrency(const std::string& currency);
    /// The play button.
    void OnPurchase();
    /// Fills the slots from `index` on; `OnFinish` is called once, when the walk ends.
    void AutomaticAddNeededItems(int index, std::function<void()> OnFinish);
    bool CheckIfAllItemsArePaid() const;
    void EatItems();
    void OnClickCraftedSlot(CraftedItemSlot* slot);
    void OnClickSlot(MovingUIInventoryItemSlot* slot);
    void OnDragCurrencyOnSlot(MovingUISlotGeneric<InventoryItemData>* slot, InventoryItemData data);
    void OnCraftedItemPopulateSlot(CraftedItemSlot* slot, InventoryItemData data);
    void CleanUpObjects(float time);
    /// The drawings chosen for the story shown, as given to the story runner.
    const std::vector<int>& chosenDrawings() const { return chosenDrawings_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnTouchBegan(TouchInput& touch);
    void Paid();
    void ReportPurchase(bool paid);
    void ClearDrawings();
    void AddDrawing(int id);
    void SetInfo(const std::string& key, const std::string& value);
    std::string GetInfo(const std::string& key) const;
    void SetTouches(bool enabled);
    void SetPlayInteractable(bool interactable);
    MovingUIInventoryItemSlot* CurrencySlotAt(int index) const;
    CraftedItemSlot* CraftedSlotAt(int index) const;
    float BubbleWidth() const;

    int touchToken_ = 0;
    std::map<std::string, std::string> localInfo_;
    /// The drawings chosen for the story shown (kept with the story runner through `services`).
    std::vector<int> chosenDrawings_;
    /// The story shown has been paid: nothing may turn touches back on or report again.
    bool paid_ = false;
    /// The caller of an Open that waits for the window to close first.
    std::function<void(bool)> reopenWaiting_;
};

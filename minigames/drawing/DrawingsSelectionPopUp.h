#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "items/TemplateType.h"
#include "screens/GenericPurchasePopUp.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine
class CraftedItemBase;
class CraftedItemSlot;
struct TouchInput;

/// The drawing picker: a bubble beside a house drawing slot or a story's drawing place listing
/// the free drawings of its template, and a new-drawing button that starts the colouring for it.
/// With no drawing to offer it does not show: the colouring starts at once.
class DrawingsSelectionPopUp : public GenericPurchasePopUp {
public:
    static inline engine::Ref<DrawingsSelectionPopUp> Instance;
    static constexpr engine::Vec2 CELL_SIZE{220, 228};

    engine::Ref<engine::Button> newDrawingButton;
    engine::Ref<engine::RectTransform> horizontalLayoutGroup;
    SoundItem newDrawingClickSound, openCloseSound;
    /// The cells shown, with the drawing each stands for.
    std::vector<engine::Ref<engine::GameObject>> craftedItems;
    std::vector<int> shownIds;
    float popUpWidth = 0, scrollWidth = 0;
    bool isClosingInMotion = false;
    int currentSlot = -1;
    engine::Ref<CraftedItemSlot> currentCraftedSlot;
    std::string currentStoryKey;
    engine::Vec3 currentPosition;
    bool transitioning = false;

    /// Slot mode: `position` is the slot's world point.
    void Open(int drawingSlotID, engine::Vec2 position);
    /// Story mode: `position` is the place's screen point.
    void Open(const std::string& storyKey, CraftedItemSlot* slot, engine::Vec2 position);
    void Close() override;
    void OnPressNewDrawingButton(bool playSound);
    void OnClickDrawing(int itemID);
    /// Builds the cells for the template; false (the colouring started) when none fits.
    bool Init(engine::Vec3 viewport, TemplateType templateType);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OpenAt(engine::Vec3 viewport, TemplateType templateType);
    void CloseTween(bool inMotion, std::function<void()> then);
    void Size(engine::Vec3 viewport);
    void OnTouchBegan(TouchInput& touch);
    TemplateType SlotTemplate() const;
    int touchToken_ = 0;
    bool closing_ = false;
    TemplateType template_ = TemplateType::Picture;
};

/// The picker under the main canvas, hidden.
DrawingsSelectionPopUp* BuildDrawingsSelectionPopUp(engine::Transform* canvas);

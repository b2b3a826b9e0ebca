#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IDraggable.h"
#include "foundation/touch/ISceneTouchController.h"

namespace engine {
class GameObject;
class PolygonCollider2D;
class ScrollRect;
}  // namespace engine

namespace HatDecoration {

/// What a press on a sticker button is doing.
enum class DragStates { NONE = 0, DRAGGING_ITEM = 1, DRAGGING_SCROLL = 2 };

/// A sticker button of the strip: pulled out (mostly upward) it makes a sticker under the
/// finger; moved sideways it scrolls the strip; tapped it drops a sticker at the screen's centre.
class StickerUI : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IDragHandler,
                  public engine::IPointerUpHandler {
public:
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> lockGO;
    int index = -1;
    bool isLocked = false;
    engine::Vec2 dragItemThreshold{60, 20};
    engine::Vec3 dragScrollThreshold{30, 20, 70};
    DragStates dragState = DragStates::NONE;
    engine::Vec2 startPosition;
    engine::Vec2 movedPosition;

    void SetIndex(int i) { index = i; }
    int GetIndex() const { return index; }
    bool IsLocked() const { return isLocked; }
    void Lock(bool locked);
    void OnClickSticker(engine::Vec3 position);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void Start() override;
};

/// A sticker placed on the hat: dragged by a finger, thrown away when let go off the hat.
class Sticker : public engine::Behaviour, public IDraggable {
public:
    int touchId = -1;
    engine::Vec3 touchOffset;
    float forceZ = 0;
    engine::Ref<engine::PolygonCollider2D> myCollider;
    SoundItem DecorateRemoveItem{"WindowClose"};
    bool isDragging = false;

    int GetPriority() override { return 50; }
    bool IsInterruptible(bool) override { return !isDragging; }
    engine::Transform* GetTransform() override;
    void OnDragStart(engine::Vec3 touchPos) override;
    void OnDragContinue(engine::Vec3 touchPos, engine::TouchPhase phase) override;
    void OnDragEnd(engine::Vec3 touchPos) override;
    void OnDragCanceled(engine::Vec3) override {}
    /// Whether the sticker's centre lies on the shown hat.
    bool IsOnHat();
    bool IsDragging() const { return isDragging; }
    void ApplyStamp();

private:
    engine::Vec3 FingerWorld(engine::Vec3 touchPos) const;
};

/// The scene's fingers: a touch on the UI belongs to the UI; otherwise one on a sticker drags it.
class StampControls : public ISceneTouchController {
public:
    void TouchBegin(TouchInput& touch) override;
    void TouchContinue(TouchInput& touch, engine::TouchPhase phase) override;
    void TouchEnd(TouchInput& touch) override;
    void TouchCancel(TouchInput&) override {}
    void AssignDragObjectToTouch(TouchInput& touch, engine::Transform* transform) override;
    void ChangeTouchToCameraScroll(TouchInput&) override {}
};

}  // namespace HatDecoration

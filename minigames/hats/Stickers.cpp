/*
 * Turns finger input into stickers on the hat. A strip button decides whether a press is a pull, a
 * scroll or a tap, and on a pull or a tap passes its index to GameController. StampControls
 * decides at touch-down who owns a finger and records that in the TouchInput, so later events go
 * to the recorded sticker. The sticker follows the finger at a fixed offset and, on release,
 * destroys itself unless it is over the hat.
 */
#include "minigames/hats/Stickers.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/touch/TouchInput.h"
#include "foundation/window/CanvasReferences.h"
#include "minigames/hats/HatDecoration.h"
#include "platform/Log.h"

namespace HatDecoration {

using engine::Vec2;
using engine::Vec3;

// ---- sticker buttons ----

void StickerUI::Start() {
    if (!gameObject()->GetComponent<engine::BoxCollider2D>()) gameObject()->AddComponent<engine::BoxCollider2D>();
    if (HatUI* ui = HatUI::Instance.get()) scrollRect = ui->stickerScrollRect;
}

// Changes only the flag and the lock picture; OnClickSticker forwards the presses of a locked
// button too.
void StickerUI::Lock(bool locked) {
    isLocked = locked;
    if (lockGO) lockGO->SetActive(locked);
}

void StickerUI::OnClickSticker(Vec3 position) {
    if (GameController* game = GameController::Instance.get()) game->OnClickSticker(index, position);
}

void StickerUI::OnPointerDown(engine::PointerEventData& eventData) {
    dragState = DragStates::NONE;
    startPosition = eventData.position;
}

void StickerUI::OnDrag(engine::PointerEventData& eventData) {
    if (dragState == DragStates::DRAGGING_SCROLL) {
        if (scrollRect) scrollRect->OnDrag(eventData);
        return;
    }
    // A pull has already asked for its sticker, so the rest of this press must not ask for
    // another.
    if (dragState != DragStates::NONE) return;
    const float c = std::abs(startPosition.x - eventData.position.x);
    const float d = std::abs(startPosition.y - eventData.position.y);
    movedPosition = {c, d};
    // Distances count in both directions. Moving 10 across and 25 up is a pull, 35 across and 10
    // up is a scroll, and 65 across and 30 up stays undecided until 70 across makes it a scroll.
    if (c <= std::abs(dragItemThreshold.x) && d >= std::abs(dragItemThreshold.y)) {
        dragState = DragStates::DRAGGING_ITEM;
        OnClickSticker({eventData.position.x, eventData.position.y, 0});
    } else if ((c >= std::abs(dragScrollThreshold.x) && d <= std::abs(dragScrollThreshold.y)) ||
               c >= std::abs(dragScrollThreshold.z)) {
        // The scroll rect has to hear of the beginning before its first drag event.
        if (scrollRect) scrollRect->OnBeginDrag(eventData);
        dragState = DragStates::DRAGGING_SCROLL;
        if (scrollRect) scrollRect->OnDrag(eventData);
    }
}

void StickerUI::OnPointerUp(engine::PointerEventData& eventData) {
    if (dragState == DragStates::DRAGGING_SCROLL) {
        if (scrollRect) scrollRect->OnEndDrag(eventData);
    } else if (dragState == DragStates::NONE) {
        // Still undecided at release means a tap. The centre is floored to a whole pixel, so a
        // width of 1125 gives 562.
        OnClickSticker({std::floor(engine::Screen::width() / 2.0f), std::floor(engine::Screen::height() / 2.0f), -6});
    }
}

// ---- placed stickers ----

engine::Transform* Sticker::GetTransform() { return transform(); }

Vec3 Sticker::FingerWorld(Vec3 touchPos) const {
    GameController* game = GameController::Instance.get();
    engine::Camera* camera = game && game->gameCam ? game->gameCam.get() : engine::Camera::main();
    if (!camera) return touchPos;
    return camera->ScreenToWorldPoint({touchPos.x, touchPos.y, 0});
}

void Sticker::OnDragStart(Vec3 touchPos) {
    if (isDragging) return;
    isDragging = true;
    const Vec3 finger = FingerWorld(touchPos);
    const Vec3 at = transform()->position();
    // Keeps the grip: a sticker at (2, 3) held at (1.5, 2.5) gets the offset (0.5, 0.5), so a
    // finger at (4, 4) puts it at (4.5, 4.5).
    touchOffset = {at.x - finger.x, at.y - finger.y, 0};
    if (GameController* game = GameController::Instance.get()) game->SortStamps(this);
}

void Sticker::OnDragContinue(Vec3 touchPos, engine::TouchPhase) {
    const Vec3 finger = FingerWorld(touchPos);
    transform()->SetPosition({finger.x + touchOffset.x, finger.y + touchOffset.y, forceZ});
}

void Sticker::OnDragEnd(Vec3) {
    isDragging = false;
    if (IsOnHat()) return;
    if (GameController* game = GameController::Instance.get()) {
        auto& list = game->activeStickers;
        // Taken off the controller's list before the object is destroyed, so the list keeps no
        // entry for a dead sticker.
        list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& s) { return s.get() == this; }), list.end());
    }
    SoundManager::Play(&DecorateRemoveItem);
    engine::Destroy(gameObject());
}

bool Sticker::IsOnHat() {
    // The sticker's own collider is off during the cast so that it cannot count as the hat. It has
    // to come back on afterwards, since TouchBegin finds stickers by their colliders.
    if (myCollider) myCollider->SetEnabled(false);
    const Vec3 at = transform()->position();
    // A zero direction makes the ray a test of the single point at the sticker's centre.
    engine::RaycastHit2D hit = engine::Physics2D::Raycast({at.x, at.y}, {0, 0}, 20, engine::Layers::GetMask({"Hat"}));
    if (myCollider) myCollider->SetEnabled(true);
    return static_cast<bool>(hit);
}

void Sticker::ApplyStamp() { engine::Destroy(gameObject()); }

// ---- the scene's fingers ----

void StampControls::TouchBegin(TouchInput& touch) {
    engine::EventSystem* events = nullptr;
    if (CanvasReferences* canvas = CanvasReferences::Instance.get()) events = canvas->eventSystem.get();
    if (!events) events = engine::EventSystem::current();
    if (events && !events->RaycastAll(touch.touch.position).empty()) {
        platform::Log::Info("TouchControls - You hit the UI");
        // Marked as UI, the touch is passed over by TouchContinue and TouchEnd unless
        // AssignDragObjectToTouch turns it into a drag.
        touch.type = TOUCH_TYPE::UI;
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const Vec3 world = camera->ScreenToWorldPoint({touch.touch.position.x, touch.touch.position.y, 0});
    for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll({world.x, world.y})) {
        auto* sticker = hit->gameObject()->GetComponent<Sticker>();
        // Colliders without a sticker and stickers already being dragged are skipped; the first
        // free sticker takes the touch.
        if (!sticker || !sticker->IsInterruptible(true)) continue;
        touch.type = TOUCH_TYPE::OBJECT_DRAG;
        touch.dragObject = sticker;
        sticker->OnDragStart({touch.touch.position.x, touch.touch.position.y, 0});
        return;
    }
}

void StampControls::TouchContinue(TouchInput& touch, engine::TouchPhase phase) {
    if (touch.type == TOUCH_TYPE::OBJECT_DRAG && touch.dragObject)
        touch.dragObject->OnDragContinue({touch.touch.position.x, touch.touch.position.y, 0}, phase);
}

void StampControls::TouchEnd(TouchInput& touch) {
    if (touch.type == TOUCH_TYPE::OBJECT_DRAG && touch.dragObject)
        touch.dragObject->OnDragEnd({touch.touch.position.x, touch.touch.position.y, 0});
}

// Hands a running touch to a sticker without a new touch-down, by changing the hub's record for
// the same finger. An unknown finger, or an object with no Sticker, leaves the touch as it was.
void StampControls::AssignDragObjectToTouch(TouchInput& touch, engine::Transform* transform) {
    TouchControls* hub = TouchControls::Instance.get();
    if (!hub || !transform) return;
    for (const auto& [fingerId, record] : hub->activeTouches()) {
        if (fingerId != touch.touch.fingerId) continue;
        auto* draggable = transform->gameObject()->GetComponent<Sticker>();
        if (!draggable) return;
        record->type = TOUCH_TYPE::OBJECT_DRAG;
        record->dragObject = draggable;
        // The finger's own point, so the new sticker keeps its grip under the finger.
        draggable->OnDragStart({record->touch.position.x, record->touch.position.y, 0});
        return;
    }
}

}  // namespace HatDecoration

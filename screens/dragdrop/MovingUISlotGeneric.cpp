/*
 * Holds one piece for a drag-and-drop window and passes pointer events on it back to that window.
 * A piece arrives through the window's PopulateSlot, which ends in OnPopulateSlot here, and leaves
 * through ClearSlot, EatItem or a new drag. movingUIWindowGeneric is the owner of the settled
 * piece, while populatingUIWindowGeneric is the window that an automatic fill has chosen. The
 * flags isBeingPopulated and isBeingEaten keep a half-finished arrival or removal from being
 * treated as a settled piece.
 */
#include "screens/dragdrop/MovingUISlotGeneric.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "platform/Log.h"
#include "items/InventoryItemData.h"
#include "screens/dragdrop/MovingUIWindowGeneric.h"

namespace {

// Gives the id of the touch nearest to the position, or the event's own pointer id when there is
// no touch control or it answers -1. Press, drag and release use the same rule, so their ids can
// be compared.
int ClosestFingerTo(engine::Vec2 position, int fallback) {
    TouchControls* touches = TouchControls::Instance.get();
    const int finger = touches ? touches->GetClosestFingerId(position) : -1;
    return finger == -1 ? fallback : finger;
}

}  // namespace

template <class T>
void MovingUISlotGeneric<T>::Awake() {
    // Taken here too (not only on the first frame) so a slot made and filled in one frame works.
    engine::GameObject* own = this->gameObject();
    rectTransform = engine::RectTransform::Ensure(own);
    slotImage = own->GetComponent<engine::Image>();
}

template <class T>
void MovingUISlotGeneric<T>::Start() {
    engine::GameObject* own = this->gameObject();
    rectTransform = engine::RectTransform::Ensure(own);
    slotImage = own->GetComponent<engine::Image>();
}

template <class T>
void MovingUISlotGeneric<T>::ClearSlot(bool returnedItemMovable) {
    // While the piece shrinks away, the completion in EatItem empties the slot, so a clear in that
    // time does nothing.
    if (isBeingEaten) return;
    // Sends back a settled piece. A window with returnToOrigin is left out because its piece
    // already flew home when the slot was filled. ReturnWindow calls back the window's other
    // placed pieces too, not just this one.
    if (Window* window = movingUIWindowGeneric.get())
        if (!window->returnToOrigin && !isBeingPopulated && isPopulated && populatedItem)
            window->ReturnWindow(returnedItemMovable);
    if (Window* flying = populatingUIWindowGeneric.get()) flying->StopPopulating();
    populatingUIWindowGeneric.reset();
    movingUIWindowGeneric.reset();
    isPopulated = false;
    isLocked = false;
}

template <class T>
void MovingUISlotGeneric<T>::ForgetPiece() {
    movingUIWindowGeneric.reset();
    populatedItem.reset();
    isPopulated = false;
    isLocked = false;
}

template <class T>
void MovingUISlotGeneric<T>::EatItem(std::function<void()> onComplete) {
    if (!movingUIWindowGeneric || !populatedItem) {
        // Nothing to eat: say so at once, so no caller waits for ever.
        if (onComplete) onComplete();
        return;
    }
    // Set before the tween starts, so ClearSlot cannot send the piece home while it is shrinking.
    isBeingEaten = true;
    engine::Ref<MovingUISlotGeneric> self(this);
    engine::Ref<engine::Transform> piece = populatedItem;
    engine::Tweens().Scale(piece.get(), {0, 0, 0},
        {.duration = 0.1f, .ease = engine::Ease::InSine, .onComplete = [self, piece, onComplete] {
             if (self) {
                 // The window drops the piece from its list of placed pieces as well as destroying
                 // it; with the window gone, the piece is destroyed directly.
                 if (Window* window = self->movingUIWindowGeneric.get())
                     window->DeleteClone(piece ? piece->gameObject() : nullptr);
                 else if (piece)
                     engine::Destroy(piece->gameObject());
                 self->movingUIWindowGeneric.reset();
                 self->populatingUIWindowGeneric.reset();
                 self->populatedItem.reset();
                 self->isPopulated = false;
                 self->isBeingEaten = false;
                 self->isLocked = false;
             }
             // Called even if the slot has gone, and after the fields are cleared, so the caller
             // finds an empty slot that can be filled again.
             if (onComplete) onComplete();
         }});
}

template <class T>
bool MovingUISlotGeneric<T>::AutoPopulateSlot(std::function<void(bool)> OnComplete) {
    // True means that a matching window was found, not that its piece will settle. If that window
    // is being dragged, for instance, PopulateSlot reports Stopped, so OnComplete gets false
    // before this method returns true.
    isBeingPopulated = true;
    for (Window* window : engine::FindObjectsOfType<Window>()) {
        if (!WindowMatches(window->GetData(), data)) continue;
        populatingUIWindowGeneric = window;
        // No press came before this flight to record a start, and the window uses this position
        // when a copy has to fly back.
        window->startingDragPos = window->transform()->position();
        engine::Ref<MovingUISlotGeneric> self(this);
        window->PopulateSlot(this, 0.3f, true, [self, OnComplete](typename Window::OnPopulateState state) {
            if (self) self->isBeingPopulated = false;
            if (OnComplete) OnComplete(state == Window::OnPopulateState::Populated);
        });
        return true;
    }
    isBeingPopulated = false;
    if (OnComplete) OnComplete(false);
    return false;
}

template <class T>
void MovingUISlotGeneric<T>::OnPopulateSlot(Window* window, const std::optional<T>& arriving, engine::Transform* uiObject) {
    movingUIWindowGeneric = window;
    populatingUIWindowGeneric.reset();
    populatedItem = uiObject;
    isPopulated = true;
    if (uiObject)
        for (engine::Graphic* graphic : uiObject->gameObject()->template GetComponentsInChildren<engine::Graphic>(true))
            graphic->SetRaycastTarget(false);
    SoundManager::Play(&OnSlotPopulatedSound);
    // Raised last, so listeners find the window, the piece and isPopulated already set. A window
    // without a value hands them a default T.
    onPopulateSlotEvent.Invoke(this, arriving ? *arriving : T{});
}

template <class T>
void MovingUISlotGeneric<T>::Highlight(engine::Color color) {
    if (!slotImage) return;
    // A copy for this slot alone, so its colour and size do not show on other slots that share the
    // template.
    auto outline = outlineMaterial ? std::make_shared<engine::Material>(*outlineMaterial)
                                   : std::make_shared<engine::Material>("Outline");
    outline->SetColor("_OutlineColor", color);
    outline->SetFloat("_OutlineSize", 0.08f);
    slotImage->SetMaterial(outline);
}

template <class T>
void MovingUISlotGeneric<T>::AnimateHighlight() {
    if (!slotImage || !slotImage->material()) return;
    highlightTween_.Cancel();
    // The tween is tied to the material in place now and does not keep it alive. Highlight
    // installs a new one, so call this again after each Highlight to get the swing back.
    std::weak_ptr<engine::Material> outline = slotImage->material();
    highlightTween_ = engine::Tweens().Value(0.01f, 0.08f, [outline](float size) {
        if (auto material = outline.lock()) material->SetFloat("_OutlineSize", size);
    }, {.duration = 1.0f, .ease = engine::Ease::InOutSine, .loops = engine::TweenDef::kInfiniteLoops, .pingPong = true,
        .target = this});
}

template <class T>
void MovingUISlotGeneric<T>::DisableHighlight() {
    highlightTween_.Cancel();
    if (slotImage) slotImage->SetMaterial(nullptr);
}

template <class T>
void MovingUISlotGeneric<T>::OnPointerDown(engine::PointerEventData& eventData) {
    // OnDrag and OnPointerUp test the window alone, because OnDuplicateDown clears populatedItem
    // once the piece is lifted.
    if (!movingUIWindowGeneric || !populatedItem) return;
    fingerId = ClosestFingerTo(eventData.position, eventData.pointerId);
    movingUIWindowGeneric->OnDuplicateDown(eventData, this);
}

template <class T>
void MovingUISlotGeneric<T>::OnDrag(engine::PointerEventData& eventData) {
    if (!movingUIWindowGeneric) return;
    if (ClosestFingerTo(eventData.position, eventData.pointerId) != fingerId) {
        platform::Log::Info("atmetam drag with " + std::to_string(fingerId) + " finger");
        return;
    }
    movingUIWindowGeneric->OnDuplicateDrag(eventData);
}

template <class T>
void MovingUISlotGeneric<T>::OnPointerUp(engine::PointerEventData& eventData) {
    if (!movingUIWindowGeneric) return;
    if (ClosestFingerTo(eventData.position, eventData.pointerId) != fingerId) return;
    movingUIWindowGeneric->OnDuplicateUp(eventData);
}

// The method bodies are in this source, so each further value type needs its own instantiation
// here or its users will not link.
template class MovingUISlotGeneric<InventoryItemData>;

/*
 * Drags a window, or a picture copy of it when duplicateDragging is set, into a free slot, and
 * flies it home when no slot takes it. A press chooses what moves and stores it in
 * dragRectTransform, drags move it, and the release leads to PopulateSlot or ReturnToOrigin.
 * PopulateSlot checks the slot and lets FlyInto carry the piece there with touches switched off.
 * moveDescr and flightSlot_ describe that flight so that it can be cancelled, and forgottenClones
 * lists the placed pieces for ReturnWindow and the delete methods.
 */
#include "screens/dragdrop/MovingUIWindowGeneric.h"

#include <algorithm>
#include <string>

#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/common/RectTransformExtensions.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "platform/Log.h"
#include "items/InventoryItemData.h"
#include "screens/dragdrop/MovingUISlotGeneric.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

/// A picture copy of `source` and its children: rectangles, images and labels, no behaviour.
GameObject* CopyPicture(const GameObject& source, engine::Transform* parent, bool top = true) {
    // Taken first: the copy may be made under the source itself.
    const std::vector<engine::Transform*> children = source.transform()->children();
    GameObject* copy = GameObject::Create(top ? source.name() + "(Clone)" : source.name(), parent);
    if (auto* from = source.GetComponent<RectTransform>()) {
        RectTransform* to = RectTransform::Ensure(copy);
        to->SetAnchors(from->anchorMin(), from->anchorMax());
        to->SetPivot(from->pivot());
        to->SetSizeDelta(from->sizeDelta());
        to->SetAnchoredPosition(from->anchoredPosition());
    }
    copy->transform()->SetLocalScale(source.transform()->localScale());
    copy->transform()->SetLocalRotation(source.transform()->localRotation());
    if (auto* image = source.GetComponent<engine::Image>()) {
        auto* picture = copy->AddComponent<engine::Image>();
        picture->SetSprite(image->sprite());
        picture->SetColor(image->color());
        picture->SetMaterial(image->material());
        picture->SetType(image->type());
        picture->SetEnabled(image->enabled());
        // The copy travels under the finger, so it must not catch the pointer in place of what
        // lies beneath it.
        picture->SetRaycastTarget(false);
    }
    if (auto* text = source.GetComponent<engine::Text>()) {
        auto* label = copy->AddComponent<engine::Text>();
        label->SetText(text->text());
        label->SetFontSize(text->fontSize());
        label->SetColor(text->color());
        label->SetAlignment(text->alignment());
        label->SetEnabled(text->enabled());
        label->SetRaycastTarget(false);
    }
    // Walks the list taken before the copy existed; otherwise a copy made under its own source
    // would turn up among the children and be copied again. Children keep their active state,
    // while the top copy is left as created.
    for (engine::Transform* child : children) {
        GameObject* copied = CopyPicture(*child->gameObject(), copy->transform(), false);
        copied->SetActive(child->gameObject()->activeSelf());
    }
    return copy;
}

}  // namespace

template <class T>
void MovingUIWindowGeneric<T>::Awake() {
    // Turns a fraction of the screen height into pixels: 0.05 on a screen 1080 high becomes 54.
    // The field is overwritten, so this may run just once per window.
    fingerOffset *= static_cast<float>(engine::Screen::height());
    if (!dragRectTransform) dragRectTransform = RectTransform::Ensure(gameObject());
    if (!canvas)
        if (engine::Transform* up = transform()->parent())
            canvas = up->gameObject()->GetComponentInParent<engine::Canvas>();
    forgottenClones.clear();
    UISlots.clear();
    // A drop looks through this list, so a slot created later is no drop target unless it is added
    // to UISlots.
    for (Slot* slot : engine::FindObjectsOfType<Slot>()) UISlots.emplace_back(slot);
}

template <class T>
engine::Vec3 MovingUIWindowGeneric<T>::CanvasPoint(engine::Vec2 screenPosition) const {
    // Root canvases are screen-space: their world units are screen pixels.
    return {screenPosition.x, screenPosition.y, 0};
}

// Compares like with like: the id of the nearest finger, or the event's pointer id if none is
// found. fingerId is set through this at the press, and later events are tested against it.
template <class T>
int MovingUIWindowGeneric<T>::ClosestFinger(engine::Vec2 screenPosition, int fallback) {
    TouchControls* touches = TouchControls::Instance.get();
    const int finger = touches ? touches->GetClosestFingerId(screenPosition) : -1;
    return finger == -1 ? fallback : finger;
}

template <class T>
void MovingUIWindowGeneric<T>::SetTouches(bool enabled) {
    if (TouchControls* touches = TouchControls::Instance.get()) touches->EnableTouches(enabled);
}

// Makes the copy and points both clone and dragRectTransform at it, so the drag and flight code
// moves the copy while the window stays in place. originalParent is recorded as the place to fly
// back to.
template <class T>
void MovingUIWindowGeneric<T>::CreateCloneItem() {
    GameObject* copy = CopyPicture(*gameObject(), transform());
    copy->transform()->SetPosition(transform()->position());
    clone = copy;
    dragRectTransform = copy->GetComponent<RectTransform>();
    originalParent = transform()->parent();
    // The copy is made under the window and then moved out, keeping its world position, so it
    // starts exactly over the original.
    if (parentRectTransform) copy->transform()->SetParent(parentRectTransform->transform(), true);
    // Removes an outline or tint from the top image; images further down keep theirs.
    if (auto* image = copy->GetComponent<engine::Image>()) {
        image->SetMaterial(nullptr);
        image->SetColor(engine::Color::white());
    }
    OnCloneMade(copy);
}

template <class T>
void MovingUIWindowGeneric<T>::OnPointerDown(engine::PointerEventData& eventData) {
    if (!PressAllowed()) return;
    pointerPosition = CanvasPoint(eventData.position);
    fingerId = ClosestFinger(eventData.position, eventData.pointerId);
    isDragging = true;
    reachedDestination = false;
    originalParent = transform()->parent();
    if (duplicateDragging) {
        CreateCloneItem();
        startingDragPos = clone->transform()->position();
    } else {
        // Read before the window changes parent and jumps to the finger, as it would otherwise
        // record the press point.
        startingDragPos = transform()->position();
        dragRectTransform = RectTransform::Ensure(gameObject());
        if (parentRectTransform) transform()->SetParent(parentRectTransform->transform(), true);
    }
    // The piece jumps to the press point itself; fingerOffset is added from the first drag on.
    if (dragRectTransform) dragRectTransform->transform()->SetPosition(pointerPosition);
}

template <class T>
void MovingUIWindowGeneric<T>::OnDrag(engine::PointerEventData& eventData) {
    if (!isDragging) return;
    pointerPosition = CanvasPoint(eventData.position);
    if (isMovable) {
        // Events nearest to another finger are ignored, so a second touch cannot pull the piece
        // away. With an offset of 54, a finger at height 300 holds the piece at 354.
        if (ClosestFinger(eventData.position, eventData.pointerId) == fingerId) {
            if (dragRectTransform)
                dragRectTransform->transform()->SetPosition({pointerPosition.x, pointerPosition.y + fingerOffset, -1});
            justLiftedFinger = false;
        } else {
            platform::Log::Info("atmetam drag with " + std::to_string(fingerId) + " finger");
        }
    } else if (duplicateDragging && clone) {
        EndDrag();
    }
}

template <class T>
void MovingUIWindowGeneric<T>::OnPointerUp(engine::PointerEventData& eventData) {
    if (!isDragging) return;
    pointerPosition = CanvasPoint(eventData.position);
    // Another finger was lifted; the drag goes on until the one that started it is released.
    if (ClosestFinger(eventData.position, eventData.pointerId) != fingerId) return;
    if (!isMovable && duplicateDragging && clone) {
        EndDrag();
        return;
    }
    Slot* destination = nullptr;
    if (dragRectTransform) {
        for (const engine::Ref<Slot>& slot : UISlots) {
            // The first overlapping slot in list order wins, not the nearest. Filled slots are
            // passed over, but a locked or unsuitable one can still be chosen, and PopulateSlot
            // then sends the piece back.
            if (!slot || !slot->GetRectTransform() || slot->IsPopulated()) continue;
            if (RectTransformExtensions::Overlaps(*slot->GetRectTransform(), *dragRectTransform)) {
                destination = slot.get();
                break;
            }
        }
    }
    if (destination) {
        // Must be cleared before the call below, because PopulateSlot reports Stopped and moves
        // nothing while isDragging is set.
        isDragging = false;
        reachedDestination = true;
        PopulateSlot(destination, 0.05f, false, {});
        return;
    }
    justLiftedFinger = true;
    engine::Ref<MovingUIWindowGeneric> self(this);
    engine::Ref<RectTransform> rect = dragRectTransform;
    // isDragging stays set until the piece is home, so PopulateSlot refuses to start a flight with
    // it on the way.
    ReturnToOrigin(dragRectTransform.get(), [self, rect] {
        if (!self) return;
        self->isDragging = false;
        if (rect) rect->transform()->SetAsLastSibling();
        if (self->destroyAfterReturn) engine::Destroy(self->gameObject());
    });
}

// Picks a settled piece up out of its slot. It sets the same fields as a press on the window,
// which is why the drag and release can simply go on to OnDrag and OnPointerUp.
template <class T>
void MovingUIWindowGeneric<T>::OnDuplicateDown(engine::PointerEventData& eventData, Slot* slot) {
    if (!PressAllowed() || !slot || !slot->GetPopulatedItem()) return;
    pointerPosition = CanvasPoint(eventData.position);
    fingerId = ClosestFinger(eventData.position, eventData.pointerId);
    isDragging = true;
    reachedDestination = false;
    originalParent = transform()->parent();
    GameObject* piece = slot->GetPopulatedItem()->gameObject();
    dragRectTransform = RectTransform::Ensure(piece);
    clone = piece;
    // The window's position, not the slot's: a piece dropped outside a slot goes back to the
    // window it came from.
    startingDragPos = transform()->position();
    if (parentRectTransform) piece->transform()->SetParent(parentRectTransform->transform(), true);
    piece->transform()->SetPosition(pointerPosition);
    // The slot lets go of the piece, so a further press on it, or EatItem, finds nothing to act on
    // while the piece is in hand.
    slot->SetPopulatedItem(nullptr);
}

template <class T>
void MovingUIWindowGeneric<T>::OnDuplicateDrag(engine::PointerEventData& eventData) { OnDrag(eventData); }

template <class T>
void MovingUIWindowGeneric<T>::OnDuplicateUp(engine::PointerEventData& eventData) { OnPointerUp(eventData); }

// Reports Stopped when nothing may move, NotPopulated when the piece is refused or its flight
// fails, and Populated on success. A refused piece flies home first, and its report waits for the
// landing.
template <class T>
void MovingUIWindowGeneric<T>::PopulateSlot(Slot* slot, float speed, bool automaticPopulate,
                                            std::function<void(OnPopulateState)> OnComplete) {
    auto report = [OnComplete](OnPopulateState state) {
        if (OnComplete) OnComplete(state);
    };
    if (!isMovable || isDragging || !slot) {
        report(OnPopulateState::Stopped);
        return;
    }
    if (!SlotAccepts(slot->GetData(), data) || slot->IsPopulated() || slot->IsLocked()) {
        ReturnToOrigin(dragRectTransform.get(), [report] { report(OnPopulateState::NotPopulated); });
        return;
    }
    // In this mode the piece does not stay: the slot is marked as filled straight away while the
    // piece flies home, and Populated is reported when it lands.
    if (returnToOrigin) {
        engine::Ref<RectTransform> rect = dragRectTransform;
        ReturnToOrigin(rect.get(), [report] { report(OnPopulateState::Populated); });
        slot->OnPopulateSlot(this, data, rect ? rect->transform() : nullptr);
        if (rect) rect->transform()->SetAsLastSibling();
        dragRectTransform.reset();
        return;
    }
    if (duplicateDragging) {
        // A drag has already made its copy, which is used again here. An automatic fill makes a
        // fresh one, since an existing copy belongs to something else.
        if (!clone || automaticPopulate) CreateCloneItem();
        // Listed before it lands, so that the delete methods reach a copy in flight too.
        // StopPopulating takes it out again.
        forgottenClones.push_back(clone);
        SetTouches(false);
        engine::Ref<MovingUIWindowGeneric> self(this);
        FlyInto(slot, dragRectTransform.get(), speed, [self, report](bool settled) {
            if (self) {
                // Once the flight is over, the copy is no longer the dragged piece; it remains
                // known through the slot and forgottenClones.
                self->dragRectTransform.reset();
                self->clone.reset();
            }
            report(settled ? OnPopulateState::Populated : OnPopulateState::NotPopulated);
        });
        return;
    }
    SetTouches(false);
    dragRectTransform = RectTransform::Ensure(gameObject());
    engine::Ref<MovingUIWindowGeneric> self(this);
    FlyInto(slot, dragRectTransform.get(), speed, [self, report](bool settled) {
        if (self) {
            if (settled) {
                // Here the window itself sits in the slot, so it is locked against further moves
                // until ReturnWindow sets isMovable again. It is listed like a copy so that
                // ReturnWindow finds it, which also means that DeleteClones destroys the window's
                // own object.
                self->isMovable = false;
                self->forgottenClones.emplace_back(self->gameObject());
            }
            self->dragRectTransform.reset();
        }
        report(settled ? OnPopulateState::Populated : OnPopulateState::NotPopulated);
    });
}

// Flies the piece to the slot and calls done with whether it settled. done is called unchecked, so
// it must hold a function, and the caller has switched touches off beforehand.
template <class T>
void MovingUIWindowGeneric<T>::FlyInto(Slot* slot, RectTransform* rect, float speed, std::function<void(bool)> done) {
    if (!rect) {
        // Without a piece there is no tween whose end could give touches back, so they are given
        // back here.
        SetTouches(true);
        done(false);
        return;
    }
    slot->isBeingPopulated = true;
    flightSlot_ = slot;
    engine::Ref<MovingUIWindowGeneric> self(this);
    engine::Ref<Slot> target(slot);
    engine::Ref<RectTransform> moving(rect);
    // The flight aims at where the slot is now. If the slot moves in the meantime, the landing
    // below puts the piece on its latest position.
    engine::Vec3 destination = slot->transform()->position();
    destination.z = 0;
    // No tween target: the flight must end (and give touches back) even if the piece goes.
    moveDescr = engine::Tweens().Move(rect->transform(), destination,
        {.duration = speed, .ease = engine::Ease::InOutSine, .onComplete = [self, target, moving, done] {
             SetTouches(true);
             if (self) self->flightSlot_.reset();
             if (!moving) {
                 if (target) target->isBeingPopulated = false;
                 done(false);
                 return;
             }
             // The slot or the window went away during the flight. If the window is left, it takes
             // the piece home.
             if (!target || !self) {
                 if (self) self->ReturnToOrigin(moving.get());
                 done(false);
                 return;
             }
             // The piece becomes a child of the slot before the slot is told, so listeners see it
             // in place. ReturnWindow later finds the slot through this parent.
             moving->transform()->SetParent(target->transform(), true);
             moving->transform()->SetPosition(target->transform()->position());
             target->OnPopulateSlot(self.get(), self->data, moving->transform());
             // Lowered after the populate event, so listeners still see isBeingPopulated set while
             // it is raised.
             target->isBeingPopulated = false;
             moving->transform()->SetAsLastSibling();
             self->clone.reset();
             done(true);
         }});
}

// Ends the flight and does the tidying its landing would have done: touches on, slot no longer
// waiting. The piece stays where it was in the air, so the caller has to send it home.
template <class T>
void MovingUIWindowGeneric<T>::CancelFlight() {
    moveDescr.Cancel();
    moveDescr = {};
    SetTouches(true);
    if (flightSlot_) flightSlot_->isBeingPopulated = false;
    flightSlot_.reset();
}

// Flies a piece to its home in 0.3 seconds. A copy is then destroyed; the window itself shrinks
// for 0.1 seconds, is put back under its parent and regains its old scale. After that onReturn
// runs, followed by the window's OnReturn.
template <class T>
void MovingUIWindowGeneric<T>::ReturnToOrigin(RectTransform* returningRect, std::function<void()> onReturn) {
    if (!returningRect) {
        // With nothing to move, the caller is still told at once so that it does not wait, but
        // OnReturn is not raised.
        if (onReturn) onReturn();
        return;
    }
    if (parentRectTransform) returningRect->transform()->SetParent(parentRectTransform->transform(), true);
    SoundManager::Play(&currencyFlyBackSound);
    engine::Ref<MovingUIWindowGeneric> self(this);
    engine::Ref<RectTransform> rect(returningRect);
    engine::Ref<engine::Transform> home = originalParent ? originalParent : engine::Ref<engine::Transform>(transform()->parent());
    // Copied now, because a new press could overwrite startingDragPos, or the window could go,
    // before the piece lands.
    const bool duplicate = duplicateDragging;
    const engine::Vec3 start = startingDragPos;
    const engine::Vec3 scale = returningRect->transform()->localScale();
    auto finished = [self, onReturn] {
        if (onReturn) onReturn();
        if (self && self->OnReturn) self->OnReturn();
    };
    engine::Tweens().MoveToward(
        returningRect->transform(),
        [rect, home] { return home ? home->position() : (rect ? rect->transform()->position() : engine::Vec3{}); },
        {.duration = 0.3f, .ease = engine::Ease::InOutSine, .onComplete = [=] {
             if (!rect) {
                 finished();
                 return;
             }
             if (duplicate) {
                 if (home) rect->transform()->SetParent(home.get(), true);
                 rect->transform()->SetPosition(start);
                 engine::Destroy(rect->gameObject());
                 // Compared first, so that a newer copy made during the return is not forgotten by
                 // mistake.
                 if (self && self->clone.get() == rect->gameObject()) self->clone.reset();
                 finished();
                 return;
             }
             engine::Tweens().Scale(rect->transform(), {0, 0, 0},
                 {.duration = 0.1f, .ease = engine::Ease::InExpo, .onComplete = [=] {
                      if (rect) {
                          if (home) rect->transform()->SetParent(home.get(), false);
                          rect->transform()->SetLocalPosition({0, 4, 0});
                          // Shown again at home: the shrink only hides the landing.
                          rect->transform()->SetLocalScale(scale);
                          if (self && self->destroyAfterReturn) engine::Destroy(rect->gameObject());
                      }
                      finished();
                  }});
         }});
}

template <class T>
void MovingUIWindowGeneric<T>::ReturnWindow(bool movable) {
    engine::Ref<MovingUIWindowGeneric> self(this);
    // isMovable changes when a piece lands, not at the call, and stays as it was if there is
    // nothing to bring back.
    auto landed = [self, movable] {
        if (self) self->isMovable = movable;
    };
    engine::Ref<RectTransform> flying = dragRectTransform;
    if (moveDescr.IsRunning() && flying) {
        // A cancelled flight still gives touches back and its piece (and its unit) returns.
        CancelFlight();
        dragRectTransform.reset();
        ReturnToOrigin(flying.get(), landed);
    } else if (flying) {
        ReturnToOrigin(flying.get(), landed);
    }
    // Emptied before the pieces set off, so a second call during the return does not send them
    // home again. The clear is needed because a moved-from vector is not guaranteed to be empty.
    auto placed = std::move(forgottenClones);
    forgottenClones.clear();
    for (const engine::Ref<GameObject>& piece : placed) {
        // A copy in flight is in this list too and has been sent home above, so it is passed over
        // here.
        if (!piece || (flying && piece.get() == flying->gameObject())) continue;
        // The slot that held it is empty once it leaves.
        if (engine::Transform* holder = piece->transform()->parent())
            if (Slot* slot = holder->gameObject()->GetComponent<Slot>())
                if (slot->GetPopulatedItem() == piece->transform()) slot->ForgetPiece();
        // Comes after the slot lookup, because ReturnToOrigin may change the piece's parent and
        // the slot could then no longer be found. A slot holding some other piece is left alone.
        ReturnToOrigin(RectTransform::Ensure(piece.get()), landed);
    }
}

template <class T>
void MovingUIWindowGeneric<T>::StopPopulating() {
    // A piece that has already landed is not touched; bringing that back is the work of
    // ReturnWindow.
    if (!moveDescr.IsRunning()) return;
    CancelFlight();
    engine::Ref<RectTransform> flying = dragRectTransform;
    dragRectTransform.reset();
    if (flying) {
        // The piece leaves the list because it is on its way home, so a later ReturnWindow must
        // not send it a second time.
        std::erase_if(forgottenClones, [&](const engine::Ref<GameObject>& piece) { return piece.get() == flying->gameObject(); });
        ReturnToOrigin(flying.get());
    }
}

template <class T>
void MovingUIWindowGeneric<T>::EndDrag() {
    if (!isDragging) return;
    engine::Ref<RectTransform> rect = dragRectTransform;
    ReturnToOrigin(rect.get(), [rect] {
        if (rect) rect->transform()->SetAsLastSibling();
    });
    // The drag counts as over at once, unlike a normal release, where isDragging is held until the
    // piece lands.
    isDragging = false;
}

template <class T>
void MovingUIWindowGeneric<T>::DeleteClone(GameObject* copy) {
    // Also clears out entries whose object has gone. A null copy is allowed and does just that, as
    // when EatItem finds its piece already destroyed.
    std::erase_if(forgottenClones, [&](const engine::Ref<GameObject>& piece) { return !piece || piece.get() == copy; });
    if (copy) engine::Destroy(copy);
}

template <class T>
void MovingUIWindowGeneric<T>::DeleteClones() {
    // Copies still in flight are destroyed as well; FlyInto's completion then finds no piece and
    // reports failure.
    for (const engine::Ref<GameObject>& piece : forgottenClones)
        if (piece) engine::Destroy(piece.get());
    forgottenClones.clear();
}

// A new value type needs a line here and one in the slot's source, as the two templates call each
// other's methods.
template class MovingUIWindowGeneric<InventoryItemData>;

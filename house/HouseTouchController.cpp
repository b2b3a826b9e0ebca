/*
 * Sorts each finger's touch into UI, tap, object drag or camera scroll, and keeps the house camera
 * in step. TouchBegin picks the type; TouchContinue, TouchEnd and TouchCancel then act on the type
 * stored in the TouchInput. A tap that travels too far turns into a drag if its draggable can be
 * taken, and otherwise into a scroll. The fingers share two lists: the scrolling fingers, of which
 * the last to join moves the camera, and the dragged objects, which are detached before a camera
 * swap and attached to the new camera after it.
 */
#include "house/HouseTouchController.h"

#include <algorithm>
#include <array>

#include "creatures/Adult.h"
#include "creatures/Animal.h"
#include "creatures/Kid.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraConfiner2D.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/EventSystem.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/IDraggable.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/touch/TouchInput.h"
#include "foundation/window/CanvasReferences.h"
#include "house/HouseController.h"
#include "house/camera/CameraController.h"

using engine::TouchPhase;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

CameraController* Rig() { return CameraController::Instance.get(); }

Vec3 ScreenPoint(const TouchInput& touch) { return {touch.touch.position.x, touch.touch.position.y, 0}; }

Vec3 ToWorld(Vec2 screen) {
    engine::Camera* main = engine::Camera::main();
    // Without a main camera the screen coordinates are passed through unchanged as world
    // coordinates.
    return main ? main->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vec3{screen.x, screen.y, 0};
}

int PickMask() { return engine::Layers::AllLayers & ~engine::Layers::GetMask({"Background"}); }

// The 3D hits of a pick ray through a screen point, nearest first.
void Raycast3D(Vec2 screenPos, std::vector<Transform*>& out) {
    const Vec3 world = ToWorld(screenPos);
    std::array<engine::RaycastHit, HouseTouchController::MAX_PICK_HITS> hits;
    // The ray runs straight along +z from the touched x and y, and it also hits trigger colliders.
    // The fixed array limits one pick to MAX_PICK_HITS hits.
    const int count = engine::Physics::RaycastNonAlloc({world.x, world.y, HouseTouchController::RAY_START_Z},
                                                       {0, 0, 1}, hits, HouseTouchController::RAYCAST_DISTANCE,
                                                       PickMask(), engine::QueryTriggerInteraction::Collide);
    for (int i = 0; i < count; ++i)
        if (Transform* t = hits[i].transform()) out.push_back(t);
}

bool TouchesUI(Vec2 screenPos) {
    engine::EventSystem* events = nullptr;
    // The canvas's own event system is preferred and the current one is the fallback. With
    // neither, no touch counts as UI.
    if (CanvasReferences* canvas = CanvasReferences::Instance.get()) events = canvas->eventSystem.get();
    if (!events) events = engine::EventSystem::current();
    return events && !events->RaycastAll(screenPos).empty();
}

int CountDragTouches() {
    TouchControls* hub = TouchControls::Instance.get();
    if (!hub) return 0;
    int count = 0;
    // Counted from the touches' types, not from draggingObjects_, so a touch counts only once its
    // type has been set to OBJECT_DRAG.
    for (const auto& [fingerId, record] : hub->activeTouches())
        if (record->type == TOUCH_TYPE::OBJECT_DRAG) ++count;
    return count;
}

}  // namespace

// --- picking ---

std::vector<Transform*> HouseTouchController::PickAt(Vec2 screenPos, bool with2D) const {
    std::vector<Transform*> picked;
    Raycast3D(screenPos, picked);
    if (with2D) {
        const Vec3 world = ToWorld(screenPos);
        std::array<engine::RaycastHit2D, MAX_PICK_HITS> hits;
        // The zero direction makes this a test of the touched point itself, not of a line across
        // the scene.
        const int count = engine::Physics2D::RaycastNonAlloc({world.x, world.y}, {0, 0}, hits, RAYCAST_DISTANCE, PickMask());
        for (int i = 0; i < count; ++i)
            if (Transform* t = hits[i].transform()) picked.push_back(t);
    }
    // Front first: the camera looks along +z. Equal depths keep the 3D-then-2D collection order.
    std::stable_sort(picked.begin(), picked.end(),
                     [](const Transform* a, const Transform* b) { return a->position().z < b->position().z; });
    return picked;
}

void HouseTouchController::TouchBegin(TouchInput& touch) {
    const Vec2 screen = touch.touch.position;
    // UI wins over whatever lies behind it. The finger gets no click or drag object, and the
    // continue, end and cancel steps ignore its type.
    if (TouchesUI(screen)) {
        touch.type = TOUCH_TYPE::UI;
        return;
    }
    // The frontmost draggable and the frontmost clickable are chosen independently and may be
    // different objects. With a clickable at z 1 and a draggable at z 3, the finger holds both: it
    // taps the first, or drags the second once it has moved far enough.
    for (Transform* t : PickAt(screen, true)) {
        if (touch.dragObject && touch.clickObject) break;
        if (!touch.dragObject)
            if (auto* draggable = t->gameObject()->GetComponent<IDraggable>()) {
                touch.dragObject = draggable;
                touch.type = TOUCH_TYPE::CLICK;
            }
        if (!touch.clickObject)
            if (auto* clickable = t->gameObject()->GetComponent<IClickable>()) {
                touch.clickObject = clickable;
                touch.type = TOUCH_TYPE::CLICK;
                clickable->OnClickStart(ScreenPoint(touch));
            }
    }
    // Finger ids come back for later touches, so an entry left by an earlier one has to go first.
    // The finger then counts as gripping only if a 3D hit lies on the draggable's own transform;
    // one found only through a 2D collider is not gripped.
    gripped_.erase(touch.touch.fingerId);
    if (IDraggable* draggable = touch.dragObject.get()) {
        std::vector<Transform*> hits;
        Raycast3D(screen, hits);
        if (std::find(hits.begin(), hits.end(), draggable->GetTransform()) != hits.end()) gripped_.insert(touch.touch.fingerId);
    }
    if (touch.type != TOUCH_TYPE::CLICK) touch.type = TOUCH_TYPE::CAMERA_SCROLL;
    // A finger resting on a tappable item that cannot be dragged may still move the camera.
    if (!touch.dragObject) StartScroll(touch);
}

// --- per-frame dispatch ---

void HouseTouchController::TouchContinue(TouchInput& touch, TouchPhase phase) {
    switch (touch.type) {
        case TOUCH_TYPE::CAMERA_SCROLL: ContinueScroll(touch, phase); break;
        case TOUCH_TYPE::OBJECT_DRAG:
            // The reference is read anew each time, so an object that has gone simply receives no
            // more drag calls.
            if (IDraggable* draggable = touch.dragObject.get()) draggable->OnDragContinue(ScreenPoint(touch), phase);
            break;
        case TOUCH_TYPE::CLICK: ContinueClick(touch, phase); break;
        case TOUCH_TYPE::UI: break;
    }
}

void HouseTouchController::TouchEnd(TouchInput& touch) {
    switch (touch.type) {
        case TOUCH_TYPE::CAMERA_SCROLL: EndScroll(touch); break;
        case TOUCH_TYPE::OBJECT_DRAG: EndDrag(touch, false); break;
        case TOUCH_TYPE::CLICK: EndClick(touch); break;
        case TOUCH_TYPE::UI: break;
    }
}

void HouseTouchController::TouchCancel(TouchInput& touch) {
    switch (touch.type) {
        case TOUCH_TYPE::CAMERA_SCROLL: EndScroll(touch); break;
        // A cancelled drag shares its clean-up with a finished one; the flag only decides whether
        // the object hears OnDragCanceled or OnDragEnd. Scrolls end the same way in both cases.
        case TOUCH_TYPE::OBJECT_DRAG: EndDrag(touch, true); break;
        case TOUCH_TYPE::CLICK: CancelClick(touch); break;
        case TOUCH_TYPE::UI: break;
    }
}

void HouseTouchController::AssignDragObjectToTouch(TouchInput& touch, Transform* dragObject) {
    // A finger that is already dragging has to give up its present object, as a cancelled drag,
    // before it takes the new one. Its type stays OBJECT_DRAG if the new drag starts. Any other
    // finger is only given the object here, without starting a drag.
    if (touch.type == TOUCH_TYPE::OBJECT_DRAG) {
        EndDrag(touch, true);
        if (dragObject && TryStartDrag(touch, dragObject)) {
            if (IDraggable* draggable = touch.dragObject.get()) draggable->OnDragStart(ScreenPoint(touch));
        } else {
            // The caller promised a draggable nobody holds; without one the finger only scrolls.
            touch.dragObject.reset();
            touch.type = TOUCH_TYPE::CAMERA_SCROLL;
            StartScroll(touch);
        }
        return;
    }
    touch.dragObject = dragObject ? dragObject->gameObject()->GetComponent<IDraggable>() : nullptr;
    // Handed over under the finger: the new object is the finger's to drag.
    if (touch.dragObject) gripped_.insert(touch.touch.fingerId);
    // The finger leaves the scroll and keeps its type: a tap so prepared starts the new
    // object's drag once it has travelled far enough.
    EndScroll(touch);
}

void HouseTouchController::ChangeTouchToCameraScroll(TouchInput& touch) {
    draggingCamera_ = true;
    // Measuring starts from the finger's present position, so travel made before the change does
    // not move the camera.
    lastPos_ = touch.touch.position;
    JoinScroll(touch.touch.fingerId);
}

bool HouseTouchController::isDraggingObjects() const {
    // Entries whose object has been destroyed stay in the list until the next EndDrag, so the
    // list's size alone would not answer this.
    return std::any_of(draggingObjects_.begin(), draggingObjects_.end(), [](const auto& t) { return bool(t); });
}

// --- taps ---

void HouseTouchController::ContinueClick(TouchInput& touch, TouchPhase phase) {
    const Vec3 screen = ScreenPoint(touch);
    if (IClickable* clickable = touch.clickObject.get()) clickable->OnClickContinue(screen);
    // The limit itself still counts as a tap; only going beyond it ends the tap. The clickable is
    // then told of the cancellation before any drag or scroll begins.
    if (touch.clickDistanceMoved() > MAX_CLICK_DISTANCE) {
        if (IClickable* clickable = touch.clickObject.get()) clickable->OnClickCanceled(screen);
        if (IDraggable* draggable = touch.dragObject.get()) {
            // The drag starts only where the finger started, or now is, on the draggable's own collider.
            std::vector<Transform*> hits;
            // Both calls add to the same list, so a hit at either the starting point or the
            // present point is enough. A finger recorded as gripping passes even if the object has
            // since moved away from both points.
            Raycast3D(touch.GetOriginalTouchPosition(), hits);
            Raycast3D(touch.touch.position, hits);
            Transform* own = draggable->GetTransform();
            const bool onIt = std::find(hits.begin(), hits.end(), own) != hits.end() ||
                              gripped_.count(touch.touch.fingerId) > 0;
            // TryStartDrag can still refuse, for instance when another finger holds the object.
            // The tap then falls through to a scroll. On success the camera is already switched
            // when OnDragStart runs.
            if (own && onIt && TryStartDrag(touch, own)) {
                touch.type = TOUCH_TYPE::OBJECT_DRAG;
                draggable->OnDragStart(screen);
                return;
            }
        }
        touch.type = TOUCH_TYPE::CAMERA_SCROLL;
        StartScroll(touch);
        return;
    }
    // With nothing to drag, the finger joined the scroll in TouchBegin, so the camera follows it
    // even while it still counts as a tap.
    if (!touch.dragObject) ContinueScroll(touch, phase);
}

void HouseTouchController::EndClick(TouchInput& touch) {
    if (IClickable* clickable = touch.clickObject.get()) clickable->OnClickEnd(ScreenPoint(touch));
    // Mirrors TouchBegin, which lets a tapping finger join the scroll only when it has no
    // draggable.
    if (!touch.dragObject) EndScroll(touch);
}

void HouseTouchController::CancelClick(TouchInput& touch) {
    if (IClickable* clickable = touch.clickObject.get()) clickable->OnClickCanceled(ScreenPoint(touch));
    if (!touch.dragObject) EndScroll(touch);
}

// --- scrolling ---

void HouseTouchController::JoinScroll(int fingerId) {
    draggingCamera_ = true;
    // Once only: a stale second entry would keep the camera marked as dragged after the finger lifts.
    if (std::find(scrollTouchOrder_.begin(), scrollTouchOrder_.end(), fingerId) == scrollTouchOrder_.end())
        scrollTouchOrder_.push_back(fingerId);
}

void HouseTouchController::StartScroll(const TouchInput& touch) {
    // When no scroll is under way, the remembered finger is cleared, so ContinueScroll takes a
    // fresh starting position instead of measuring from where an earlier scroll stopped.
    if (!draggingCamera_ || scrollTouchOrder_.empty()) lastPosFingerID_ = -1;
    JoinScroll(touch.touch.fingerId);
}

void HouseTouchController::ContinueScroll(const TouchInput& touch, TouchPhase phase) {
    const int finger = touch.touch.fingerId;
    // Only the finger that joined last steers. If finger 1 scrolls and finger 2 joins, 2 moves the
    // camera until it lifts, and then 1 takes over again.
    if (!TouchControls::canMoveCamera || scrollTouchOrder_.empty() || scrollTouchOrder_.back() != finger) return;
    CameraController* rig = Rig();
    engine::Camera* main = engine::Camera::main();
    if (!rig || !main) return;
    if (phase == TouchPhase::Moved) {
        // Dragged objects are children of the live camera. They are detached before the swap and
        // attached to the newly active camera afterwards; otherwise they would stay with the
        // camera being left.
        SetDraggingObjectsToParent(nullptr);
        rig->SwapToStandardCam(true);
        SetDraggingObjectsToParent(ActiveCameraTransform());
        rig->LockFollowCamera();
    }
    const Vec2 current = touch.touch.position;
    // A finger that has just taken over starts from its own position. Using the previous finger's
    // position would make the camera jump by the distance between the two.
    if (lastPosFingerID_ != finger) {
        lastPos_ = current;
        lastPosFingerID_ = finger;
    }
    // The threshold is squared, so it stands for a distance of 0.00001. lastPos_ is left alone on
    // this return, so tiny movements add up until they count.
    if ((lastPos_ - current).SqrMagnitude() < 1e-10f) return;
    // Old minus new makes the scene follow the finger: moving from world x 5 to 7 gives -2, so the
    // camera goes left and the house appears to move right.
    const float dx = ToWorld(lastPos_).x - ToWorld(current).x;
    posDelta_ = {dx, 0, 0};
    // The camera this controller made live moves; right after a swap the brain still reports the
    // previous one until its next update.
    if (engine::VirtualCamera* live = rig->GetActiveCam()) {
        // Without a house confiner the limits stay infinite and the first clamp changes nothing.
        float lo = -engine::Mathf::Infinity;
        float hi = engine::Mathf::Infinity;
        HouseController* house = HouseController::Instance.get();
        if (house && house->houseTotalConfiner) {
            const engine::Bounds total = house->houseTotalConfiner->bounds();
            // The limits apply to the camera's centre, so half the view's width is taken off each
            // side. With a house from 0 to 40, an orthographic size of 5 and an aspect of 2, half
            // the width is 10 and the centre may move from 10 to 30.
            const float halfWidth = main->orthographicSize * main->aspect();
            lo = total.min().x + halfWidth;
            hi = total.max().x - halfWidth;
        }
        Transform* t = live->transform();
        const Vec3 p = t->position();
        // A house narrower than the view keeps the camera at its left limit.
        float x = std::max(lo, std::min(p.x + dx, hi));
        // The camera's own confiner corrects only the view, not the camera's object: without
        // this, a finger pushing past the reachable area would pile up travel that it must undo
        // before the view moves back.
        auto* confiner = live->gameObject()->GetComponent<engine::CameraConfiner2D>();
        if (confiner && confiner->enabled() && confiner->boundingShape())
            x = confiner->Confine({x, main->transform()->position().y},
                                  {main->orthographicSize * main->aspect(), main->orthographicSize}).x;
        t->SetPosition({x, p.y, p.z});
    }
    lastPos_ = current;
}

void HouseTouchController::EndScroll(const TouchInput& touch) {
    const int finger = touch.touch.fingerId;
    // If the steering finger leaves, the next one in line must take a new starting position on its
    // next move.
    if (!scrollTouchOrder_.empty() && scrollTouchOrder_.back() == finger) lastPosFingerID_ = -1;
    if (auto it = std::find(scrollTouchOrder_.begin(), scrollTouchOrder_.end(), finger); it != scrollTouchOrder_.end())
        scrollTouchOrder_.erase(it);
    draggingCamera_ = !scrollTouchOrder_.empty();
    if (scrollTouchOrder_.empty()) lastPosFingerID_ = -1;

    CameraController* rig = Rig();
    if (!rig) return;
    // Scrolling had switched to the standard camera. If objects are still being dragged when a
    // finger leaves the scroll, the camera goes back to them: the follow camera for one drag, the
    // group camera for two or more.
    const int drags = CountDragTouches();
    if (drags == 0) return;
    const int index = drags == 1 ? CameraController::FOLLOW : CameraController::GROUP;
    if (index >= static_cast<int>(rig->vCamList.size())) return;
    SetDraggingObjectsToParent(nullptr);
    rig->ActivateCam(rig->vCamList[index].get(), true);
    SetDraggingObjectsToParent(ActiveCameraTransform());
}

// --- drags ---

bool HouseTouchController::CheckDraggableAlreadyInDrag(const TouchInput& touch, const IDraggable* draggable) const {
    TouchControls* hub = TouchControls::Instance.get();
    if (!hub) return false;
    for (const auto& [fingerId, record] : hub->activeTouches())
        if (record.get() != &touch && record->type == TOUCH_TYPE::OBJECT_DRAG && record->dragObject.get() == draggable)
            return true;
    return false;
}

bool HouseTouchController::TryStartDrag(TouchInput& touch, Transform* hitTransform) {
    if (!hitTransform) return false;
    auto* draggable = hitTransform->gameObject()->GetComponent<IDraggable>();
    // All refusals come before anything is changed, so a failed start leaves the touch and the
    // lists as they were. On success the caller still has to set the touch's type where needed and
    // call OnDragStart.
    if (!draggable || !draggable->IsInterruptible(true) || CheckDraggableAlreadyInDrag(touch, draggable)) return false;
    touch.dragObject = draggable;
    if (std::none_of(draggingObjects_.begin(), draggingObjects_.end(), [&](const auto& t) { return t == hitTransform; }))
        draggingObjects_.emplace_back(hitTransform);
    // Null is what EndDrag will later set as the parent, so the released object ends up under no
    // parent and not under a camera.
    originalDragObjectParents_[hitTransform->GetInstanceID()] = nullptr;
    if (CameraController* rig = Rig()) {
        // The flag still describes the time before this drag, which is why it is set only
        // afterwards. The first object gets the follow camera, and further ones get the group
        // camera with all objects still present.
        if (draggingObject_) {
            std::vector<Transform*> group;
            for (const auto& t : draggingObjects_)
                if (t) group.push_back(t.get());
            rig->SwapToGroupCam(group, true);
        } else {
            rig->SwapToFollowCam(hitTransform, true);
        }
    }
    draggingObject_ = true;
    return true;
}

void HouseTouchController::EndDrag(TouchInput& touch, bool cancel) {
    CameraController* rig = Rig();
    const Vec3 screen = ScreenPoint(touch);
    if (IDraggable* draggable = touch.dragObject.get()) {
        Transform* t = draggable->GetTransform();
        if (t) {
            if (auto entry = originalDragObjectParents_.find(t->GetInstanceID()); entry != originalDragObjectParents_.end()) {
                // The object leaves the camera before its end or cancel handler runs, and keeps
                // its place in the world.
                t->SetParent(entry->second.get(), true);
                originalDragObjectParents_.erase(entry);
            }
        }
        if (cancel)
            draggable->OnDragCanceled(screen);
        else
            draggable->OnDragEnd(screen);
        // It must be off the list before the re-parenting at the end of this method, or it would
        // be attached to the camera again.
        std::erase_if(draggingObjects_, [t](const auto& ref) { return ref == t; });
        if (rig && t) rig->RemoveFromFollowGroup(t);
    }
    // Objects destroyed while dragged are forgotten here.
    std::erase_if(draggingObjects_, [](const auto& ref) { return !ref; });
    // The objects still held are detached while the camera may change and are attached to
    // whichever one is live at the end.
    SetDraggingObjectsToParent(nullptr);

    if (rig) {
        if (draggingObjects_.size() == 1) {
            // The members are read before the group is cleared below. If the group has no usable
            // first member, the one remaining dragged object is followed instead.
            std::vector<Transform*> members = rig->GetTargetGroupMembers();
            Transform* target = !members.empty() && members.front() ? members.front() : draggingObjects_.front().get();
            rig->SwapToFollowCam(target, true);
            rig->ClearTargetGroup();
        } else if (draggingObjects_.size() >= 2) {
            rig->SwapToGroupCam(rig->GetTargetGroupMembers(), true);
        }
    }
    // With the last object gone, the flag is reset so that the next drag counts as a first one,
    // and the view returns to the standard camera.
    if (draggingObjects_.empty()) {
        draggingObject_ = false;
        if (rig) rig->SwapToStandardCam(true);
    }
    SetDraggingObjectsToParent(ActiveCameraTransform());
    UpdateDraggedFlags();
}

void HouseTouchController::SetDraggingObjectsToParent(Transform* newParent) {
    for (const auto& ref : draggingObjects_)
        if (Transform* t = ref.get()) t->SetParent(newParent, true);
}

Transform* HouseTouchController::ActiveCameraTransform() const {
    CameraController* rig = Rig();
    engine::VirtualCamera* live = rig ? rig->GetActiveCam() : nullptr;
    // Null when there is no rig or no active camera; passed on to SetDraggingObjectsToParent, it
    // leaves the dragged objects without a parent.
    return live ? live->transform() : nullptr;
}

void HouseTouchController::UpdateDraggedFlags() const {
    HouseController* house = HouseController::Instance.get();
    if (!house) return;
    // The flags are rebuilt from everything still held, not switched off for the released object
    // alone. If a Kid is let go while an Adult is still held, the kid flag drops but the adult and
    // general flags stay set. Dragged objects without an Animal component affect none of them.
    bool any = false, kid = false, adult = false, animal = false, bird = false;
    for (const auto& ref : draggingObjects_) {
        Transform* t = ref.get();
        Animal* creature = t ? t->gameObject()->GetComponent<Animal>() : nullptr;
        if (!creature) continue;
        any = true;
        kid = kid || dynamic_cast<Kid*>(creature);
        adult = adult || dynamic_cast<Adult*>(creature);
        animal = animal || creature->animalType == AnimalData::AnimalType::Animal;
        bird = bird || creature->animalType == AnimalData::AnimalType::Bird;
    }
    house->isFluffinBeingDragged = any;
    house->isKidBeingDragged = kid;
    house->isAdultBeingDragged = adult;
    house->isAnimalBeingDragged = animal;
    house->isBirdBeingDragged = bird;
}

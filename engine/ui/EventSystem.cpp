/*
 * Runs a press, move and release cycle for each pointer id and keeps the state between calls in
 * pointers_. ProcessInput feeds the frame's touches, or the mouse, through the same Inject methods
 * that other callers use, and these lead to Press, Move and Release. Those three keep hover in
 * step through UpdateHover and send their events through ExecuteEvents. Handlers run in the middle
 * of this work and may call back in, so InjectPointerUp and Move look at `down` again after events
 * have gone out.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string>

#include "engine/ui/ExecuteEvents.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/UIModule.h"
#include "platform/Log.h"

namespace engine {

namespace {
// Presses on the same object closer together than this count as a double click.
constexpr double kMultiClickSeconds = 0.3;

// An object counts as its own ancestor here, which CommonRoot relies on when one object contains
// the other. A null object gives false.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// Climbs from `a` and stops at the first object that also holds `b`, so the result is the nearest
// shared one. Null when either is null or they sit in separate trees.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (Transform* t = a ? a->transform() : nullptr; t; t = t->parent())
        if (IsAncestorOrSelf(t->gameObject(), b)) return t->gameObject();
    return nullptr;
}
}  // namespace

EventSystem* EventSystem::current() {
    UIModule* module = UIModule::Find();
    return module ? module->currentEventSystem() : nullptr;
}

void EventSystem::SetPixelDragThreshold(int pixels) {
    // Move compares squared distances, so -10 would act just like 10 instead of failing visibly.
    // Zero is accepted and makes every distance count as far enough.
    if (pixels < 0) {
        platform::Log::Error("EventSystem.SetPixelDragThreshold(" + std::to_string(pixels) +
                             ") refused: the threshold must not be negative.");
        return;
    }
    pixelDragThreshold_ = pixels;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPosition) const {
    return UIModule::Current().RaycastAll(screenPosition);
}

// Relies on RaycastAll giving the front-most hit first. A miss yields a default result, so callers
// can read its gameObject without checking for an empty list.
RaycastResult EventSystem::FirstHit(Vec2 position) const {
    std::vector<RaycastResult> hits = RaycastAll(position);
    return hits.empty() ? RaycastResult{} : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = GetPointerEventData(pointerId);
    return data && data->pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() || (!it->second.down && !it->second.released) ? nullptr : &it->second.data;
}

void EventSystem::InjectPointerDown(int pointerId, Vec2 position, PointerButton button) {
    if (isActiveAndEnabled()) Press(pointerId, position, button);
}

void EventSystem::InjectPointerMove(int pointerId, Vec2 position) {
    auto it = pointers_.find(pointerId);
    if (isActiveAndEnabled() && it != pointers_.end() && it->second.down) Move(it->second, position);
}

void EventSystem::InjectPointerUp(int pointerId, Vec2 position) {
    auto it = pointers_.find(pointerId);
    if (!isActiveAndEnabled() || it == pointers_.end() || !it->second.down) return;
    // Moving first refreshes the raycast that Release uses to decide on a click. It can also start
    // a drag: a finger pressed at (0,0) on a draggable object and lifted at (30,0) gets
    // OnBeginDrag and OnDrag here, then OnEndDrag and no click.
    Move(it->second, position);
    // A handler run by Move may already have ended this pointer, and a second Release would send
    // its events twice.
    if (it->second.down) Release(it->second, true);
}

void EventSystem::InjectPointerCancel(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it != pointers_.end() && it->second.down) Release(it->second, false);
}

void EventSystem::InjectScroll(Vec2 position, Vec2 delta, int pointerId) {
    if (!isActiveAndEnabled()) return;
    PointerEventData data;
    // Works on a copy, so handlers see the pointer's press and drag state while the stored entry
    // keeps its own position and raycast. A scroll needs no pointer to be down.
    if (const PointerEventData* known = GetPointerEventData(pointerId)) data = *known;
    data.pointerId = pointerId;
    data.position = position;
    data.scrollDelta = delta;
    data.pointerCurrentRaycast = FirstHit(position);
    ExecuteEvents::ExecuteHierarchy(data.pointerCurrentRaycast.gameObject.get(), data, &IScrollHandler::OnScroll);
}

void EventSystem::ProcessInput() {
    std::erase_if(pointers_, [](const auto& entry) { return entry.second.released; });
    const std::vector<Touch>& touches = Input::touches();
    for (const Touch& touch : touches) {
        switch (touch.phase) {
            case TouchPhase::Began: InjectPointerDown(touch.fingerId, touch.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: InjectPointerMove(touch.fingerId, touch.position); break;
            case TouchPhase::Ended: InjectPointerUp(touch.fingerId, touch.position); break;
            case TouchPhase::Canceled: InjectPointerCancel(touch.fingerId); break;
        }
    }
    // Any touch in the frame, even an ended one, keeps the mouse from being read.
    if (!touches.empty()) return;
    Vec2 mouse = Input::primaryPointerPosition();
    if (Input::primaryPointerPressed())
        InjectPointerDown(kMousePointerId, mouse);
    else if (Input::primaryPointerReleased())
        InjectPointerUp(kMousePointerId, mouse);
    else if (Input::primaryPointerHeld())
        InjectPointerMove(kMousePointerId, mouse);
}

void EventSystem::Press(int pointerId, Vec2 position, PointerButton button) {
    Pointer& pointer = pointers_[pointerId];
    if (pointer.down) Release(pointer, false);  // its end was lost
    PointerEventData& data = pointer.data;
    Ref<GameObject> lastPress = data.lastPress;
    int clickCount = data.clickCount;
    double clickTime = data.clickTime;
    // Clears the previous press's drag and hover state. Release has already sent the exits by now,
    // so no entered object is dropped without its OnPointerExit.
    data = PointerEventData{};
    pointer.down = true;
    pointer.released = false;
    data.pointerId = pointerId;
    data.button = button;
    data.position = data.pressPosition = position;
    data.eligibleForClick = true;
    data.lastPress = lastPress;
    data.pointerCurrentRaycast = data.pointerPressRaycast = FirstHit(position);
    GameObject* target = data.pointerCurrentRaycast.gameObject.get();
    // Hover comes first so that handlers get OnPointerEnter before OnPointerDown.
    UpdateHover(data, target);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(target, data, &IPointerDownHandler::OnPointerDown);
    // Objects that only handle clicks must be remembered too, or Release would have nothing to
    // match the click against. With a label inside a button, the hit is the label and the climb
    // ends at the button.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    double now = Time::unscaledTime();
    bool again = pressed && pressed == lastPress.get() && now - clickTime < kMultiClickSeconds;
    data.clickCount = again ? clickCount + 1 : 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = target;
    // Looked up separately from the press, so the two can differ: a button inside a scrolling list
    // takes the press while the list takes the drag.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
    if (GameObject* drag = data.pointerDrag.get())
        ExecuteEvents::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Move(Pointer& pointer, Vec2 position) {
    PointerEventData& data = pointer.data;
    data.delta = position - data.position;
    data.position = position;
    // Cast again even when still: the UI under a resting finger may have changed.
    data.pointerCurrentRaycast = FirstHit(position);
    UpdateHover(data, data.pointerCurrentRaycast.gameObject.get());
    GameObject* drag = data.pointerDrag.get();
    // The hover handlers that just ran may have released the pointer, and a drag must not begin
    // after that.
    if (!drag || !pointer.down) return;
    if (!data.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold_);
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6,8) gives 36 +
        // 64 = 100 and starts the drag, while (6,7) gives 85 and does not. The distance is taken
        // from the press point, so slow movement adds up over frames.
        bool far = (position - data.pressPosition).SqrMagnitude() >= threshold * threshold;
        if (!data.IsPointerMoving() || (data.useDragThreshold && !far)) return;
        ExecuteEvents::Execute(drag, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
        data.eligibleForClick = false;
        // The pressed object loses the pointer to the dragged one, as when a list starts to scroll
        // under a held button. Clearing pointerPress keeps Release from sending it a second
        // OnPointerUp. When one object takes both, it keeps the press and gets OnPointerUp on
        // release.
        if (GameObject* pressed = data.pointerPress.get(); pressed && pressed != drag) {
            ExecuteEvents::Execute(pressed, data, &IPointerUpHandler::OnPointerUp);
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    if (data.IsPointerMoving()) ExecuteEvents::Execute(drag, data, &IDragHandler::OnDrag);
}

void EventSystem::Release(Pointer& pointer, bool allowClick) {
    PointerEventData& data = pointer.data;
    // The flags change before any handler runs, so a handler that injects an up or cancel for this
    // pointer finds it no longer down and does nothing.
    pointer.down = false;
    pointer.released = true;
    GameObject* pressed = data.pointerPress.get();
    if (pressed) ExecuteEvents::Execute(pressed, data, &IPointerUpHandler::OnPointerUp);
    GameObject* under = data.pointerCurrentRaycast.gameObject.get();
    // Compares click handlers, not raw hits: pressing a button's icon and lifting over its label
    // still clicks, since both climb to the button. An object that took the press without handling
    // clicks never matches.
    if (allowClick && pressed && data.eligibleForClick &&
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(under) == pressed)
        ExecuteEvents::Execute(pressed, data, &IPointerClickHandler::OnPointerClick);
    if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
        ExecuteEvents::Execute(drag, data, &IEndDragHandler::OnEndDrag);
    data.dragging = false;
    data.eligibleForClick = false;
    data.lastPress = data.pointerPress;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    // Hover is only tracked while a pointer is down, so lifting leaves everything it entered.
    UpdateHover(data, nullptr);
}

// Keeps `hovered` as the list of objects that were sent an enter and are still owed an exit.
// Ancestors are included whether or not they handle hover events.
void EventSystem::UpdateHover(PointerEventData& data, GameObject* target) {
    if (!target || !data.pointerEnter) {
        // The list is moved out before the exits go out, so a handler that leads back here finds
        // it empty and no object is exited twice.
        std::vector<Ref<GameObject>> hovered = std::move(data.hovered);
        data.hovered.clear();
        for (const Ref<GameObject>& object : hovered)
            if (object) ExecuteEvents::Execute(object.get(), data, &IPointerExitHandler::OnPointerExit);
        data.pointerEnter = nullptr;
        if (!target) return;
    }
    GameObject* previous = data.pointerEnter.get();
    if (previous == target) return;
    GameObject* common = CommonRoot(previous, target);
    // Exits run from the old object up to the shared ancestor, which stays hovered. Going from A
    // to its sibling B under one panel exits A and enters B, and the panel hears nothing. Moving
    // from a child to its parent only exits the child, as the parent is itself the shared
    // ancestor.
    for (Transform* t = previous ? previous->transform() : nullptr; t && t->gameObject() != common; t = t->parent()) {
        GameObject* left = t->gameObject();
        ExecuteEvents::Execute(left, data, &IPointerExitHandler::OnPointerExit);
        std::erase_if(data.hovered, [left](const Ref<GameObject>& o) { return !o || o.get() == left; });
    }
    data.pointerEnter = target;
    for (Transform* t = target->transform(); t && t->gameObject() != common; t = t->parent()) {
        ExecuteEvents::Execute(t->gameObject(), data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(t->gameObject());
    }
}

void EventSystem::OnEnable() { UIModule::Current().Register(this); }

void EventSystem::OnDisable() {
    // Ends held pointers while the entries still exist, so pressed, dragged and hovered objects
    // get their closing events but no click.
    for (auto& [id, pointer] : pointers_)
        if (pointer.down) Release(pointer, false);
    if (UIModule* module = UIModule::Find()) module->Unregister(this);
}

}  // namespace engine

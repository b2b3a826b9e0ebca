#include "foundation/touch/TouchControls.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "platform/Log.h"

using engine::TouchPhase;

void TouchControls::Awake() {
    if (Instance && !IsLive()) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    touchesEnabled_ = true;
}

void TouchControls::Start() {
    if (IsLive()) activeTouches_.clear();
}

void TouchControls::OnEnable() {
    if (!IsLive() || sceneUnloadedToken_) return;
    sceneUnloadedToken_ =
        engine::SceneManager::sceneUnloaded.Add(this, [this](engine::Scene* scene) { ClearAllTouches(scene); });
}

void TouchControls::OnDisable() {
    if (!sceneUnloadedToken_) return;
    engine::SceneManager::sceneUnloaded.Remove(sceneUnloadedToken_);
    sceneUnloadedToken_ = 0;
}

void TouchControls::OnDestroy() {
    if (IsLive()) Instance.reset();
}

void TouchControls::Update() {
    if (!IsLive() || !touchesEnabled_) return;
    // A copy: controller calls may read input, and the frame's list must not change under us.
    const std::vector<engine::Touch> touches = engine::Input::touches();
    for (const engine::Touch& touch : touches) {
        // A controller that switched touches off (a window opening under the finger) has
        // cancelled everything; later fingers of this frame must not start new records.
        if (!touchesEnabled_) break;
        std::shared_ptr<TouchInput> record = Find(touch.fingerId);
        if (!record && touch.phase != TouchPhase::Began) {
            platform::Log::Warning("TOUCHCONTROLS - Detected touch that is outside of ActiveTouches.");
            continue;
        }
        switch (touch.phase) {
            case TouchPhase::Began: Began(touch); break;
            case TouchPhase::Stationary:
            case TouchPhase::Moved: Continued(*record, touch); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: Ended(record, touch); break;
        }
    }
}

void TouchControls::Began(const engine::Touch& touch) {
    auto record = std::make_shared<TouchInput>(touch);
    bool replaced = false;
    for (auto& [fingerId, old] : activeTouches_) {
        if (fingerId != touch.fingerId) continue;
        // The platform lost this finger's end: close the old record before the new one begins.
        std::shared_ptr<TouchInput> lost = old;
        platform::Log::Warning(fmt::format(
            "TOUCHCONTROLS - Detected touch that has the same fingerId as an existing one. Type: {}",
            ToString(lost->type)));
        TouchEndedEvent.Invoke(*lost);
        if (auto* controller = Controller()) controller->TouchEnd(*lost);
        replaced = true;
        break;
    }
    if (replaced) {
        // The handlers above may have changed the list; look the slot up again.
        bool placed = false;
        for (auto& [fingerId, slot] : activeTouches_)
            if (fingerId == touch.fingerId) {
                slot = record;
                placed = true;
                break;
            }
        if (!placed) activeTouches_.emplace_back(touch.fingerId, record);
    } else {
        activeTouches_.emplace_back(touch.fingerId, record);
    }
    if (auto* controller = Controller(true)) controller->TouchBegin(*record);
    TouchBeganEvent.Invoke(*record);
}

void TouchControls::Continued(TouchInput& record, const engine::Touch& touch) {
    record.AddNewFrame(touch);
    record.touch = touch;
    if (touch.phase == TouchPhase::Stationary) {
        if (auto* controller = Controller()) controller->TouchContinue(record, TouchPhase::Stationary);
        return;
    }
    TouchPhase judged = record.DragThresholdCalcs() < DRAG_THRESHOLD ? TouchPhase::Stationary : TouchPhase::Moved;
    if (auto* controller = Controller()) controller->TouchContinue(record, judged);
    TouchMovedEvent.Invoke(record);
}

void TouchControls::Ended(const std::shared_ptr<TouchInput>& record, const engine::Touch& touch) {
    // A finger that moved and lifted within one frame (a quick flick of the mouse) is first seen
    // where it lifted, so a carried bottle is let go over the baby the finger reached.
    if (touch.phase == TouchPhase::Ended && touch.position != record->touch.position) {
        engine::Touch last = touch;
        last.phase = TouchPhase::Moved;
        Continued(*record, last);
        if (!touchesEnabled_ || Find(touch.fingerId) != record) return;  // the move ended it
    }
    // The stored touch is left as it was: handlers see the finger's last frame down.
    record->AddNewFrame(touch);
    TouchEndedEvent.Invoke(*record);
    if (auto* controller = Controller()) controller->TouchEnd(*record);
    Forget(touch.fingerId);
}

void TouchControls::EnableTouches(bool enable) {
    if (!enable) CancelAllTouches();
    touchesEnabled_ = enable;
}

void TouchControls::SetInterface(std::shared_ptr<ISceneTouchController> touchController) {
    activeTouchController = std::move(touchController);
    warnedNoController_ = false;
}

void TouchControls::ToggleCameraDrag(bool enabled) {
    if (!enabled) {
        auto records = activeTouches_;
        for (auto& [fingerId, record] : records) {
            if (record->type != TOUCH_TYPE::CAMERA_SCROLL || !Find(fingerId)) continue;
            if (auto* controller = Controller()) controller->TouchEnd(*record);
            Forget(fingerId);
        }
    }
    canMoveCamera = enabled;
}

// A test that ends mid-story leaves the camera free again: the test base resets each tracked class.
static const bool cameraDragTracked = (engine::ServiceRegistry::Track([] { TouchControls::canMoveCamera = true; }), true);

bool TouchControls::IsDragging() const {
    for (const auto& [fingerId, record] : activeTouches_)
        if (record->type == TOUCH_TYPE::OBJECT_DRAG && record->dragObject) return true;
    return false;
}

bool TouchControls::IsDraggingObject(const IDraggable* draggableObject) const {
    if (!draggableObject) return false;
    for (const auto& [fingerId, record] : activeTouches_)
        if (record->dragObject.get() == draggableObject) return true;
    return false;
}

std::shared_ptr<TouchInput> TouchControls::GetClosestTouch(engine::Vec2 screenPos) const {
    std::shared_ptr<TouchInput> closest;
    float best = 0;
    for (const auto& [fingerId, record] : activeTouches_) {
        float distance = (record->touch.position - screenPos).SqrMagnitude();
        if (!closest || distance < best) {
            closest = record;
            best = distance;
        }
    }
    return closest;
}

int TouchControls::GetClosestFingerId(engine::Vec2 screenPos) const {
    auto closest = GetClosestTouch(screenPos);
    return closest ? closest->touch.fingerId : -1;
}

void TouchControls::AssignDragObjectToTouch(TouchInput& touchInput, engine::Transform* dragObject) {
    if (auto* controller = Controller()) controller->AssignDragObjectToTouch(touchInput, dragObject);
}

void TouchControls::ChangeTouchToCameraScroll(TouchInput& touchInput) {
    touchInput.type = TOUCH_TYPE::CAMERA_SCROLL;
    if (auto* controller = Controller()) controller->ChangeTouchToCameraScroll(touchInput);
}

void TouchControls::CancelAllTouches() {
    const std::vector<engine::Touch> touches = engine::Input::touches();
    for (const engine::Touch& touch : touches) {
        std::shared_ptr<TouchInput> record = Find(touch.fingerId);
        if (!record) continue;
        if (auto* controller = Controller()) controller->TouchCancel(*record);
        TouchEndedEvent.Invoke(*record);
        Forget(touch.fingerId);
    }
    activeTouches_.clear();
}

void TouchControls::ClearAllTouches(engine::Scene*) {
    activeTouches_.clear();
    platform::Log::Info("TOUCHCONTROLS - Touches cleared.");
}

void TouchControls::CancelAllTouchesOnSceneChange(const std::string&) { CancelAllTouches(); }

std::shared_ptr<TouchInput> TouchControls::Find(int fingerId) const {
    for (const auto& [id, record] : activeTouches_)
        if (id == fingerId) return record;
    return nullptr;
}

void TouchControls::Forget(int fingerId) {
    std::erase_if(activeTouches_, [fingerId](const auto& entry) { return entry.first == fingerId; });
}

ISceneTouchController* TouchControls::Controller(bool warn) {
    // Only a finger that comes down with nobody to take it is worth a word: the ends and
    // cancels of a scene change arrive while the next scene installs its controller.
    if (warn && !activeTouchController && !warnedNoController_) {
        warnedNoController_ = true;
        platform::Log::Warning(
            "TouchControls: no scene touch controller is installed; install one with SetInterface on the "
            "scene's first frame. Touches reach only the touch events until then.");
    }
    return activeTouchController.get();
}

#pragma once
#include <map>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "foundation/touch/ISceneTouchController.h"

namespace engine {
class Transform;
}
class IDraggable;

/// What a finger means in the house: it taps a world object, drags one, scrolls the camera
/// sideways or belongs to the UI. It keeps the camera rig's follow, group and standard cameras in
/// step with the drags, and the house controller's dragged-creature flags. Installed on the
/// scene's TouchControls, which owns it; the camera and flag steps are skipped in a scene without
/// a camera rig or house controller.
class HouseTouchController : public ISceneTouchController {
public:
    /// Length of every pick ray and query, world units.
    static constexpr float RAYCAST_DISTANCE = 50;
    /// Screen pixels a finger may travel (in total) before its tap is cancelled.
    static constexpr float MAX_CLICK_DISTANCE = 25;
    /// World z the pick rays start at; they run along +z, away from the camera.
    static constexpr float RAY_START_Z = -20;
    /// Hits kept per pick query.
    static constexpr int MAX_PICK_HITS = 5;

    void TouchBegin(TouchInput& touch) override;
    void TouchContinue(TouchInput& touch, engine::TouchPhase phase) override;
    void TouchEnd(TouchInput& touch) override;
    void TouchCancel(TouchInput& touch) override;
    void AssignDragObjectToTouch(TouchInput& touch, engine::Transform* dragObject) override;
    void ChangeTouchToCameraScroll(TouchInput& touch) override;

    /// Some object being dragged still exists.
    bool isDraggingObjects() const;

    /// Fingers taking part in scrolling, in the order they joined; only the last one scrolls.
    const std::vector<int>& scrollTouchOrder() const { return scrollTouchOrder_; }
    /// Some finger takes part in scrolling.
    bool draggingCamera() const { return draggingCamera_; }
    /// A drag has started since all drags last ended.
    bool draggingObject() const { return draggingObject_; }
    /// The dragged objects in the order their drags started (destroyed ones test false).
    const std::vector<engine::Ref<engine::Transform>>& draggingObjects() const { return draggingObjects_; }
    /// The world x step of the last scroll.
    engine::Vec3 posDelta() const { return posDelta_; }

private:
    // Picking.
    std::vector<engine::Transform*> PickAt(engine::Vec2 screenPos, bool with2D) const;
    // Scrolling.
    void StartScroll(const TouchInput& touch);
    void ContinueScroll(const TouchInput& touch, engine::TouchPhase phase);
    void EndScroll(const TouchInput& touch);
    void JoinScroll(int fingerId);
    // Taps and drags.
    void ContinueClick(TouchInput& touch, engine::TouchPhase phase);
    void EndClick(TouchInput& touch);
    void CancelClick(TouchInput& touch);
    bool TryStartDrag(TouchInput& touch, engine::Transform* hitTransform);
    bool CheckDraggableAlreadyInDrag(const TouchInput& touch, const IDraggable* draggable) const;
    void EndDrag(TouchInput& touch, bool cancel);
    void SetDraggingObjectsToParent(engine::Transform* newParent);
    /// The live virtual camera's object, or null without a rig.
    engine::Transform* ActiveCameraTransform() const;
    void UpdateDraggedFlags() const;

    std::vector<int> scrollTouchOrder_;
    // Instance id → the parent the transform gets back when its drag ends (always the scene root).
    std::map<int, engine::Ref<engine::Transform>> originalDragObjectParents_;
    bool draggingCamera_ = false;
    bool draggingObject_ = false;
    std::vector<engine::Ref<engine::Transform>> draggingObjects_;
    int lastPosFingerID_ = -1;
    engine::Vec2 lastPos_;
    engine::Vec3 posDelta_;
    // Fingers that went down on their draggable's own collider: theirs to drag even when the
    // creature has walked on from under them by the time the finger has travelled far enough.
    std::set<int> gripped_;
};

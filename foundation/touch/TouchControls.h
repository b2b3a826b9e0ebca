#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/touch/ISceneTouchController.h"
#include "foundation/touch/TouchInput.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

/// The touch hub of a scene: polls the engine's touches every frame, keeps one TouchInput per
/// finger from Began to Ended or Canceled, and hands every change to the scene's touch
/// controller. One per scene (not kept across scenes); a second copy removes its component.
class TouchControls : public engine::Behaviour {
public:
    /// Recent-movement distance in pixels below which a moving finger counts as stationary.
    static constexpr float DRAG_THRESHOLD = 10;
    /// The live hub of the current scene.
    static inline engine::Ref<TouchControls> Instance;
    /// Camera scrolling allowed; read by the scene controllers.
    static inline bool canMoveCamera = true;

    /// Handlers of the three touch events get the finger's record for the duration of the call.
    using TouchEventHandler = engine::Event<TouchInput&>;
    /// Raised after the controller's TouchBegin.
    TouchEventHandler TouchBeganEvent;
    /// Raised after the controller's TouchContinue of a Moved touch.
    TouchEventHandler TouchMovedEvent;
    /// Raised before the controller's TouchEnd, and after its TouchCancel when touches are cancelled.
    TouchEventHandler TouchEndedEvent;

    /// The scene's controller; owned by the hub while installed.
    std::shared_ptr<ISceneTouchController> activeTouchController;

    /// Records by finger id, in the order the fingers touched down.
    const std::vector<std::pair<int, std::shared_ptr<TouchInput>>>& activeTouches() const { return activeTouches_; }

    /// Touch handling on (true when created). Setting it alone switches without cancelling.
    bool touchesEnabled() const { return touchesEnabled_; }
    void SetTouchesEnabled(bool enabled) { touchesEnabled_ = enabled; }
    /// Off: cancels every active touch first, then switches handling off. On: switches it on.
    void EnableTouches(bool enable);
    /// Installs the scene's controller.
    void SetInterface(std::shared_ptr<ISceneTouchController> touchController);
    /// Off: every camera-scroll finger gets TouchEnd and is forgotten; then sets canMoveCamera.
    void ToggleCameraDrag(bool enabled);
    /// Some finger drags an object.
    bool IsDragging() const;
    /// Some finger drags exactly this object.
    bool IsDraggingObject(const IDraggable* draggableObject) const;
    /// The finger nearest to a screen position (the earliest on a tie), or nullptr with none down.
    std::shared_ptr<TouchInput> GetClosestTouch(engine::Vec2 screenPos) const;
    /// The nearest finger's id; -1 when no finger is down.
    int GetClosestFingerId(engine::Vec2 screenPos) const;
    /// Forwards to the scene controller.
    void AssignDragObjectToTouch(TouchInput& touchInput, engine::Transform* dragObject);
    /// Makes the finger a camera scroll, then tells the scene controller.
    void ChangeTouchToCameraScroll(TouchInput& touchInput);
    /// Every finger the engine still reports gets TouchCancel and TouchEndedEvent; all records go.
    void CancelAllTouches();
    /// Forgets every record without telling anyone (a scene was unloaded).
    void ClearAllTouches(engine::Scene* scene);
    /// CancelAllTouches, in the shape of a scene-loaded handler.
    void CancelAllTouchesOnSceneChange(const std::string& sceneName);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::shared_ptr<TouchInput> Find(int fingerId) const;
    void Forget(int fingerId);
    void Began(const engine::Touch& touch);
    void Continued(TouchInput& record, const engine::Touch& touch);
    void Ended(const std::shared_ptr<TouchInput>& record, const engine::Touch& touch);
    ISceneTouchController* Controller(bool warn = false);
    bool IsLive() const { return Instance.get() == this; }

    std::vector<std::pair<int, std::shared_ptr<TouchInput>>> activeTouches_;
    bool touchesEnabled_ = true;
    bool warnedNoController_ = false;
    int sceneUnloadedToken_ = 0;
};

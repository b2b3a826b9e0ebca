#pragma once
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Canvas;
class EventSystem;
class GraphicRaycaster;
class Selectable;

/// Drives the UI each frame. Input stage (after the input poll): updates the canvases, then the
/// current event system turns this frame's touches into pointer events. Render stage: updates
/// the canvases again and refreshes the widgets' colour transitions, so the frame ends with the
/// UI in its final state. UI components register here while enabled.
class UIModule final : public EngineModule {
public:
    /// Makes sure the input module polls before this module reads its touches.
    UIModule();

    /// The module of the current engine, made on first use.
    static UIModule& Current();
    /// The module of the current engine if it was made, else nullptr (no engine: nullptr too).
    static UIModule* Find();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void Register(GraphicRaycaster* raycaster);
    void Unregister(GraphicRaycaster* raycaster);
    void Register(Selectable* selectable);
    void Unregister(Selectable* selectable);
    void Register(EventSystem* eventSystem);
    void Unregister(EventSystem* eventSystem);

    /// The first enabled event system still enabled, in the order they were enabled; or nullptr.
    EventSystem* currentEventSystem() const;
    /// Enabled root canvases, front first (sort order, then the later-made canvas first).
    std::vector<Canvas*> rootCanvasesFrontFirst() const;
    /// Enabled selectables, in the order they were enabled.
    std::vector<Selectable*> selectables() const;

    /// Scaler, layouts and placement of every enabled root canvas.
    void UpdateCanvases();
    /// Every UI element under the screen point, front first: canvases by sort order (ties: the
    /// later-made canvas first), then by depth within a canvas.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;

    void OnInput() override;
    void OnRender() override;

private:
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<GraphicRaycaster>> raycasters_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<Ref<EventSystem>> eventSystems_;
};

}  // namespace engine

#pragma once
#include <functional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/DrawOrder.h"

namespace engine {

class Behaviour;
class Renderer;

/// What one enabled camera sees: its view rectangle in world x-y and the layers it draws.
struct CameraView {
    Rect area;
    /// Bit i set: objects on layer i are drawn.
    int cullingMask = ~0;
};

/// The render stage, and the keeper of the draw list. Every renderer registers here when it is
/// enabled and stays until the render stage finds it disabled, inactive or destroyed (it
/// registers again when it is enabled again), so the list is kept without looking at any other
/// object. DrawList hands each back end the same pieces in the same order (DrawOrder's rules).
///
/// The stage first updates every enabled renderer's `isVisible` against the cameras' views and
/// calls the visibility hooks of the objects whose visibility changed, in the order the
/// renderers were enabled. The cameras are supplied by a provider, so the camera code can plug in
/// without this module knowing it; with no provider nothing is visible.
class RenderModule : public EngineModule {
public:
    /// Gives the views of the enabled cameras, in any order.
    using ViewProvider = std::function<std::vector<CameraView>()>;
    /// Replaces the source of camera views (empty function: no cameras).
    void SetViewProvider(ViewProvider provider) { provider_ = std::move(provider); }
    /// Whether `view` sees bounds on `layer`: the layer is drawn and the x-y extents overlap with
    /// positive area (touching edges do not count).
    static bool Sees(const CameraView& view, const Bounds& bounds, int layer);

    /// Adds an enabled renderer once; it stays until it is disabled or destroyed.
    void Add(Renderer* renderer);

    /// What `view` draws, back to front (DrawOrder): every registered renderer that is drawn
    /// (DrawOrder::IsDrawn with the view's culling mask), and the drawn ones among `others`,
    /// pieces that are not renderers which a back end draws itself (world skeletons; a renderer
    /// given there is left out, being in the list already). Camera renders into textures and the
    /// desktop window both draw this list.
    std::vector<DrawItem> DrawList(const DrawView& view, const std::vector<Behaviour*>& others = {}) const;

    /// Updates visibility and calls the hooks of objects whose visibility changed.
    void OnRender() override;

private:
    ViewProvider provider_;
    std::vector<Ref<Renderer>> renderers_;
};

}  // namespace engine

#pragma once
#include <functional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Renderer;

/// What one enabled camera sees: its view rectangle in world x-y and the layers it draws.
struct CameraView {
    Rect area;
    /// Bit i set: objects on layer i are drawn.
    int cullingMask = ~0;
};

/// The render stage. First it updates every enabled renderer's `isVisible` against the cameras'
/// views and calls the visibility hooks of the objects whose visibility changed, in the order the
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
    /// Updates visibility and calls the hooks of objects whose visibility changed.
    void OnRender() override;

private:
    ViewProvider provider_;
    std::vector<Ref<Renderer>> renderers_;
};

}  // namespace engine

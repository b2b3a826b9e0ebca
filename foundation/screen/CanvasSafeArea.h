#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

/// The safe-area canvas. The first one is the instance; a later one removes its component.
class CanvasSafeArea : public engine::Behaviour {
public:
    /// The first safe-area canvas.
    static inline engine::Ref<CanvasSafeArea> Instance;
    /// Its canvas, taken when it is created.
    engine::Ref<engine::Canvas> canvas;

    /// The camera's world half-extents (CameraExtentions::Extents); the safe area takes nothing
    /// off, so hint markers keep to the edges of the whole view.
    static engine::Vec2 GetCameraExtentsWithSafeArea(const engine::Camera* camera);

    void Awake() override;
    void OnDestroy() override;
};

#pragma once
#include <memory>

#include "engine/camera/CameraExtension.h"
#include "engine/camera/ConfinerShape.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

/// Keeps the whole view of its virtual camera inside a polygon, after the body stage: the view
/// centre moves to the nearest place where the view rectangle fits. On an axis where the view is
/// larger than the polygon, the view is centred on the polygon; where the view fits the polygon's
/// box but nowhere in its shape, it is kept as far inside as a shrunken view fits. The correction
/// goes into the state, not into the virtual camera's object.
class CameraConfiner2D : public CameraExtension {
public:
    CameraConfiner2D();
    ~CameraConfiner2D() override;

    /// When set, the correction moves the virtual camera itself (its raw position, which is written
    /// back to its object) rather than only its view: a body that frames from the object's place
    /// then starts where the view is, and no travel past the edge piles up to be undone later.
    bool confineCameraObject = false;

    /// The polygon to stay inside (nullptr: no confinement).
    void SetBoundingShape(ConfinerShape* shape);
    ConfinerShape* boundingShape() const { return shape_.get(); }
    /// Drops the cached region of allowed view centres so the next update rebuilds it. The cache
    /// also rebuilds by itself when the polygon's corners or the view size change.
    void InvalidateCache();

    /// The allowed view centre nearest to `centre` for a view of `halfExtents` (half width, half
    /// height); `centre` unchanged without a usable shape.
    Vec2 Confine(Vec2 centre, Vec2 halfExtents);

    void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                   float deltaTime) override;

private:
    struct Region;
    Ref<ConfinerShape> shape_;
    std::unique_ptr<Region> region_;
};

}  // namespace engine

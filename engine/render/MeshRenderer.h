#pragma once
#include "engine/render/Renderer.h"

namespace engine {

/// Draws the mesh of the MeshFilter on its object; its bounds are that mesh's bounds through the
/// transform.
class MeshRenderer : public Renderer {
public:
    Bounds localBounds() const override;
    /// A mesh with vertices is held by the object's MeshFilter.
    bool hasGeometry() const override;
};

}  // namespace engine

/*
 * Answers bounds and visibility queries from the shared mesh of the object's MeshFilter, without
 * triggering a copy; no filter or mesh means default bounds and no geometry.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::localBounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter && filter->sharedMesh() ? filter->sharedMesh()->bounds() : Bounds();
}

bool MeshRenderer::hasGeometry() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter && filter->sharedMesh() && filter->sharedMesh()->vertexCount() > 0;
}

}  // namespace engine

/*
 * Answers from the mesh of the MeshFilter, looked up on each call, so nothing here goes stale when
 * the mesh is swapped.
 */
#include "engine/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::localBounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter && filter->sharedMesh() ? filter->sharedMesh()->bounds() : Bounds();
}

// A mesh with no vertices counts as no geometry.
bool MeshRenderer::hasGeometry() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter && filter->sharedMesh() && filter->sharedMesh()->vertexCount() > 0;
}

}  // namespace engine

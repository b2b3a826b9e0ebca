/*
 * Turns the authored vertex, triangle and UV lists into a mesh and hands it to the mesh holder.
 * Start and UpdateMesh both build through BuildInto, but only UpdateMesh looks up unset components
 * and updates the collider. Each build makes a new mesh.
 */
#include "foundation/common/CustomMeshFilter.h"

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "platform/Log.h"

bool CustomMeshFilter::BuildInto(engine::MeshFilter& filter) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(verts);
    // A rejected list ends the build before the holder is touched, so it keeps the mesh it had.
    if (!mesh->SetTriangles(tris) || !mesh->SetUVs(uvs)) {
        platform::Log::Error("CustomMeshFilter on '" + name() + "': the authored mesh is not valid; it was not built.");
        return false;
    }
    filter.SetMesh(mesh);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    return true;
}

void CustomMeshFilter::UpdateMesh() {
    if (!meshFilter) meshFilter = GetComponent<engine::MeshFilter>();
    if (!meshCollider) meshCollider = GetComponent<engine::MeshCollider>();
    if (!meshFilter) {
        platform::Log::Error("CustomMeshFilter on '" + name() + "' has no mesh holder; the mesh was not built.");
        return;
    }
    // After a failed build the collider is left alone too.
    if (!BuildInto(*meshFilter)) return;
    if (meshCollider) meshCollider->SetSharedMesh(meshFilter->mesh());
}

void CustomMeshFilter::Start() {
    if (!meshFilter) {
        platform::Log::Error("CustomMeshFilter on '" + name() + "' has no mesh holder set; the mesh was not built.");
        return;
    }
    BuildInto(*meshFilter);
}

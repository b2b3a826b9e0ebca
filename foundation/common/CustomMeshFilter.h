#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class MeshFilter;
class MeshCollider;
}  // namespace engine

/// Builds a mesh from authored vertices, texture coordinates and triangles (floors and walls
/// whose shape is set in the scene data).
class CustomMeshFilter : public engine::Behaviour {
public:
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshCollider> meshCollider;
    std::vector<engine::Vec3> verts = std::vector<engine::Vec3>(4);
    std::vector<engine::Vec2> uvs = std::vector<engine::Vec2>(4);
    /// Vertex indexes, three per triangle.
    std::vector<int> tris = std::vector<int>(6);

    /// Builds a new mesh, gives it to the mesh holder (found on the object when not set) and
    /// then the holder's mesh to the collider (likewise).
    void UpdateMesh();
    /// On the first frame the mesh goes to the holder only; nothing is looked up.
    void Start() override;

private:
    bool BuildInto(engine::MeshFilter& filter);
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Triangle geometry in an object's own space: vertices with uvs, index triples, and the derived
/// bounds, normals and tangents. Shared by std::shared_ptr between mesh holders and colliders.
/// Setters check their input against the vertices; bad input is logged and leaves the mesh as it was.
class Mesh {
public:
    explicit Mesh(std::string name = "") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    /// Replaces the vertices. Per-vertex data of another length (uvs, normals, tangents) is dropped,
    /// and so are triangles that would point past the new vertices.
    void SetVertices(std::vector<Vec3> vertices);
    /// One texture coordinate per vertex; SetUVs refuses another count.
    const std::vector<Vec2>& uv() const { return uv_; }
    bool SetUVs(std::vector<Vec2> uv);
    /// Index triples into the vertices, clockwise seen from the front. SetTriangles refuses indices
    /// outside the vertices or a count that is not a multiple of 3, and recalculates the bounds.
    const std::vector<int>& triangles() const { return triangles_; }
    bool SetTriangles(std::vector<int> triangles);
    /// One unit normal per vertex, once calculated.
    const std::vector<Vec3>& normals() const { return normals_; }
    /// One unit tangent per vertex, w = +1 or -1 (handedness of the uv frame), once calculated.
    const std::vector<Vec4>& tangents() const { return tangents_; }
    /// Bounds of every vertex in the mesh's space.
    const Bounds& bounds() const { return bounds_; }

    /// Bounds of all vertices (zero-size at the origin when there are none).
    void RecalculateBounds();
    /// Each vertex's normal: the area-weighted sum of its triangles' normals, normalized.
    void RecalculateNormals();
    /// Tangents along increasing u from the uvs and normals (normals are calculated first when
    /// missing); without uvs it is logged and skipped.
    void RecalculateTangents();
    /// Removes all geometry.
    void Clear();

private:
    std::string name_;
    std::vector<Vec3> vertices_;
    std::vector<Vec2> uv_;
    std::vector<int> triangles_;
    std::vector<Vec3> normals_;
    std::vector<Vec4> tangents_;
    Bounds bounds_;
};

}  // namespace engine

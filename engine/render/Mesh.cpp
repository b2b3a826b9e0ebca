/*
 * Keeps triangle geometry consistent and derives bounds, normals and tangents from it. Vertices go
 * in first, because the uv and triangle setters check their input against the vertex count. The
 * normal and tangent passes then index the arrays without checks and rely on those setters.
 * Normals and tangents are calculated only on request, tangents last, since they need uvs and
 * normals.
 */
#include "engine/render/Mesh.h"

#include <cmath>

#include "platform/Log.h"

namespace engine {
namespace {

std::vector<Vec3> AreaWeightedNormals(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
    std::vector<Vec3> normals(vertices.size());
    // Adding 2 to t, rather than subtracting from the unsigned size, keeps an empty list from
    // wrapping around.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // Unnormalized, so bigger triangles weigh more; clockwise from the front points at the viewer.
        Vec3 face = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& n : normals) n = n.Normalized();
    return normals;
}

}  // namespace

void Mesh::SetVertices(std::vector<Vec3> vertices) {
    vertices_ = std::move(vertices);
    // Data of a matching count is kept as it is, not recalculated for the new positions.
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (tangents_.size() != vertices_.size()) tangents_.clear();
    // Only the upper limit needs a test, since SetTriangles has already refused negative indices.
    // One bad index drops the whole list, and the loop must stop there because clearing
    // invalidates its iterators.
    for (int index : triangles_)
        if (index >= vertexCount()) {
            platform::Log::Error("Mesh \"" + name_ + "\": the new vertices are too few for its triangles; "
                                 "the triangles are dropped.");
            triangles_.clear();
            break;
        }
}

bool Mesh::SetUVs(std::vector<Vec2> uv) {
    if (uv.size() != vertices_.size()) {
        platform::Log::Error("Mesh \"" + name_ + "\": " + std::to_string(uv.size()) + " uvs for " +
                             std::to_string(vertices_.size()) + " vertices; set one uv per vertex. Unchanged.");
        return false;
    }
    uv_ = std::move(uv);
    return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        platform::Log::Error("Mesh \"" + name_ + "\": " + std::to_string(triangles.size()) +
                             " triangle indices is not a multiple of 3. Unchanged.");
        return false;
    }
    // The whole list is checked before anything is stored, so a refusal leaves the old triangles
    // intact. An empty list passes.
    for (int index : triangles)
        if (index < 0 || index >= vertexCount()) {
            platform::Log::Error("Mesh \"" + name_ + "\": triangle index " + std::to_string(index) +
                                 " lies outside its " + std::to_string(vertexCount()) + " vertices. Unchanged.");
            return false;
        }
    triangles_ = std::move(triangles);
    RecalculateBounds();
    return true;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts at the first vertex, not at the origin: x values 5 and 7 give 5 to 7, not 0 to 7.
    bounds_ = Bounds(vertices_.front(), Vec3::zero());
    for (const Vec3& v : vertices_) bounds_.Encapsulate(v);
}

void Mesh::RecalculateNormals() { normals_ = AreaWeightedNormals(vertices_, triangles_); }

void Mesh::RecalculateTangents() {
    if (uv_.size() != vertices_.size()) {
        platform::Log::Error("Mesh \"" + name_ + "\" has no uvs; tangents need them. Skipped.");
        return;
    }
    // Normals of the right count are reused, even if the triangles have changed since.
    if (normals_.size() != vertices_.size()) RecalculateNormals();
    std::vector<Vec3> alongU(vertices_.size()), alongV(vertices_.size());
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        Vec3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
        Vec2 d1 = uv_[b] - uv_[a], d2 = uv_[c] - uv_[a];
        // Solves for how position changes along u and v. With uv edges (1, 0) and (0, 1), det is
        // 1, u is e1 and v is e2; with the first edge mirrored to (-1, 0), det is -1 and u becomes
        // -e1.
        float det = d1.x * d2.y - d2.x * d1.y;
        if (std::fabs(det) < 1e-12f) continue;  // degenerate uvs give no direction
        float r = 1.0f / det;
        Vec3 u = (e1 * d2.y - e2 * d1.y) * r;
        Vec3 v = (e2 * d1.x - e1 * d2.x) * r;
        for (int i : {a, b, c}) {
            alongU[i] += u;
            alongV[i] += v;
        }
    }
    tangents_.assign(vertices_.size(), Vec4{});
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vec3& n = normals_[i];
        // Gram-Schmidt: the part of the u direction that lies in the surface.
        Vec3 t = (alongU[i] - n * Vec3::Dot(n, alongU[i])).Normalized();
        // The sign tells whether the cross product of normal and tangent follows increasing v;
        // mirrored uvs give -1, and a zero dot product counts as +1.
        float w = Vec3::Dot(Vec3::Cross(n, t), alongV[i]) < 0 ? -1.0f : 1.0f;
        tangents_[i] = Vec4{t.x, t.y, t.z, w};
    }
}

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    triangles_.clear();
    normals_.clear();
    tangents_.clear();
    bounds_ = Bounds();
}

}  // namespace engine

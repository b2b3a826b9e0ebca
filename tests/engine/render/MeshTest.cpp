/*
 * Checks the geometry a mesh derives from its vertices and triangles, its refusal of lists that do
 * not fit together, and the way a renderer takes its bounds from the mesh in the filter beside it.
 * Refused input must leave the earlier geometry in place, so those tests compare the state after
 * each failed call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

void ExpectBounds(const Bounds& b, Vec3 center, Vec3 size) {
    EXPECT_NEAR(b.center.x, center.x, 1e-5);
    EXPECT_NEAR(b.center.y, center.y, 1e-5);
    EXPECT_NEAR(b.center.z, center.z, 1e-5);
    EXPECT_NEAR(b.size().x, size.x, 1e-5);
    EXPECT_NEAR(b.size().y, size.y, 1e-5);
    EXPECT_NEAR(b.size().z, size.z, 1e-5);
}

TEST(Mesh, RecalculatedBoundsNormalsAndTangents) {
    Mesh quad("quad");
    // The fifth vertex belongs to no triangle but stretches the box: x runs from -1 to 3 and z
    // from 0 to 2, giving centre (1, 0, 1) and size (4, 2, 2).
    quad.SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {3, 0, 2}});
    ASSERT_TRUE(quad.SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, 1}}));
    ASSERT_TRUE(quad.SetTriangles({0, 1, 2, 0, 2, 3}));
    quad.RecalculateBounds();
    ExpectBounds(quad.bounds(), {1, 0, 1}, {4, 2, 2});  // every vertex counts, used or not
    quad.RecalculateNormals();
    quad.RecalculateTangents();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Clockwise as seen by the camera: the normal faces it.
        EXPECT_EQ(quad.normals()[i], (Vec3{0, 0, -1}));
        // u grows along x in these uvs, so the tangent points along +x. Only the size of w is
        // checked, not its sign.
        EXPECT_NEAR(quad.tangents()[i].x, 1, 1e-6);
        EXPECT_NEAR(quad.tangents()[i].y, 0, 1e-6);
        EXPECT_NEAR(std::fabs(quad.tangents()[i].w), 1, 1e-6);
    }
    EXPECT_EQ(quad.normals()[4], Vec3::zero());  // in no triangle

    // A vertex shared by a big and a small triangle leans towards the big one.
    Mesh tent;
    tent.SetVertices({{0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {0, 0, 1}, {0, 1, 0}});
    tent.SetTriangles({0, 1, 2, 0, 3, 4});
    tent.RecalculateNormals();
    // The cross products are (0, 0, -16) and (-1, 0, 0), so the weighted sum has z of about
    // -0.998. Averaging unit normals would give only -0.707 and fail here.
    EXPECT_LT(tent.normals()[0].z, -0.9f);
}

TEST(Mesh, BadGeometryIsRefusedAndLeavesTheMesh) {
    testsupport::LogCapture log;
    Mesh mesh("strip");
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
    // Each call breaks one rule: an index past the last vertex, a count that is no multiple of
    // three, and one uv for three vertices.
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1}));
    EXPECT_FALSE(mesh.SetUVs({{0, 0}}));
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(log.Has("Mesh \"strip\": triangle index 3 lies outside its 3 vertices. Unchanged.")) << log.Dump();
    mesh.RecalculateTangents();
    EXPECT_TRUE(log.Has("Mesh \"strip\" has no uvs; tangents need them. Skipped.")) << log.Dump();
    EXPECT_TRUE(mesh.tangents().empty());

    // Fewer vertices than the triangles use: the triangles go.
    mesh.SetVertices({{0, 0, 0}});
    EXPECT_TRUE(mesh.triangles().empty());
}

TEST(MeshRenderer, BoundsComeFromTheHeldMeshThroughTheTransform) {
    Engine engine;
    GameObject* creature = GameObject::Create("creature");
    creature->transform()->SetPosition({10, 0, 0});
    creature->transform()->SetLocalScale({2, 2, 2});
    auto* filter = creature->AddComponent<MeshFilter>();
    auto* renderer = creature->AddComponent<MeshRenderer>();
    EXPECT_FALSE(renderer->hasGeometry());
    // Without a mesh the bounds shrink to a point at the transform's position.
    ExpectBounds(renderer->bounds(), {10, 0, 0}, {0, 0, 0});

    auto mesh = std::make_shared<Mesh>("body");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    filter->SetMesh(mesh);
    EXPECT_EQ(filter->mesh(), mesh);  // given as its own: no copy
    // The mesh spans 0 to 1 in x and y. Scaled by 2 and moved by 10 in x, it spans 10 to 12 and 0
    // to 2.
    ExpectBounds(renderer->bounds(), {11, 1, 0}, {2, 2, 0});

    // A shared mesh is copied on first use of mesh(); the original stays as it was.
    auto* other = GameObject::Create("other")->AddComponent<MeshFilter>();
    other->SetSharedMesh(mesh);
    other->mesh()->SetVertices({{5, 5, 5}});
    EXPECT_EQ(mesh->vertexCount(), 3);
    // The copy made by mesh() has also become what sharedMesh() returns.
    EXPECT_EQ(other->sharedMesh()->vertexCount(), 1);
}

}  // namespace

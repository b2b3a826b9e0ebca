/*
 * Checks the two ways in which authored vertices and triangles become a mesh. UpdateMesh called
 * directly finds the filter and the collider on its own object, while the first frame uses only
 * the mesh holder that was set and leaves the collider alone. A ray cast at the wall shows whether
 * the collider received the mesh.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/physics/Physics.h"
#include "foundation/common/CustomMeshFilter.h"

using namespace engine;

class CustomMeshFilterTest : public testsupport::EngineTest {
protected:
    // A 4 x 2 wall standing at z 5, facing the camera.
    void Author(CustomMeshFilter& custom) {
        custom.verts = {{-2, 0, 5}, {-2, 2, 5}, {2, 2, 5}, {2, 0, 5}};
        custom.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // The two triangles share the diagonal from vertex 0 to vertex 2. Each index must be below
        // 4, the number of vertices.
        custom.tris = {0, 1, 2, 0, 2, 3};
    }
};

TEST_F(CustomMeshFilterTest, UpdateMeshFindsItsPartsAndGivesTheMeshToTheCollider) {
    GameObject* wall = GameObject::Create("wall");
    auto* filter = wall->AddComponent<MeshFilter>();
    wall->AddComponent<MeshCollider>();
    auto* custom = wall->AddComponent<CustomMeshFilter>();
    Author(*custom);
    custom->UpdateMesh();
    ASSERT_TRUE(filter->mesh());
    EXPECT_EQ(filter->mesh()->vertexCount(), 4);
    EXPECT_FLOAT_EQ(filter->mesh()->bounds().size().x, 4);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, -20}, {0, 0, 1}, hit, 50));
    // The ray starts at z -20 and the wall stands at z 5, so the distance is 25, within the limit
    // of 50.
    EXPECT_NEAR(hit.distance, 25, 1e-4f);
}

TEST_F(CustomMeshFilterTest, FirstFrameBuildsTheHolderOnlyAndLooksNothingUp) {
    GameObject* wall = GameObject::Create("wall");
    auto* filter = wall->AddComponent<MeshFilter>();
    wall->AddComponent<MeshCollider>();
    auto* custom = wall->AddComponent<CustomMeshFilter>();
    Author(*custom);
    StepFrames(1);
    EXPECT_FALSE(filter->sharedMesh());  // the holder was not set, so nothing was looked up
    EXPECT_TRUE(log.HasContaining("has no mesh holder set"));

    // Too late for this component, whose first frame has passed. The floor below gets its holder
    // before its first frame and is built.
    custom->meshFilter = filter;
    StepFrames(1);  // Start runs once only
    EXPECT_FALSE(filter->sharedMesh());
    GameObject* floor = GameObject::Create("floor");
    auto* floorFilter = floor->AddComponent<MeshFilter>();
    floor->AddComponent<MeshCollider>();
    auto* floorMesh = floor->AddComponent<CustomMeshFilter>();
    Author(*floorMesh);
    floorMesh->meshFilter = floorFilter;
    StepFrames(1);
    ASSERT_TRUE(floorFilter->sharedMesh());
    RaycastHit hit;
    // The floor has the same vertices as the wall, so this ray would hit if either collider had
    // been given a mesh.
    EXPECT_FALSE(Physics::Raycast({0, 1, -20}, {0, 0, 1}, hit, 50));  // the collider was left alone
}

TEST_F(CustomMeshFilterTest, InvalidAuthoredTrianglesAreRefused) {
    GameObject* wall = GameObject::Create("wall");
    auto* filter = wall->AddComponent<MeshFilter>();
    auto* custom = wall->AddComponent<CustomMeshFilter>();
    Author(*custom);
    // Index 9 is beyond the four vertices. The whole mesh is refused, including the use of the two
    // valid indices.
    custom->tris = {0, 1, 9};
    custom->UpdateMesh();
    EXPECT_FALSE(filter->sharedMesh());
    EXPECT_TRUE(log.HasContaining("not valid"));
}

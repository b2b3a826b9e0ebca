/*
 * Checks the table of layer names, the bit masks built from names, and the matrix that says which
 * layers collide. Layers are indexes from 0 to 31, and a layer's mask is 1 shifted left by its
 * index.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "tests/support/LogCapture.h"

using namespace engine;

TEST(Layers, NamesAndIndexesBothWays) {
    struct Row {
        const char* name;
        int layer;
    };
    const Row table[] = {{"Default", 0},         {"TransparentFX", 1},          {"Ignore Raycast", 2},
                         {"Background", 3},      {"Water", 4},                  {"UI", 5},
                         {"ObjectOfInterest", 6}, {"Animal", 7},                {"BackgroundRaycastable", 8},
                         {"Hat", 9},             {"MovingPlatform", 10},        {"WalkablePlatform", 11}};
    for (const Row& row : table) {
        EXPECT_EQ(Layers::NameToLayer(row.name), row.layer) << row.name;
        EXPECT_EQ(Layers::LayerToName(row.layer), row.name);
    }
    EXPECT_EQ(Layers::NameToLayer("IgnoreRaycast"), 2) << "the spelling without the blank names the same layer";
    EXPECT_EQ(Layers::NameToLayer("animal"), -1) << "names are case-sensitive";
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    // 12 is a valid index without a name, while 32 and -1 are out of range; the result is the same
    // empty string.
    EXPECT_EQ(Layers::LayerToName(12), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
}

TEST(Layers, MasksFromNames) {
    EXPECT_EQ(Layers::GetMask("Hat"), 1 << 9);
    EXPECT_EQ(Layers::GetMask("Animal", "Ignore Raycast"), (1 << 7) | (1 << 2));
    // Naming a layer twice changes nothing: 128 | 4 | 128 is still 132.
    EXPECT_EQ(Layers::GetMask("Animal", "IgnoreRaycast", "Animal"), (1 << 7) | (1 << 2));
    // The inverted mask is every layer but Background, so of bits 3 and 5 only bit 5 is left,
    // which is 32.
    EXPECT_EQ(~Layers::GetMask("Background") & Layers::GetMask("Background", "UI"), 1 << 5);
    EXPECT_EQ(Layers::DefaultRaycastLayers & Layers::GetMask("Ignore Raycast"), 0);

    testsupport::LogCapture log;
    // An unknown name adds no bit and is logged, while the known name beside it still counts.
    EXPECT_EQ(Layers::GetMask("Animal", "Animals"), 1 << 7);
    EXPECT_TRUE(log.HasContaining("no layer named \"Animals\""));
}

TEST(Layers, CollisionMatrixIsSymmetricAndChecksLayers) {
    LayerCollisionMatrix matrix;
    EXPECT_TRUE(matrix.Collides(7, 7));
    matrix.Ignore(7, 3);
    EXPECT_FALSE(matrix.Collides(7, 3));
    EXPECT_FALSE(matrix.Collides(3, 7));
    EXPECT_TRUE(matrix.Collides(7, 7));
    EXPECT_TRUE(matrix.Collides(31, 0));
    // Passing false lifts the ignore. The arguments are swapped on purpose, since one setting
    // serves both orders.
    matrix.Ignore(3, 7, false);
    EXPECT_TRUE(matrix.Collides(7, 3));

    testsupport::LogCapture log;
    matrix.Ignore(7, 32);
    EXPECT_TRUE(log.HasContaining("layers must lie in 0..31"));
    EXPECT_FALSE(matrix.Collides(-1, 0));
}

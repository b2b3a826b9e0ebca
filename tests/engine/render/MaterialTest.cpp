/*
 * Checks that a material stores its parameters by name, gives defaults for names never set, and
 * that a copy owns its values.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

using namespace engine;

namespace {

TEST(Material, ParametersByNameAndKind) {
    Material m("Sky");
    EXPECT_FALSE(m.HasProperty("_BottomColor"));
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_FLOAT_EQ(m.GetFloat("_Scale"), 0.0f);
    m.SetColor("_BottomColor", Color{0.1f, 0.2f, 0.3f, 1});
    m.SetInt("_PivotX", 2);
    m.SetVector("_PositionScale", Vec4{1, 2, 3, 4});
    m.SetTextureScale("_TiledTex", Vec2{100, 100});
    EXPECT_TRUE(m.HasProperty("_BottomColor"));
    EXPECT_TRUE(m.HasProperty("_PivotX"));
    EXPECT_TRUE(m.HasProperty("_TiledTex"));
    EXPECT_EQ(m.GetInt("_PivotX"), 2);
    // A stored int also reads as a float, just as a colour reads below as a vector with its r, g,
    // b, a in x, y, z, w.
    EXPECT_FLOAT_EQ(m.GetFloat("_PivotX"), 2.0f);
    EXPECT_EQ(m.GetVector("_PositionScale"), (Vec4{1, 2, 3, 4}));
    EXPECT_EQ(m.GetVector("_BottomColor"), (Vec4{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(m.GetTextureScale("_TiledTex"), (Vec2{100, 100}));
    // Setting just a tiling scale makes the name a property, while its texture stays null.
    EXPECT_EQ(m.GetTexture("_TiledTex"), nullptr);

    Material copy(m);
    copy.SetColor("_BottomColor", Color::black());
    EXPECT_EQ(m.GetColor("_BottomColor"), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(copy.GetTextureScale("_TiledTex"), (Vec2{100, 100}));
}

}  // namespace

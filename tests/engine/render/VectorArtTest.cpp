/*
 * Checks how JSON vector art is parsed and drawn into pixels. The drawing tests turn a text into a
 * VectorArt with ParseOk, rasterize it at a chosen size and sample the image with FromTop, whose
 * rows count down from the top while the art's y goes up by default. ExpectNear then compares the
 * samples with the constants below. The broken-file test calls Parse directly because it needs the
 * error text.
 */
#include <gtest/gtest.h>

#include "tests/desktop/TopRows.h"
#include "engine/render/ArtRasterizer.h"
#include "engine/render/VectorArt.h"

namespace {

using engine::ArtRasterizer;
using engine::VectorArt;

// A failed parse is recorded but does not stop the test, since EXPECT_TRUE is non-fatal; the empty
// VectorArt then avoids dereferencing an empty result.
VectorArt ParseOk(const std::string& text) {
    std::string error;
    auto art = VectorArt::Parse(text, "test.json", error);
    EXPECT_TRUE(art) << error;
    return art ? *art : VectorArt{};
}

void ExpectNear(engine::Color actual, engine::Color expected, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// These match #FF9F43 and #402010 in the JSON texts (0x9F is 159, 0x43 is 67), so a change has to
// be made in both places.
constexpr engine::Color kOrange{1, 159 / 255.0f, 67 / 255.0f, 1};
constexpr engine::Color kDark{0x40 / 255.0f, 0x20 / 255.0f, 0x10 / 255.0f, 1};
constexpr engine::Color kClear{0, 0, 0, 0};

TEST(VectorArt, BrokenFilesNameTheFileAndTheProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Messages count shapes from 1, call a named shape by its name ("ear") and put the parent in
    // front of a nested one, hence "shape 1 shape 1".
    const Case cases[] = {
        {"{", "does not read"},
        {R"({"shapes": []})", "needs \"size\""},
        {R"({"size": [0, 10], "shapes": []})", "size must be at least"},
        {R"({"size": [10, 10], "shapes": [{"fill": "#fff"}]})", "shape 1 needs one of"},
        {R"({"size": [10, 10], "shapes": [{"ellipse": {"center": [5, 5], "radius": 2}, "fill": "orange"}]})",
         "is not a colour"},
        {R"({"size": [10, 10], "shapes": [{"name": "ear", "path": "L 1 1 L 2 2 Z"}]})", "\"ear\" path must start with M"},
        {R"({"size": [10, 10], "shapes": [{"path": "M 1 1 Z"}]})", "path has no line"},
        {R"({"size": [10, 10], "shapes": [{"polygon": [[0,0],[1,1],[0,1]], "fill": {"linear": {"from": [0,0], "to": [0,1]}, "stops": ["#fff"]}}]})",
         "two or more stops"},
        {R"({"size": [10, 10], "shapes": [{"shapes": [{"ellipse": {"center": [1, 1], "radius": -1}}]}]})",
         "shape 1 shape 1 ellipse radius must be positive"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(VectorArt::Parse(c.text, "art/x.json", error)) << c.text;
        EXPECT_NE(error.find("art/x.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

TEST(VectorArt, FillOutlineAndClearOutsideLandWhereTheShapeIs) {
    // The outline is centred on the edge: width 5 on radius 40 covers distances 37.5 to 42.5 from
    // the centre.
    VectorArt art = ParseOk(R"({"size": [100, 100], "shapes": [
        {"ellipse": {"center": [50, 50], "radius": 40}, "fill": "#FF9F43",
         "outline": {"color": "#402010", "width": 5}}]})");
    auto image = ArtRasterizer::Rasterize(art, 100, 100);
    ASSERT_EQ(image.width(), 100);
    ExpectNear(testsupport::FromTop(image, 50, 50), kOrange);
    ExpectNear(testsupport::FromTop(image, 50, 10), kDark);  // on the edge, 40 px above the centre
    ExpectNear(testsupport::FromTop(image, 2, 2), kClear);
    // Drawn at twice the size, the same places scale with it.
    auto big = ArtRasterizer::Rasterize(art, 200, 200);
    ExpectNear(testsupport::FromTop(big, 100, 20), kDark);
    ExpectNear(testsupport::FromTop(big, 100, 100), kOrange);
    // Edges are smooth: the pixel astride the outer edge (42.5 px out) is half covered.
    float edgeAlpha = testsupport::FromTop(image, 50, 7).a;
    // The outer edge lies at 50 - 42.5 = 7.5, the middle of row 7. The wide bounds ask for partial
    // cover without fixing its exact amount.
    EXPECT_GT(edgeAlpha, 0.1f);
    EXPECT_LT(edgeAlpha, 0.9f);
}

TEST(VectorArt, YUpByDefaultAndYDownOnRequest) {
    // Both arts share this bar, 20 high at y 0: it fills rows 80 to 99 with y up and rows 0 to 19
    // with y down.
    const char* shapes = R"("shapes": [{"roundedRect": {"rect": [0, 0, 100, 20], "radius": 0}, "fill": "#FF9F43"}])";
    VectorArt up = ParseOk(std::string(R"({"size": [100, 100], )") + shapes + "}");
    VectorArt down = ParseOk(std::string(R"({"size": [100, 100], "yDown": true, "pivot": [0.5, 0], )") + shapes + "}");
    auto upImage = ArtRasterizer::Rasterize(up, 100, 100);
    auto downImage = ArtRasterizer::Rasterize(down, 100, 100);
    ExpectNear(testsupport::FromTop(upImage, 50, 95), kOrange);  // bottom rows (rows count from the top)
    ExpectNear(testsupport::FromTop(upImage, 50, 5), kClear);
    ExpectNear(testsupport::FromTop(downImage, 50, 5), kOrange);
    ExpectNear(testsupport::FromTop(downImage, 50, 95), kClear);
    EXPECT_FLOAT_EQ(down.pivot().y, 1.0f);  // the top edge, in the game's y-up terms
}

TEST(VectorArt, GradientsTransformsAndHoles) {
    // The ring's outer square runs counterclockwise and its inner one clockwise, which leaves a
    // hole under both the nonzero and the even-odd rule.
    VectorArt art = ParseOk(R"({"size": [100, 100], "shapes": [
        {"name": "sky", "roundedRect": {"rect": [0, 0, 100, 100]},
         "fill": {"linear": {"from": [0, 100], "to": [0, 0]}, "stops": ["#FFFFFF", "#000000"]}},
        {"name": "ring", "path": "M 20 20 L 80 20 L 80 80 L 20 80 Z M 40 40 L 40 60 L 60 60 L 60 40 Z",
         "fill": "#FF9F43"},
        {"name": "turned", "transform": {"rotate": 45, "origin": [90, 90]},
         "roundedRect": {"rect": [85, 85, 10, 10]}, "fill": "#402010"}]})");
    auto image = ArtRasterizer::Rasterize(art, 100, 100);
    EXPECT_GT(testsupport::FromTop(image, 5, 2).r, 0.9f);   // top of the sky: white
    EXPECT_LT(testsupport::FromTop(image, 5, 97).r, 0.1f);  // bottom: black
    ExpectNear(testsupport::FromTop(image, 30, 50), kOrange);
    EXPECT_NEAR(testsupport::FromTop(image, 50, 50).r, 0.5f, 0.05f);  // the hole shows the sky's middle grey
    // A square turned by 45 degrees reaches further along the axes than the square itself.
    ExpectNear(testsupport::FromTop(image, 95, 10), kDark);
    // The turned corners lie 5 × √2 = 7.07 from (90, 90) along the axes. Pixel (95, 10) has
    // offsets 5.5 + 0.5 = 6, so it is inside, though the unturned square misses it. Pixel (86, 14)
    // has 3.5 + 4.5 = 8, so it is outside, though the unturned square would cover it.
    EXPECT_GT(testsupport::FromTop(image, 86, 14).r, 0.8f);  // beside the turned square: the light sky
}

TEST(VectorArt, AnOpenPathsOutlineDoesNotReturnToItsStart) {
    VectorArt art = ParseOk(R"({"size": [100, 100], "shapes": [
        {"path": "M 10 50 L 50 90 L 90 50", "outline": {"color": "#402010", "width": 6}}]})");
    auto image = ArtRasterizer::Rasterize(art, 100, 100);
    ExpectNear(testsupport::FromTop(image, 30, 30), kDark);   // on the line from (10, 50) up to (50, 90)
    ExpectNear(testsupport::FromTop(image, 50, 50), kClear);  // where a closing line would run
}

TEST(VectorArt, APartDrawsOnlyItsGroupInPlace) {
    VectorArt art = ParseOk(R"({"size": [100, 50], "shapes": [
        {"name": "left", "shapes": [{"ellipse": {"center": [25, 25], "radius": 20}, "fill": "#FF9F43"}]},
        {"name": "right", "ellipse": {"center": [75, 25], "radius": 20}, "fill": "#402010"}]})");
    EXPECT_TRUE(art.HasPart("left"));
    EXPECT_FALSE(art.HasPart("middle"));
    // The part keeps its place on the full 100 × 50 canvas instead of being moved or scaled to
    // fill the image.
    auto left = ArtRasterizer::Rasterize(art, 100, 50, "left");
    ExpectNear(testsupport::FromTop(left, 25, 25), kOrange);
    ExpectNear(testsupport::FromTop(left, 75, 25), kClear);
}

TEST(VectorArt, PlaceholderIsASoftRoundedShapeOfItsColour) {
    auto image = ArtRasterizer::Placeholder(80, 40, kOrange);
    ExpectNear(testsupport::FromTop(image, 0, 0), kClear, 0.05f);  // rounded corners stay clear
    engine::Color middle = testsupport::FromTop(image, 40, 20);
    EXPECT_NEAR(middle.a, 1, 0.01f);
    EXPECT_GT(middle.r, 0.9f);
    // Green starts at 159 / 255 = 0.62, so it can shift both ways, while red is already full.
    EXPECT_LT(testsupport::FromTop(image, 40, 36).g, testsupport::FromTop(image, 40, 6).g);  // lighter at the top
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

constexpr Color32 R{255, 0, 0, 255};
constexpr Color32 B{0, 0, 255, 255};
constexpr Color32 G{0, 255, 0, 255};
constexpr Color32 W{255, 255, 255, 255};
constexpr Color32 O{0, 0, 0, 0};

// A 4 × 4 target showing world x and y from -1 to 1: two pixels per unit.
class CameraRenderTest : public ::testing::Test {
protected:
    CameraRenderTest() {
        GameObject* o = GameObject::Create("capture camera");
        o->transform()->SetPosition({0, 0, -10});
        camera = o->AddComponent<Camera>();
        camera->orthographicSize = 1;
        camera->backgroundColor = Color::white();
        camera->targetTexture = target;
    }

    // A sprite of `pixels` (rows bottom-up) at two pixels per unit, so one texel is one target pixel.
    SpriteRenderer* AddSprite(const std::string& name, int width, int height, std::vector<Color32> pixels, Vec3 at,
                              FilterMode filter = FilterMode::Point) {
        auto texture = std::make_shared<Texture2D>(name, width, height);
        texture->SetPixels32(pixels);
        texture->SetFilterMode(filter);
        texture->Apply();
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        auto* renderer = o->AddComponent<SpriteRenderer>();
        renderer->SetSprite(Sprite::Create(name, texture, Rect{0, 0, float(width), float(height)}, {0.5f, 0.5f}, 2));
        return renderer;
    }
    // The target's rows, top row first, as they would look on screen.
    std::vector<std::vector<Color32>> Rows() const {
        std::vector<std::vector<Color32>> rows;
        for (int y = target->height() - 1; y >= 0; --y) {
            rows.emplace_back();
            for (int x = 0; x < target->width(); ++x) rows.back().push_back(target->pixels().At(x, y));
        }
        return rows;
    }
    using Rows_ = std::vector<std::vector<Color32>>;

    testsupport::LogCapture log;
    Engine engine;
    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>("capture", 4, 4);
    Camera* camera = nullptr;
};

TEST_F(CameraRenderTest, DrawsSpritesExactlyWithFlipsScaleAndRotation) {
    // Checker: red, blue along the bottom; green, red on top. Centred at (-0.5, -0.5): bottom-left quarter.
    SpriteRenderer* sprite = AddSprite("checker", 2, 2, {R, B, G, R}, {-0.5f, -0.5f, 0});
    camera->Render();
    EXPECT_EQ(Rows(), (Rows_{{W, W, W, W}, {W, W, W, W}, {G, R, W, W}, {R, B, W, W}}));

    sprite->SetFlipX(true);
    camera->Render();
    EXPECT_EQ(Rows(), (Rows_{{W, W, W, W}, {W, W, W, W}, {R, G, W, W}, {B, R, W, W}}));

    sprite->SetFlipX(false);
    sprite->transform()->SetPosition({0, 0, 0});
    sprite->transform()->SetLocalEulerAngles({0, 0, 90});  // a quarter turn counterclockwise
    camera->Render();
    EXPECT_EQ(Rows(), (Rows_{{W, W, W, W}, {W, R, B, W}, {W, G, R, W}, {W, W, W, W}}));

    sprite->transform()->SetLocalEulerAngles({0, 0, 0});
    sprite->transform()->SetLocalScale({2, 2, 1});
    camera->Render();
    EXPECT_EQ(Rows(), (Rows_{{G, G, R, R}, {G, G, R, R}, {R, R, B, B}, {R, R, B, B}}));
    EXPECT_TRUE(log.entries().empty()) << log.Dump();
}

TEST_F(CameraRenderTest, TintAndOverBlendingOnTheClearColour) {
    SpriteRenderer* sprite = AddSprite("dot", 1, 1, {W}, {-0.75f, -0.75f, 0});
    sprite->SetColor(Color(1, 0, 0, 0.5f));
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->Render();
    // 0.5 red over white: red stays full, green and blue halve (127.5 rounds to even 128).
    EXPECT_EQ(target->pixels().At(0, 0), (Color32{255, 128, 128, 255}));

    camera->backgroundColor = Color::clear();
    camera->Render();
    EXPECT_EQ(target->pixels().At(0, 0), (Color32{128, 0, 0, 128}));
    EXPECT_EQ(target->pixels().At(3, 3), O);
}

TEST_F(CameraRenderTest, SortingLayerThenOrderThenDepthDecideWhatIsOnTop) {
    SpriteRenderer* red = AddSprite("red", 1, 1, {R}, {-0.75f, -0.75f, 0});
    SpriteRenderer* blue = AddSprite("blue", 1, 1, {B}, {-0.75f, -0.75f, 0});
    camera->Render();
    EXPECT_EQ(target->pixels().At(0, 0), B);  // equal in all: the later one draws last
    red->transform()->SetPosition({-0.75f, -0.75f, -1});  // nearer the camera
    camera->Render();
    EXPECT_EQ(target->pixels().At(0, 0), R);
    blue->SetSortingOrder(1);
    camera->Render();
    EXPECT_EQ(target->pixels().At(0, 0), B);
    red->SetSortingLayerName("ForeGround");
    camera->Render();
    EXPECT_EQ(target->pixels().At(0, 0), R);
}

TEST_F(CameraRenderTest, ASortingGroupSortsItsMembersAsOneItem) {
    GameObject* creature = GameObject::Create("creature");
    auto* group = creature->AddComponent<SortingGroup>();
    SpriteRenderer* body = AddSprite("body", 1, 1, {B}, {-0.75f, -0.75f, 0});
    SpriteRenderer* hat = AddSprite("hat", 1, 1, {R}, {-0.75f, -0.75f, 0});
    body->transform()->SetParent(creature->transform());
    hat->transform()->SetParent(creature->transform());
    body->SetSortingOrder(5);
    hat->SetSortingOrder(10);
    SpriteRenderer* leaf = AddSprite("leaf", 1, 1, {G}, {-0.75f, -0.75f, 0});
    leaf->SetSortingOrder(3);
    camera->Render();
    EXPECT_EQ(target->pixels().At(0, 0), G);  // the group sorts at its own order 0, under the leaf
    group->SetSortingOrder(4);
    camera->Render();
    EXPECT_EQ(target->pixels().At(0, 0), R);  // inside the group the hat is on top
    group->SetEnabled(false);
    hat->SetSortingOrder(1);
    camera->Render();
    EXPECT_EQ(target->pixels().At(0, 0), B);  // without the group all three sort by their own order
}

TEST_F(CameraRenderTest, CullingMaskClearFlagsAndEdgesOwnedByOneQuad) {
    SpriteRenderer* hidden = AddSprite("hat layer", 1, 1, {R}, {0.75f, 0.75f, 0});
    hidden->gameObject()->SetLayer(9);
    camera->cullingMask = ~(1 << 9);
    // Two quads 1.5 px wide (three texels squeezed by half) meeting at x = 1.5 px, through pixel 1's
    // centre: the right quad owns that edge, the left one stops before it.
    SpriteRenderer* left = AddSprite("left", 3, 2, {G, G, G, G, G, G}, {-0.625f, -0.5f, 0});
    SpriteRenderer* right = AddSprite("right", 3, 2, {B, B, B, B, B, B}, {0.125f, -0.5f, 0});
    left->transform()->SetLocalScale({0.5f, 1, 1});
    right->transform()->SetLocalScale({0.5f, 1, 1});
    left->SetSortingOrder(1);  // on top, so a pixel it drew would show
    camera->Render();
    EXPECT_EQ(target->pixels().At(3, 3), W);  // the culled layer is not drawn
    EXPECT_EQ(target->pixels().At(0, 0), G);
    EXPECT_EQ(target->pixels().At(1, 0), B);
    EXPECT_EQ(target->pixels().At(2, 0), B);
    EXPECT_EQ(target->pixels().At(3, 0), W);

    // Keeping the contents draws over what is there.
    camera->clearFlags = CameraClearFlags::Nothing;
    camera->cullingMask = 1 << 9;
    camera->Render();
    EXPECT_EQ(target->pixels().At(3, 3), R);
    EXPECT_EQ(target->pixels().At(0, 0), G);
}

TEST_F(CameraRenderTest, SlicedSpritesKeepTheirBordersAndTiledOnesRepeat) {
    // Corners red, edges blue, centre green; one-pixel borders, drawn 4 × 3 pixels.
    SpriteRenderer* frame = AddSprite("frame", 3, 3, {R, B, R, B, G, B, R, B, R}, {0, -0.25f, 0});
    frame->sprite()->border = Vec4(1, 1, 1, 1);
    frame->SetDrawMode(SpriteDrawMode::Sliced);
    frame->SetSize({2, 1.5f});
    camera->Render();
    EXPECT_EQ(Rows(), (Rows_{{W, W, W, W}, {R, B, B, R}, {B, G, G, B}, {R, B, B, R}}));

    frame->SetSize({1, 1});  // only as wide as both borders: the middle goes
    camera->Render();
    EXPECT_EQ(Rows(), (Rows_{{W, W, W, W}, {W, W, W, W}, {W, R, R, W}, {W, R, R, W}}));

    frame->gameObject()->SetActive(false);
    SpriteRenderer* stripe = AddSprite("stripe", 2, 1, {R, B}, {0, -0.75f, 0});
    stripe->SetDrawMode(SpriteDrawMode::Tiled);
    stripe->SetSize({2, 0.5f});
    camera->Render();
    EXPECT_EQ(Rows()[3], (std::vector<Color32>{R, B, R, B}));
}

// A quad over the whole view, uv 0..1, as a paintable picture part.
MeshRenderer* AddQuad(std::shared_ptr<Material> material) {
    GameObject* o = GameObject::Create("part");
    auto mesh = std::make_shared<Mesh>("quad");
    mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

TEST_F(CameraRenderTest, MeshesDrawEachPixelOnceAndLineArtOverTheColourLayer) {
    auto white = std::make_shared<Texture2D>("white", 1, 1);
    white->Fill(Color::white());
    white->Apply();
    auto glaze = std::make_shared<Material>("glaze");
    glaze->SetMainTexture(white);
    glaze->SetColor(Color(1, 1, 1, 0.5f));
    MeshRenderer* quad = AddQuad(glaze);
    camera->backgroundColor = Color::black();
    camera->Render();
    // The shared diagonal runs through pixel centres: one triangle owns each, so all are blended once.
    for (const auto& row : Rows())
        EXPECT_EQ(row, (std::vector<Color32>(4, Color32{128, 128, 128, 255})));

    // Line art (one black stroke pixel) over a colour layer painted white with one blue pixel.
    auto lineArt = std::make_shared<Texture2D>("line art", 4, 4);
    lineArt->SetPixel(1, 2, Color::black());
    lineArt->SetFilterMode(FilterMode::Point);
    lineArt->Apply();
    auto colourLayer = std::make_shared<RenderTexture>("rt", 4, 4);
    colourLayer->Clear(Color::white());
    colourLayer->pixels().Set(3, 0, B);
    colourLayer->SetFilterMode(FilterMode::Point);
    auto part = std::make_shared<Material>("part");
    part->SetMainTexture(lineArt);
    part->SetTexture("_ColorTex", colourLayer);
    quad->SetSharedMaterial(part);
    camera->Render();
    constexpr Color32 K{0, 0, 0, 255};
    EXPECT_EQ(Rows(), (Rows_{{W, W, W, W}, {W, K, W, W}, {W, W, W, W}, {W, W, W, B}}));
}

// Takes the camera's picture after it drew, as the hat and drawing saves do.
class Capture : public Behaviour {
public:
    void OnPreRender() override { calls.push_back("pre"); }
    void OnPostRender() override {
        calls.push_back("post");
        if (!take) return;
        take = false;
        auto* camera = GetComponent<Camera>();
        picture = std::make_unique<Texture2D>("picture", 4, 4);
        RenderTexture::SetActive(camera->targetTexture.get());
        picture->ReadPixels({0, 0, 4, 4}, 0, 0);
        picture->Apply();
    }
    std::vector<std::string> calls;
    bool take = false;
    std::unique_ptr<Texture2D> picture;
};

TEST_F(CameraRenderTest, EnabledCamerasWithATargetDrawEveryFrameBetweenTheirRenderHooks) {
    auto* capture = camera->gameObject()->AddComponent<Capture>();
    SpriteRenderer* dot = AddSprite("dot", 1, 1, {R}, {-0.75f, -0.75f, 0});
    engine.Step(0.02f);
    EXPECT_EQ(target->pixels().At(0, 0), R);
    EXPECT_EQ(capture->calls, (std::vector<std::string>{"pre", "post"}));

    dot->transform()->SetPosition({0.75f, 0.75f, 0});
    capture->take = true;
    engine.Step(0.02f);
    ASSERT_NE(capture->picture, nullptr);
    EXPECT_EQ(capture->picture->pixels().At(3, 3), R);
    EXPECT_EQ(capture->picture->pixels().At(0, 0), W);

    camera->SetEnabled(false);  // a switched-off camera neither draws nor calls its hooks
    dot->transform()->SetPosition({-0.75f, -0.75f, 0});
    engine.Step(0.02f);
    EXPECT_EQ(target->pixels().At(0, 0), W);
    EXPECT_EQ(capture->calls.size(), 4u);
}

// With a viewport rectangle, the camera clears and draws only its part of the target, showing
// its whole view there; an empty rectangle draws nothing.
TEST_F(CameraRenderTest, ViewportRectanglesDrawIntoTheirPartOfTheTarget) {
    target->Clear(Color::clear());
    SpriteRenderer* sprite = AddSprite("checker", 2, 2, {R, B, G, R}, {3, 3, 0});  // out of view
    camera->rect = {0.5f, 0, 0.5f, 0.5f};  // the bottom-right 2 × 2 pixels
    camera->Render();
    EXPECT_EQ(Rows(), (Rows_{{O, O, O, O}, {O, O, O, O}, {O, O, W, W}, {O, O, W, W}}));

    sprite->transform()->SetPosition({0, 0, 0});
    camera->orthographicSize = 0.5f;  // the sprite fills the view, so the rectangle shows all of it
    camera->Render();
    EXPECT_EQ(Rows(), (Rows_{{O, O, O, O}, {O, O, O, O}, {O, O, G, R}, {O, O, R, B}}));

    camera->rect = {0, 0.5f, 0.5f, 0};
    target->Clear(Color::clear());
    camera->Render();
    EXPECT_EQ(Rows(), (Rows_{{O, O, O, O}, {O, O, O, O}, {O, O, O, O}, {O, O, O, O}}));
}

TEST_F(CameraRenderTest, WithoutATargetNothingIsDrawnAndItIsLogged) {
    camera->targetTexture = nullptr;
    camera->Render();
    EXPECT_TRUE(log.Has("Camera(capture camera).Render: no target texture to draw into."));
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/desktop/TopRows.h"
#include "desktop/DesktopRunner.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// A 200 x 200 offscreen picture of a camera that sees the world from (-5, -5) to (5, 5): one
// world unit is 20 pixels.
class DesktopRenderer : public testsupport::EngineTest {
protected:
    DesktopRenderer() {
        desktop::DesktopSettings settings;
        settings.width = settings.height = 200;
        settings.offscreen = true;
        runner = desktop::DesktopRunner::Open(settings);
        runner->Attach(false);
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = kBackground;
    }

    engine::PixelImage Picture() {
        StepFrames(1);
        runner->Draw();
        return runner->Capture();
    }
    // A world point's pixel.
    static Color AtWorld(const engine::PixelImage& image, float x, float y) {
        return testsupport::FromTop(image, static_cast<int>((x + 5) * 20), static_cast<int>((5 - y) * 20));
    }

    // A sprite whose art is plain white (the loader bar's fill), so the tint is what shows.
    engine::SpriteRenderer* Square(const std::string& name, Vec2 at, Color color, const std::string& layer, int order,
                                   engine::Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->transform()->SetPosition({at.x, at.y, 0});
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(engine::Sprite::Create("ui/progress_fill", nullptr, {0, 0, 100, 100}));
        renderer->SetColor(color);
        renderer->SetSortingLayerName(layer);
        renderer->SetSortingOrder(order);
        return renderer;
    }

    // A screen-space canvas over the whole picture, its centre at (100, 100).
    static GameObject* MakeCanvas() {
        GameObject* canvas = GameObject::Create("Canvas");
        engine::RectTransform::Ensure(canvas);
        canvas->AddComponent<engine::Canvas>();
        return canvas;
    }

    static constexpr Color kBackground{0.2f, 0.2f, 0.2f, 1};
    std::unique_ptr<desktop::DesktopRunner> runner;
};

enum class Hue { Red, Green, Blue, Background, Other };
Hue HueOf(Color c) {
    if (std::fabs(c.r - 0.2f) < 0.03f && std::fabs(c.g - 0.2f) < 0.03f && std::fabs(c.b - 0.2f) < 0.03f) return Hue::Background;
    if (c.r > 0.6f && c.g < 0.3f && c.b < 0.3f) return Hue::Red;
    if (c.g > 0.6f && c.r < 0.3f && c.b < 0.3f) return Hue::Green;
    if (c.b > 0.6f && c.r < 0.3f && c.g < 0.3f) return Hue::Blue;
    return Hue::Other;
}

TEST_F(DesktopRenderer, SortingLayersOrdersAndGroupsDecideWhatIsInFront) {
    Square("red", {0, 0}, {1, 0, 0, 1}, "Default", 5);
    Square("green", {1, 0}, {0, 1, 0, 1}, "ForeGround", -50);
    Square("blue", {0.5f, 1}, {0, 0, 1, 1}, "Default", 10);
    auto image = Picture();
    EXPECT_EQ(HueOf(AtWorld(image, 0.7f, 0.2f)), Hue::Green);  // ForeGround over Default, whatever the order
    EXPECT_EQ(HueOf(AtWorld(image, 0.3f, 0.7f)), Hue::Blue);   // order 10 over order 5
    EXPECT_EQ(HueOf(AtWorld(image, -0.3f, -0.3f)), Hue::Red);
    EXPECT_EQ(HueOf(AtWorld(image, -4, -4)), Hue::Background);

    // A sorting group sorts its members as one, at the group's order: its order -100 member
    // now comes over the blue order 10, still under the ForeGround green.
    GameObject* group = GameObject::Create("group");
    group->AddComponent<engine::SortingGroup>()->SetSortingOrder(20);
    Square("grouped", {0.5f, 0.5f}, {1, 0, 0, 1}, "Default", -100, group->transform());
    image = Picture();
    EXPECT_EQ(HueOf(AtWorld(image, 0.3f, 0.7f)), Hue::Red);
    EXPECT_EQ(HueOf(AtWorld(image, 0.7f, 0.2f)), Hue::Green);
}

TEST_F(DesktopRenderer, TransformsScaleAndRotateSprites) {
    auto* red = Square("red", {-2, 0}, {1, 0, 0, 1}, "Default", 0);
    red->transform()->SetLocalScale({3, 1, 1});
    auto* blue = Square("blue", {2, 0}, {0, 0, 1, 1}, "Default", 0);
    blue->transform()->SetEulerAngles({0, 0, 45});
    auto image = Picture();
    EXPECT_EQ(HueOf(AtWorld(image, -3.3f, 0)), Hue::Red);  // stretched to three units wide
    EXPECT_EQ(HueOf(AtWorld(image, -2, 0.8f)), Hue::Background);
    EXPECT_EQ(HueOf(AtWorld(image, 2, 0.45f)), Hue::Blue);  // a diamond: along the axes it reaches 0.7 out
    EXPECT_EQ(HueOf(AtWorld(image, 2.45f, 0.45f)), Hue::Background);
}

TEST_F(DesktopRenderer, CanvasImagesFillAndMasksClip) {
    GameObject* canvasObject = MakeCanvas();
    auto rect = [](const std::string& name, engine::Transform* parent, Vec2 size, Vec2 position) {
        GameObject* object = GameObject::Create(name, parent);
        auto* r = engine::RectTransform::Ensure(object);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return r;
    };
    auto* bar = rect("bar", canvasObject->transform(), {160, 20}, {0, 60});
    auto* fill = bar->gameObject()->AddComponent<engine::Image>();
    fill->SetColor({0, 1, 0, 1});
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillAmount(0.25f);
    auto* mask = rect("mask", canvasObject->transform(), {40, 40}, {0, -40});
    mask->gameObject()->AddComponent<engine::RectMask2D>();
    auto* big = rect("big", mask->transform(), {120, 120}, {0, 0});
    big->gameObject()->AddComponent<engine::Image>()->SetColor({0, 0, 1, 1});
    auto* label = rect("label", canvasObject->transform(), {200, 40}, {0, 0});
    auto* text = label->gameObject()->AddComponent<engine::Text>();
    text->SetText("100%");
    text->SetFontSize(30);
    text->SetColor({1, 0, 0, 1});
    text->SetAlignment(engine::TextAnchor::MiddleCenter);

    auto image = Picture();
    // Rows from the top: the canvas centre is (100, 100).
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 30, 40)), Hue::Green);       // the first quarter of the bar
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 100, 40)), Hue::Background);  // past the fill
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 100, 140)), Hue::Blue);       // inside the mask
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 100, 170)), Hue::Background);  // the big image, clipped away
    int redText = 0;
    for (int x = 60; x < 140; ++x)
        for (int y = 85; y < 115; ++y) redText += HueOf(testsupport::FromTop(image, x, y)) == Hue::Red;
    EXPECT_GT(redText, 30) << "the label drew no letters";
}

TEST_F(DesktopRenderer, MissingOrBrokenArtDrawsASoftShapeWithOneLogLine) {
    auto folder = testsupport::MakeTempFolder("fluffins-art");
    std::filesystem::create_directories(folder / "art");
    std::ofstream(folder / "art" / "broken.json") << "{ \"size\": [10, 10], \"shapes\": [ { \"ellipse\": 3 } ] }";
    const std::string contentRoot = engine::Resources::contentRoot();
    engine::Resources::SetContentRoot(folder.string());
    for (const char* name : {"broken", "nothing/here"}) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition({name[0] == 'b' ? -2.0f : 2.0f, 0, 0});
        object->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::Sprite::Create(name, nullptr, {0, 0, 100, 100}));
    }
    Picture();
    auto image = Picture();
    EXPECT_NE(HueOf(AtWorld(image, -2, 0)), Hue::Background);
    EXPECT_NE(HueOf(AtWorld(image, 2, 0)), Hue::Background);
    EXPECT_EQ(log.CountContaining("content/art/broken.json"), 1) << log.Dump();
    EXPECT_EQ(log.CountContaining("Art \"nothing/here\" has no file"), 1) << log.Dump();
    engine::Resources::SetContentRoot(contentRoot);
    std::filesystem::remove_all(folder);
}

TEST_F(DesktopRenderer, ArtKeepsItsOrientationThroughFlipsAndTurns) {
    // Red on top, blue below, a green band on the left.
    auto folder = testsupport::MakeTempFolder("fluffins-art");
    std::filesystem::create_directories(folder / "art");
    std::ofstream(folder / "art" / "halves.json")
        << R"({"size": [100, 100], "shapes": [
              {"roundedRect": {"rect": [0, 50, 100, 50]}, "fill": "#FF0000"},
              {"roundedRect": {"rect": [0, 0, 100, 50]}, "fill": "#0000FF"},
              {"roundedRect": {"rect": [0, 0, 25, 100]}, "fill": "#00FF00"}]})";
    const std::string contentRoot = engine::Resources::contentRoot();
    engine::Resources::SetContentRoot(folder.string());
    auto piece = [](Vec2 at, bool flipX, bool flipY, float turn) {
        GameObject* object = GameObject::Create("halves");
        object->transform()->SetPosition({at.x, at.y, 0});
        object->transform()->SetEulerAngles({0, 0, turn});
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(engine::Sprite::Create("halves", nullptr, {0, 0, 200, 200}));
        renderer->SetFlipX(flipX);
        renderer->SetFlipY(flipY);
    };
    piece({-2.5f, 2.5f}, false, false, 0);
    piece({2.5f, 2.5f}, true, false, 0);
    piece({-2.5f, -2.5f}, false, true, 0);
    piece({2.5f, -2.5f}, false, false, 90);  // a quarter turn left: the top faces left
    auto image = Picture();
    EXPECT_EQ(HueOf(AtWorld(image, -2.2f, 3.2f)), Hue::Red);
    EXPECT_EQ(HueOf(AtWorld(image, -2.2f, 1.8f)), Hue::Blue);
    EXPECT_EQ(HueOf(AtWorld(image, -3.3f, 2.5f)), Hue::Green);
    EXPECT_EQ(HueOf(AtWorld(image, 3.3f, 2.5f)), Hue::Green);  // mirrored: the band on the right
    EXPECT_EQ(HueOf(AtWorld(image, 2.2f, 3.2f)), Hue::Red);
    EXPECT_EQ(HueOf(AtWorld(image, -2.2f, -1.8f)), Hue::Blue);  // upside down
    EXPECT_EQ(HueOf(AtWorld(image, -2.2f, -3.2f)), Hue::Red);
    EXPECT_EQ(HueOf(AtWorld(image, 1.8f, -2.2f)), Hue::Red);  // turned: red on the left
    EXPECT_EQ(HueOf(AtWorld(image, 3.2f, -2.2f)), Hue::Blue);
    EXPECT_EQ(HueOf(AtWorld(image, 2.5f, -3.3f)), Hue::Green);  // the band at the bottom
    engine::Resources::SetContentRoot(contentRoot);
    std::filesystem::remove_all(folder);
}

// Each camera draws into its viewport rectangle only, with its own clear colour, by depth.
TEST_F(DesktopRenderer, CamerasDrawIntoTheirViewportRectangles) {
    engine::Camera* left = engine::Camera::main();
    left->rect = {0, 0, 0.5f, 1};
    GameObject* rightObject = GameObject::Create("Right Camera");
    rightObject->transform()->SetPosition({0, 0, -10});
    auto* right = rightObject->AddComponent<engine::Camera>();
    right->orthographicSize = 5;
    right->depth = 1;
    right->rect = {0.5f, 0, 0.5f, 1};
    right->backgroundColor = {0, 0, 1, 1};
    Square("red", {0, 0}, {1, 0, 0, 1}, "Default", 0);
    auto image = Picture();
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 50, 100)), Hue::Red);   // the left view's centre
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 150, 100)), Hue::Red);  // the right one's
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 75, 100)), Hue::Background);
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 125, 100)), Hue::Blue);
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 190, 10)), Hue::Blue);
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 10, 190)), Hue::Background);
    // Half as wide, the same height: a world unit is still 20 pixels each way.
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 58, 100)), Hue::Red);
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 62, 100)), Hue::Background);
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 50, 106)), Hue::Red);  // the art keeps a thin clear margin
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 50, 112)), Hue::Background);
}

// Nine-slice: the one-texel border of a 3 × 3 texture (red corners, green edges, blue middle)
// keeps its size while the piece stretches; stretched plainly, a corner texel would span a third.
TEST_F(DesktopRenderer, SlicedSpritesAndImagesKeepTheirBorders) {
    auto texture = std::make_shared<engine::Texture2D>("frame", 3, 3);
    texture->SetFilterMode(engine::FilterMode::Point);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const int edges = (x != 1) + (y != 1);
            texture->SetPixel(x, y, edges == 2 ? Color{1, 0, 0, 1} : edges == 1 ? Color{0, 1, 0, 1} : Color{0, 0, 1, 1});
        }
    texture->Apply();
    auto sprite = engine::Sprite::Create("frame", texture, {0, 0, 3, 3}, {0.5f, 0.5f}, 1);  // a texel a unit
    sprite->border = {1, 1, 1, 1};
    GameObject* object = GameObject::Create("sliced");
    object->transform()->SetPosition({0, 2.5f, 0});
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetDrawMode(engine::SpriteDrawMode::Sliced);
    renderer->SetSize({9, 3});  // x from -4.5 to 4.5, y from 1 to 4

    GameObject* canvasObject = MakeCanvas();
    GameObject* panel = GameObject::Create("panel", canvasObject->transform());
    auto* panelRect = engine::RectTransform::Ensure(panel);
    panelRect->SetSizeDelta({180, 60});
    panelRect->SetAnchoredPosition({0, -50});  // x 10..190, rows 120..180 from the top
    auto* image = panel->AddComponent<engine::Image>();
    auto uiSprite = engine::Sprite::Create("frame", texture, {0, 0, 3, 3}, {0.5f, 0.5f}, 5);  // 20 canvas units a texel
    uiSprite->border = {1, 1, 1, 1};
    image->SetSprite(uiSprite);
    image->SetType(engine::Image::Type::Sliced);

    auto picture = Picture();
    EXPECT_EQ(HueOf(AtWorld(picture, -4, 1.5f)), Hue::Red);     // corner: one unit
    EXPECT_EQ(HueOf(AtWorld(picture, -2.5f, 1.5f)), Hue::Green);  // bottom edge, stretched along
    EXPECT_EQ(HueOf(AtWorld(picture, 4, 3.5f)), Hue::Red);
    EXPECT_EQ(HueOf(AtWorld(picture, 0, 2.5f)), Hue::Blue);
    EXPECT_EQ(HueOf(AtWorld(picture, -4, 2.5f)), Hue::Green);     // left edge
    EXPECT_EQ(HueOf(testsupport::FromTop(picture, 20, 170)), Hue::Red);
    EXPECT_EQ(HueOf(testsupport::FromTop(picture, 50, 170)), Hue::Green);
    EXPECT_EQ(HueOf(testsupport::FromTop(picture, 100, 150)), Hue::Blue);
    EXPECT_EQ(HueOf(testsupport::FromTop(picture, 180, 130)), Hue::Red);

    // Narrower than its borders, the borders share the space.
    renderer->SetSize({1, 3});
    picture = Picture();
    EXPECT_EQ(HueOf(AtWorld(picture, -0.25f, 1.5f)), Hue::Red);
    EXPECT_EQ(HueOf(AtWorld(picture, 0.25f, 1.5f)), Hue::Red);
    EXPECT_EQ(HueOf(AtWorld(picture, 0.75f, 1.5f)), Hue::Background);
}

// A text outline is a dark rim around the letters; without one, no dark pixels appear.
TEST_F(DesktopRenderer, OutlinedTextsHaveADarkRim) {
    GameObject* canvasObject = MakeCanvas();
    GameObject* label = GameObject::Create("count", canvasObject->transform());
    engine::RectTransform::Ensure(label)->SetSizeDelta({200, 100});
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("42");
    text->SetFontSize(60);
    text->SetColor({1, 1, 1, 1});
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    auto count = [&](const engine::PixelImage& image) {
        int dark = 0, light = 0;
        for (int y = 50; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                Color c = testsupport::FromTop(image, x, y);
                dark += c.r + c.g + c.b < 0.3f;
                light += c.r + c.g + c.b > 2.7f;
            }
        return std::pair{dark, light};
    };
    auto [plainDark, plainLight] = count(Picture());
    EXPECT_EQ(plainDark, 0);
    EXPECT_GT(plainLight, 200);
    text->SetOutline({0, 0, 0, 1}, 4);
    auto [dark, light] = count(Picture());
    EXPECT_GT(dark, plainLight / 2);       // a rim all round
    EXPECT_GT(light, plainLight * 8 / 10);  // the letters still on top
}

// Engine textures show their own pixels (bottom row first, as the engine keeps them), as of
// their last Apply; a sprite's rect picks its part of the texture.
TEST_F(DesktopRenderer, SpritesShowTheirTexturesPixelsAfterEachApply) {
    auto texture = std::make_shared<engine::Texture2D>("checker", 4, 2);
    texture->SetFilterMode(engine::FilterMode::Point);
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    for (int x = 0; x < 4; ++x) {
        texture->SetPixel(x, 0, x < 2 ? red : green);  // bottom row
        texture->SetPixel(x, 1, blue);
    }
    texture->Apply();
    auto place = [&](const std::string& name, Vec2 at, engine::Rect rect) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition({at.x, at.y, 0});
        object->transform()->SetLocalScale({100, 100, 1});  // one texel a world unit
        object->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::Sprite::Create(name, texture, rect));
    };
    place("whole", {-2, 2}, {0, 0, 4, 2});
    place("right half of the bottom row", {2, -2}, {2, 0, 2, 1});
    auto image = Picture();
    EXPECT_EQ(HueOf(AtWorld(image, -3.5f, 1.5f)), Hue::Red);
    EXPECT_EQ(HueOf(AtWorld(image, -0.5f, 1.5f)), Hue::Green);
    EXPECT_EQ(HueOf(AtWorld(image, -2, 2.5f)), Hue::Blue);
    EXPECT_EQ(HueOf(AtWorld(image, 1.5f, -2)), Hue::Green);
    EXPECT_EQ(HueOf(AtWorld(image, 2.5f, -2)), Hue::Green);
    EXPECT_EQ(HueOf(AtWorld(image, 2, -1)), Hue::Background);

    texture->SetPixel(0, 0, blue);
    image = Picture();
    EXPECT_EQ(HueOf(AtWorld(image, -3.5f, 1.5f)), Hue::Red) << "not applied yet";
    texture->Apply();
    image = Picture();
    EXPECT_EQ(HueOf(AtWorld(image, -3.5f, 1.5f)), Hue::Blue);
    EXPECT_EQ(HueOf(AtWorld(image, -2.5f, 1.5f)), Hue::Red);
}

// A raw image of a render target shows what was last drawn into it.
TEST_F(DesktopRenderer, RawImagesShowRenderTargets) {
    GameObject* canvasObject = MakeCanvas();
    GameObject* object = GameObject::Create("drawing", canvasObject->transform());
    engine::RectTransform::Ensure(object)->SetSizeDelta({100, 100});
    auto target = std::make_shared<engine::RenderTexture>("drawing", 8, 8);
    target->Clear({0, 1, 0, 1});
    object->AddComponent<engine::RawImage>()->SetTexture(target);
    auto image = Picture();
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 100, 100)), Hue::Green);
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 10, 10)), Hue::Background);
    target->pixels().FillRect({0, 4, 8, 4}, engine::Color32{255, 0, 0, 255});  // the top half
    target->MarkChanged();
    image = Picture();
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 100, 70)), Hue::Red);
    EXPECT_EQ(HueOf(testsupport::FromTop(image, 100, 130)), Hue::Green);
}

// SDL's video, once a window test has started it, stays on its display for the whole process:
// the check runs in a fresh process of this program, where it is not started yet.
TEST(DesktopRunner, WithoutADisplayItSaysSoAndGivesNoWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            testsupport::LogCapture log;
            desktop::DesktopSettings settings;
            const bool noWindow = desktop::DesktopRunner::Open(settings) == nullptr;
            const int said = log.CountContaining("no display can be opened");
            std::fprintf(stderr, "window: %s; said so %d times\n%s", noWindow ? "none" : "opened", said,
                         log.Dump().c_str());
            std::_Exit(noWindow && said == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "window: none; said so 1 times");
}

}  // namespace

#include <gtest/gtest.h>

#include <fstream>

#include "desktop/DesktopRunner.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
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

    desktop::PixelImage Picture() {
        StepFrames(1);
        runner->Draw();
        return runner->Capture();
    }
    // A world point's pixel.
    static Color AtWorld(const desktop::PixelImage& image, float x, float y) {
        return image.At(static_cast<int>((x + 5) * 20), static_cast<int>((5 - y) * 20));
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
    GameObject* canvasObject = GameObject::Create("Canvas");
    engine::RectTransform::Ensure(canvasObject);
    canvasObject->AddComponent<engine::Canvas>();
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
    EXPECT_EQ(HueOf(image.At(30, 40)), Hue::Green);       // the first quarter of the bar
    EXPECT_EQ(HueOf(image.At(100, 40)), Hue::Background);  // past the fill
    EXPECT_EQ(HueOf(image.At(100, 140)), Hue::Blue);       // inside the mask
    EXPECT_EQ(HueOf(image.At(100, 170)), Hue::Background);  // the big image, clipped away
    int redText = 0;
    for (int x = 60; x < 140; ++x)
        for (int y = 85; y < 115; ++y) redText += HueOf(image.At(x, y)) == Hue::Red;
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

TEST(DesktopRunner, WithoutADisplayItSaysSoAndGivesNoWindow) {
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testsupport::LogCapture log;
    desktop::DesktopSettings settings;
    EXPECT_EQ(desktop::DesktopRunner::Open(settings), nullptr);
    EXPECT_EQ(log.CountContaining("no display can be opened"), 1) << log.Dump();
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace

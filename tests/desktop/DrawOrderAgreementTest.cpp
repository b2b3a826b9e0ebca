// One scene drawn both ways, by a camera into a render texture (the software rasterizer) and by
// the desktop renderer: both stack its pieces in the render module's draw list order.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopRunner.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/desktop/TopRows.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;
using engine::GameObject;

constexpr int kSide = 200;
constexpr Color kBackground{0.2f, 0.2f, 0.2f, 1};

// Two cameras at one place over the world from (-5, -5) to (5, 5): the main one draws on the
// (offscreen) screen through the desktop renderer, the other into a render texture of the same size.
class DrawOrderAgreement : public testsupport::EngineTest {
protected:
    DrawOrderAgreement() {
        desktop::DesktopSettings settings;
        settings.width = settings.height = kSide;
        settings.offscreen = true;
        runner = desktop::DesktopRunner::Open(settings);
        runner->Attach(false);
        screenCamera = MakeCamera("Main Camera");
        screenCamera->gameObject()->SetTag("MainCamera");
        textureCamera = MakeCamera("capture camera");
        textureCamera->targetTexture = target;
    }

    engine::Camera* MakeCamera(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = kBackground;
        return camera;
    }

    // A square of one colour, two units wide, over the middle of the view at depth `z`.
    engine::SpriteRenderer* Square(const std::string& name, Color color, const std::string& layer, int order, float z,
                                   engine::Transform* parent = nullptr) {
        auto texture = std::make_shared<engine::Texture2D>(name, 4, 4);
        texture->Fill(color);
        texture->SetFilterMode(engine::FilterMode::Point);
        texture->Apply();
        GameObject* object = GameObject::Create(name, parent);
        object->transform()->SetPosition({0, 0, z});
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(engine::Sprite::Create(name, texture, engine::Rect{0, 0, 4, 4}, {0.5f, 0.5f}, 2));
        renderer->SetSortingLayerName(layer);
        renderer->SetSortingOrder(order);
        colours[name] = color;
        return renderer;
    }

    // The piece whose colour shows at the middle of a picture, or "background".
    std::string Shown(Color c) const {
        std::string best = "background";
        float bestDistance = std::fabs(c.r - kBackground.r) + std::fabs(c.g - kBackground.g) + std::fabs(c.b - kBackground.b);
        for (const auto& [name, colour] : colours) {
            float d = std::fabs(c.r - colour.r) + std::fabs(c.g - colour.g) + std::fabs(c.b - colour.b);
            if (d < bestDistance) best = name, bestDistance = d;
        }
        return bestDistance < 0.1f ? best : "unclear";
    }
    std::string OnTheTexture() {
        textureCamera->Render();
        return Shown(target->pixels().At(kSide / 2, kSide / 2).ToColor());
    }
    std::string OnTheScreen() {
        runner->Draw();
        return Shown(testsupport::FromTop(runner->Capture(), kSide / 2, kSide / 2));
    }
    std::vector<std::string> DrawList() {
        const engine::Transform* t = screenCamera->transform();
        std::vector<std::string> names;
        for (const engine::DrawItem& item :
             engine->Module<engine::RenderModule>().DrawList({t->position(), t->rotation(), screenCamera->cullingMask}))
            names.push_back(item.drawable->gameObject()->name());
        return names;
    }

    std::unique_ptr<desktop::DesktopRunner> runner;
    std::shared_ptr<engine::RenderTexture> target = std::make_shared<engine::RenderTexture>("capture", kSide, kSide);
    engine::Camera* screenCamera = nullptr;
    engine::Camera* textureCamera = nullptr;
    std::map<std::string, Color> colours;
};

TEST_F(DrawOrderAgreement, ACameraRenderAndTheWindowStackOneSceneAlike) {
    std::map<std::string, engine::SpriteRenderer*> pieces;
    auto add = [&](engine::SpriteRenderer* r) { pieces[r->gameObject()->name()] = r; };
    add(Square("red", {1, 0, 0, 1}, "Default", 0, 0));
    add(Square("green", {0, 1, 0, 1}, "Default", 0, 3));  // made later but farther: behind red
    add(Square("blue", {0, 0, 1, 1}, "Default", 2, -4));
    add(Square("yellow", {1, 1, 0, 1}, "ForeGround", -20, 5));
    GameObject* creature = GameObject::Create("creature");
    creature->transform()->SetPosition({0, 0, 1});
    creature->AddComponent<engine::SortingGroup>()->SetSortingOrder(1);
    add(Square("cyan", {0, 1, 1, 1}, "Default", 9, 0, creature->transform()));
    add(Square("magenta", {1, 0, 1, 1}, "Default", -9, -2, creature->transform()));
    add(Square("orange", {1, 0.5f, 0, 1}, "Default", 1, 1));   // at the group's depth, outside it: before it
    add(Square("purple", {0.5f, 0, 1, 1}, "Default", 1, 0.5f));  // nearer than the group: after it
    add(Square("white", {1, 1, 1, 1}, "Default", 0, 0));       // ties with red in all but creation
    StepFrames(1);

    const std::vector<std::string> expected{"green", "red", "white", "orange", "magenta", "cyan", "purple", "blue", "yellow"};
    ASSERT_EQ(DrawList(), expected);

    // The whole order as the window hands it to SDL, one quad a piece.
    std::vector<desktop::DesktopRenderer::DrawnQuad> quads;
    runner->renderer().RecordQuads(&quads);
    runner->Draw();
    runner->renderer().RecordQuads(nullptr);
    std::map<SDL_Texture*, std::string> byTexture;
    for (const auto& [name, renderer] : pieces)
        if (const auto* entry = runner->renderer().textures().Texture(renderer->sprite()->texture))
            byTexture[entry->texture] = name;
    std::vector<std::string> drawn;
    for (const auto& quad : quads) drawn.push_back(byTexture.count(quad.texture) ? byTexture[quad.texture] : "?");
    EXPECT_EQ(drawn, expected);

    // Peeled from the front: each time both pictures show the same piece on top, the list's last.
    std::vector<std::string> remaining = expected;
    while (!remaining.empty()) {
        const std::string top = remaining.back();
        EXPECT_EQ(OnTheTexture(), top);
        EXPECT_EQ(OnTheScreen(), top);
        pieces[top]->SetEnabled(false);
        remaining.pop_back();
        EXPECT_EQ(DrawList(), remaining);
    }
    EXPECT_EQ(OnTheTexture(), "background");
    EXPECT_EQ(OnTheScreen(), "background");
}

}  // namespace

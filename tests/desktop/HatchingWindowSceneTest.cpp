#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/DesktopRunner.h"
#include "tests/desktop/TopRows.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/SceneFoundation.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/window/CanvasReferences.h"
#include "screens/HatchingUI.h"
#include "screens/HatchingWindowBuilder.h"
#include "screens/StartScreenBuilder.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;

/// The start screen with the hatching window open over it, drawn by the desktop renderer
/// offscreen (the house is not built yet; the start screen stands in behind the window).
class HatchingWindowScene : public testsupport::EngineTest {
protected:
    static constexpr int kWidth = 1366, kHeight = 768;

    HatchingWindowScene() {
        SavedData::Init();
        desktop::DesktopSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.offscreen = true;
        runner = desktop::DesktopRunner::Open(settings);
        runner->Attach(false);
    }
    ~HatchingWindowScene() override {
        runner.reset();
    }

    std::unique_ptr<desktop::DesktopRunner> runner;
};

TEST_F(HatchingWindowScene, TheWindowDimsTheScreenAndLightsTheSpotlight) {
    auto layout = SceneLayout::Load("_StartScene");
    ASSERT_TRUE(layout);
    BuildSceneFoundation(*layout);
    BuildStartScreen(*layout);
    StepFrames(1);
    CanvasReferences* canvas = engine::FindObjectOfType<CanvasReferences>();
    ASSERT_NE(canvas, nullptr);
    SceneLayout hatching(nlohmann::json::parse(R"({"hatching": {
        "backdrop": {"sprite": "hatching/backdrop"},
        "spotlight": {"sprite": "hatching/spotlight", "size": [1000, 1000], "position": [0, 60]},
        "shadow": {"sprite": "hatching/shadow", "size": [420, 105]}}})"),
                         "test");
    HatchingUI* window = BuildHatchingWindow(hatching, hatching.root()["hatching"], canvas->transform());
    ASSERT_NE(window, nullptr) << log.Dump();
    StepFrames(200);  // the start screen's intro has ended

    // Shown as the egg's sequence leaves it: backdrop in, shadow under the egg.
    window->gameObject()->SetActive(true);
    window->shadowImage->SetActive(true);
    // Stand-in for the egg in the spotlight (the house draws the real one).
    engine::GameObject* egg = engine::GameObject::Create("egg", window->spotLightImage->transform());
    auto* rect = engine::RectTransform::Ensure(egg);
    rect->SetSizeDelta({700, 700});
    rect->SetAnchoredPosition({0, 40});
    egg->AddComponent<engine::Image>()->SetSprite(engine::Sprite::Create("creatures/cat/egg", nullptr, {0, 0, 420, 420}));
    StepFrames(2);
    runner->Draw();
    const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
    const std::filesystem::path out = std::filesystem::path(folder ? folder : dataDir.string()) / "hatching_window.png";
    ASSERT_TRUE(runner->SaveScreenshot(out.string()));

    engine::PixelImage image = runner->Capture();
    Color corner = testsupport::FromTop(image, 20, kHeight - 20);  // the bottom-left hill, dimmed
    EXPECT_LT(corner.g, 0.5f) << "dimmed corner";
    Color glow = testsupport::FromTop(image, kWidth / 2 - 140, kHeight / 2 + 40);  // beside the egg, inside the light
    EXPECT_GT(glow.r, corner.r + 0.2f) << "spotlight";
    EXPECT_FALSE(log.HasContaining("does not read")) << log.Dump();
}

}  // namespace

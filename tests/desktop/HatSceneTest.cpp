/*
 * Builds the hat decoration scene on an offscreen desktop renderer and saves two pictures of it.
 * The constructor sets up saved data, the runner, input and both managers before the test body
 * builds the scene. The test then calls the game controller directly instead of scripting touches.
 * The pictures are saved but not compared with a reference: the checks are that saving succeeds
 * and that the log has no line containing the hats folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/DesktopRunner.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/save/SavedData.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/hats/HatDecoration.h"
#include "minigames/hats/HatScene.h"
#include "tests/support/EngineTest.h"

namespace {

/// The hat screen drawn offscreen at 1280 x 720: the hat list, then a hat with stickers.
class HatSceneTest : public testsupport::EngineTest {
protected:
    HatSceneTest() {
        SavedData::Init();
        desktop::DesktopSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.offscreen = true;
        runner = desktop::DesktopRunner::Open(settings);
        runner->Attach(false);
        input = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(input);
        CurrencyManagerData::Create({{"star", {}}});
        engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        engine::GameObject::Create("MinigameManager")->AddComponent<MinigameManager>()->AddTravellingFluffin("cat", true);
    }
    // Members are destroyed in reverse order of declaration, so without this reset the input
    // provider member would go before the runner.
    ~HatSceneTest() override { runner.reset(); }
    void Shot(const std::string& name) {
        runner->Draw();
        // With the variable unset, the picture goes to the test's own data directory.
        const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
        EXPECT_TRUE(runner->SaveScreenshot((std::filesystem::path(folder ? folder : dataDir.string()) / name).string()));
    }
    std::unique_ptr<desktop::DesktopRunner> runner;
    std::shared_ptr<engine::ScriptedInputProvider> input;
};

TEST_F(HatSceneTest, TheHatListAndAHatWithStickers) {
    engine->BeginBatch();
    BuildHatDecorationScene();
    engine->EndBatch();
    StepFrames(3);
    Shot("hat_list.png");
    HatDecoration::GameController& game = *HatDecoration::GameController::Instance;
    game.OnClickHat(0);
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // Fractions of the screen, scaled below: at 1280 x 720 the first spot becomes x 640, y 396.
    const engine::Vec2 spots[] = {{0.5f, 0.55f}, {0.45f, 0.45f}, {0.55f, 0.42f}, {0.5f, 0.7f}};
    for (int i = 0; i < 4; ++i) game.OnClickSticker(i, {spots[i].x * w, spots[i].y * h, -6});
    StepFrames(3);
    Shot("hat_stickers.png");
    EXPECT_EQ(log.CountContaining("hats/"), 0) << "every picture of the hat screen reads\n" << log.Dump();
}

}  // namespace

/*
 * Builds creatures through the rig as real scene objects, lets them animate for some frames and
 * draws them with the offscreen desktop renderer. The fixture prepares saved data, the runner and
 * an orthographic camera; the test then fills a grid sized to the camera's view. Besides saving a
 * picture, it checks the number of drawn pieces and the log for skeletons that could not be used.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "creatures/CreatureRig.h"
#include "creatures/registry/AnimalManagerData.h"
#include "desktop/DesktopRunner.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/save/SavedData.h"
#include "tests/support/EngineTest.h"

namespace {

using Stage = AnimalManager::AnimalStage;

/// A scene of every creature at every stage, built by the creature rigs and drawn by the desktop
/// renderer offscreen: two blocks of egg, baby, kid and adult, one creature per row.
class CreatureScene : public testsupport::EngineTest {
protected:
    static constexpr int kWidth = 1280, kHeight = 1200;
    // The camera shows 24 units over 1200 pixels, 50 pixels a unit, so 1280 pixels across hold
    // 25.6 units.
    static constexpr float kUnitsHigh = 24;

    CreatureScene() {
        SavedData::Init();
        desktop::DesktopSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.offscreen = true;
        runner = desktop::DesktopRunner::Open(settings);
        runner->Attach(false);
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({0, 0, -20});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        // An orthographic size is half the visible height, hence the division.
        camera->orthographicSize = kUnitsHigh / 2;
        camera->backgroundColor = {1, 0.957f, 0.878f, 1};
    }
    ~CreatureScene() override {
        runner.reset();
    }
    std::unique_ptr<desktop::DesktopRunner> runner;
};

TEST_F(CreatureScene, EveryCreatureAtEveryStageStandsInTheScene) {
    auto catalogue = AnimalManagerData::Load(AnimalManagerData::DEFAULT_PATH);
    ASSERT_TRUE(catalogue);
    const CreatureRig* rig = CreatureRig::Get();
    const auto& creatures = catalogue->animalDict();
    // Rounded up so that an odd count still fits in two blocks: 7 creatures give 4 rows, filled by
    // 4 and 3.
    const int perBlock = static_cast<int>((creatures.size() + 1) / 2);
    const float aspect = static_cast<float>(kWidth) / kHeight;
    const float cellW = kUnitsHigh * aspect / 8, cellH = kUnitsHigh / perBlock;
    const Stage stages[] = {Stage::Egg, Stage::Baby, Stage::Kid, Stage::Adult};
    int built = 0;
    for (std::size_t i = 0; i < creatures.size(); ++i) {
        const int block = static_cast<int>(i) / perBlock, row = static_cast<int>(i) % perBlock;
        for (int s = 0; s < 4; ++s) {
            // The saved stage is set before Build so that it agrees with the stage passed to it.
            SavedData::SetInt("Unlocked_Animal_" + creatures[i].Key, static_cast<int>(stages[s]));
            // Eight columns of 3.2 units fill the width. The first stage of the second block sits
            // at -12.8 + 3.2 * 4.5 = 1.6, the middle of its column; y is a quarter unit above the
            // row's lower edge.
            const float x = -kUnitsHigh * aspect / 2 + cellW * (block * 4 + s + 0.5f);
            const float y = kUnitsHigh / 2 - cellH * (row + 1) + 0.25f;
            engine::GameObject* creature = rig->Build(creatures[i].Key, stages[s], {x, y, 0});
            creature->transform()->SetLocalScale(creature->transform()->localScale() * 0.62f);
            ++built;
        }
    }
    EXPECT_EQ(built, static_cast<int>(creatures.size()) * 4);
    StepFrames(20);
    runner->Draw();
    // Asks for more than four pieces per creature on average, so a scene of blank or barely
    // assembled rigs fails.
    EXPECT_GT(runner->renderer().drawnPieces(), built * 4);
    const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
    const std::filesystem::path out = std::filesystem::path(folder ? folder : dataDir.string()) / "creature_scene.png";
    EXPECT_TRUE(runner->SaveScreenshot(out.string()));
    EXPECT_FALSE(log.HasContaining("has no usable skeleton"));
}

}  // namespace

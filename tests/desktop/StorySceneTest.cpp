/*
 * Plays a small story in the house and saves pictures of its marker, of the story mid-play and of
 * the pause window. The test registers the story's flow graph as a text resource and puts the
 * story in a catalogue before the house is built, then opens it by its catalogue key through the
 * story manager. Pausing changes the engine's global time scale, so the fixture's destructor has
 * to put it back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "creatures/CreatureRig.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "desktop/DesktopRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "house/RoomUnlockManagerData.h"
#include "items/food/FoodItemManagerData.h"
#include "items/registry/HouseItemManagerData.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"
#include "story/StoryTimePopUp.h"
#include "story/StoryTimeRunner.h"
#include "story/StoryTimeUI.h"
#include "house/hints/StorytimeHint.h"
#include "tests/support/HouseContent.h"
#include "tests/support/EngineTest.h"

namespace {

// The flow has two entry points that meet at the cover: start runs setup and then triggers the
// cover's Start, while ready triggers its Continue. Once the cover completes, a delay of 30 keeps
// the story going. The test steps about 9 seconds after the story begins to play (3 + 1.5 + 4 +
// 0.5), so the end unit is not reached before the last picture.
const char* kPicnic = R"({
  "units": [{"id": "start", "type": "Start"}, {"id": "ready", "type": "Start"},
            {"id": "setup", "type": "SetupAnimalUnit"}, {"id": "cover", "type": "TransitionStoryTimeUnit"},
            {"id": "play", "type": "DelayStoryTimeAction", "values": {"Time": 30}},
            {"id": "end", "type": "EndStoryTimeUnit"}],
  "control": [{"from": "start", "output": "trigger", "to": "setup", "input": "In"},
              {"from": "setup", "output": "OnComplete", "to": "cover", "input": "Start"},
              {"from": "ready", "output": "trigger", "to": "cover", "input": "Continue"},
              {"from": "cover", "output": "OnComplete", "to": "play", "input": "In"},
              {"from": "play", "output": "OnComplete", "to": "end", "input": "In"}]})";

/// The house with a story playing, drawn offscreen: the letterbox, the pause button and an
/// instruction card mid-play, then the pause window.
class StorySceneTest : public testsupport::EngineTest {
protected:
    StorySceneTest() {
        SavedData::Init();
        SavedData::SetInt("FirstTimePlaying", 0);
        desktop::DesktopSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.offscreen = true;
        runner = desktop::DesktopRunner::Open(settings);
        runner->Attach(false);
    }
    // The pause leaves the time scale at 0.1, and it is static state like the two managers. Left
    // alone, it would slow down whichever test runs next in this process.
    ~StorySceneTest() override {
        runner.reset();
        engine::Time::SetTimeScale(1);
        AnimalManager::Instance.reset();
        HouseManager::Instance.reset();
    }
    // Draws a fresh frame before saving, so the picture shows the state after the latest step. The
    // file goes to the folder named by the environment variable, or to the test's data folder when
    // that is not set.
    void Shot(const std::string& name) {
        runner->Draw();
        const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
        const std::filesystem::path out = std::filesystem::path(folder ? folder : dataDir.string()) / name;
        EXPECT_TRUE(runner->SaveScreenshot(out.string()));
    }
    std::unique_ptr<desktop::DesktopRunner> runner;
};

}  // namespace

TEST_F(StorySceneTest, AStoryMidPlayShowsTheLetterboxThePauseButtonAndTheInstructionCardAndPausing) {
    auto graph = std::make_shared<engine::TextAsset>();
    graph->text = kPicnic;
    // The last part of the resource path has to match flowAssetName below; a mismatch would leave
    // the story without its graph.
    engine::Resources::Register("Story Flows/Picnic", graph);
    auto story = std::make_shared<StoryTimeScriptableObject>();
    story->name = "1_Picnic";
    story->flowAssetName = "Picnic";
    story->isLive = true;
    story->hintPos = {3.2f, -2.6f, -1};
    story->rewardPos = {3.2f, -2.6f, -1};
    // The key given here is the one OpenStory is called with.
    auto catalogue = StoryTimeManagerData::Create({{"1_Picnic", story}});
    engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();

    BuildHouseScene();
    StepFrames(30);
    CurrencyManager::Instance->SetCurrency("reward", 1);
    // The story's marker in the nursery, as the hint manager puts it there, before it is opened.
    StepSeconds(1.5);
    EXPECT_NE(engine::FindObjectOfType<StorytimeHint>(), nullptr);
    Shot("story_marker.png");
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    ASSERT_TRUE(stories);
    ASSERT_TRUE(stories->OpenStory("1_Picnic")) << log.Dump();
    ASSERT_TRUE(StepUntil([&] { return stories->isStoryTimePlaying(); }, 120));
    StepSeconds(3);  // uncovered, letterbox in
    stories->Runner()->ShowInstructions(5, engine::Sprite::Create("story/tv_frame_sun", nullptr, {0, 0, 300, 190}), {});
    StepSeconds(1.5);
    Shot("story_mid_play.png");

    auto* ui = engine::FindObjectOfType<StoryTimeUI>(true);
    ASSERT_TRUE(ui);
    StepSeconds(4);
    ui->OnPauseButtonClick();
    StepSeconds(0.5);
    // Pausing slows the game to a tenth of its speed instead of stopping it at 0.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    Shot("story_pause.png");
    EXPECT_EQ(log.CountContaining("story/"), 0) << log.Dump();  // every story picture has its art
}

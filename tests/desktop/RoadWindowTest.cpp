#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "creatures/registry/AnimalManager.h"
#include "desktop/DesktopRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "platform/tasks/MainThreadQueue.h"
#include "screens/TutorialManager.h"
#include "story/StoryTimeManager.h"
#include "tests/desktop/MouseEvents.h"
#include "tests/desktop/XvfbEnvironment.h"
#include "tests/support/RoadPlayer.h"
#include "tests/support/ScenarioTest.h"

namespace {

using Move = testsupport::RoadPlayer::Move;
using Stage = AnimalManager::AnimalStage;

/// The window's mouse as the road player's hand: screen pixels from the bottom, window pixels
/// from the top.
class MouseHand : public testsupport::RoadHand {
public:
    explicit MouseHand(int height) : height_(height) {}
    void Press(engine::Vec2 at) override {
        Push(SDL_MOUSEMOTION, at);
        Push(SDL_MOUSEBUTTONDOWN, at);
    }
    void MoveTo(engine::Vec2 at) override {
        last_ = at;
        Push(SDL_MOUSEMOTION, at);
    }
    void Release() override { Push(SDL_MOUSEBUTTONUP, last_); }

private:
    void Push(Uint32 type, engine::Vec2 at) {
        last_ = at;
        desktoptest::PushMouse(type, static_cast<int>(at.x), height_ - static_cast<int>(at.y));
    }
    int height_;
    engine::Vec2 last_;
};

// The main road in a real window on a private X server, with the mouse only, from a fresh install:
// the hatch, the stars clicked up, the first reward unit, the cat fed and grown to a kid and an
// adult, the kitchen's story paid at its marker and played, its rewards clicked up, up to the
// tutorial's walk to the jumper door; then the app closes and starts again with all of it.
class RoadWindow : public testsupport::ScenarioTest {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    void SetUp() override {
        ASSERT_TRUE(xvfb.running()) << xvfb.error();
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        OpenWindow();
    }
    void TearDown() override {
        player.reset();
        runner.reset();
    }
    void OpenWindow() {
        desktop::DesktopSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        settings.softwareRenderer = true;
        runner = desktop::DesktopRunner::Open(settings);
        ASSERT_TRUE(runner) << "no window";
        runner->Attach(false);
        engine::Engine::Current().LoadFirstScene(0);
        player = std::make_unique<testsupport::RoadPlayer>(std::make_shared<MouseHand>(kHeight), [this](int n) {
            for (int i = 0; i < n; ++i) runner->Frame(kFrame, false);
        });
    }
    void Shot(const std::string& name) {
        runner->Draw();
        std::error_code ec;
        const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
        const auto dir = folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path() / "fluffins-screens";
        std::filesystem::create_directories(dir, ec);
        EXPECT_TRUE(runner->SaveScreenshot((dir / (name + ".png")).string()));
        runner->Show();
    }
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        return player->PlayUntil([&] { return HouseController::Instance && done(); }, seconds);
    }
    static int Units() { return CurrencyManager::Instance ? CurrencyManager::Instance->GetCurrencyAmount("reward") : 0; }

    desktoptest::XvfbServer& xvfb = desktoptest::SharedXvfb();
    std::unique_ptr<desktop::DesktopRunner> runner;
    std::unique_ptr<testsupport::RoadPlayer> player;
};

TEST_F(RoadWindow, TheMouseAloneTakesAFreshInstallThroughTheFirstStoryAndARestartKeepsIt) {
    player->order = {Move::Feed};
    ASSERT_TRUE(PlayUntil([] { return AnimalManager::GetAnimalStage("cat") == Stage::Baby; }, 60)) << player->MovesText();
    Shot("road_1_hatched");
    ASSERT_TRUE(PlayUntil([] { return Units() >= 1; }, 60)) << "the stars make a unit\n" << player->MovesText();
    Shot("road_2_first_unit");
    player->order = {Move::Grow, Move::Feed};
    ASSERT_TRUE(PlayUntil([] { return AnimalManager::GetAnimalStage("cat") == Stage::Kid; }, 60)) << player->MovesText();
    Shot("road_3_kid");
    ASSERT_TRUE(PlayUntil([] { return AnimalManager::GetAnimalStage("cat") == Stage::Adult; }, 120)) << player->MovesText();
    Shot("road_4_adult");
    player->order = {Move::Story};
    // A unit paid for a box or a story flies from the star bar into its lock.
    ASSERT_TRUE(PlayUntil([] { return engine::GameObject::Find("FlyingCurrency(Clone)") != nullptr; }, 60))
        << player->MovesText();
    for (int i = 0; i < 10; ++i) runner->Frame(kFrame, false);
    Shot("road_4b_unit_flies");
    ASSERT_TRUE(PlayUntil([] { return StoryTimeManager::Instance->isStoryTimePlaying(); }, 60)) << player->MovesText();
    player->PlayUntil([] { return false; }, 6);
    Shot("road_5_story");
    ASSERT_TRUE(PlayUntil([] { return StoryTimeManager::Instance->IsStoryTimeFinished("1_KitchenBreakfast"); }, 120))
        << player->MovesText();
    player->order = {};
    player->PlayUntil([] { return false; }, 1);
    Shot("road_6_story_rewards");
    ASSERT_TRUE(PlayUntil([] { return HouseController::Instance->LivePickups().empty(); }, 30)) << player->MovesText();
    player->PlayUntil([] { return false; }, 2);
    Shot("road_7_rewards_collected");
    EXPECT_EQ(SavedData::GetInt(TutorialManager::completedTutorialString, 0),
              static_cast<int>(TutorialManager::TutorialStageProgress::FirstStoryCompleted));
    const testsupport::RoadProgress reached = testsupport::ReadRoadProgress();

    // The window is closed (the app saves as it quits) and the app starts again.
    SavedData::Save();
    ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
    player.reset();
    runner.reset();
    KillAndRestart();
    OpenWindow();
    player->order = {};
    ASSERT_TRUE(PlayUntil([] { return true; }, 30));
    player->PlayUntil([] { return false; }, 2);
    Shot("road_8_after_restart");
    const testsupport::RoadProgress again = testsupport::ReadRoadProgress();
    EXPECT_EQ(again.Text(), reached.Text()) << "the restart keeps everything";
    EXPECT_EQ(AnimalManager::GetAnimalStage("cat"), Stage::Adult);
}

}  // namespace

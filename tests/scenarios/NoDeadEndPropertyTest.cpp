#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/camera/Screen.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "house/CollectibleReward.h"
#include "house/HouseController.h"
#include "screens/HatchingUI.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "platform/PreferenceStore.h"
#include "tests/support/RoadPlayer.h"
#include "tests/support/ScenarioTest.h"

namespace {

using Move = testsupport::RoadPlayer::Move;

/// Seeds to play: FLUFFINS_ROAD_SEEDS when set (the long run), else two (the suite's 30 s).
int SeedCount() {
    if (const char* text = std::getenv("FLUFFINS_ROAD_SEEDS"))
        if (int n = std::atoi(text); n > 0) return n;
    return 2;
}

/// The first seed: FLUFFINS_ROAD_FIRST_SEED when set (to replay one), else 1.
int FirstSeed() {
    if (const char* text = std::getenv("FLUFFINS_ROAD_FIRST_SEED"))
        if (int n = std::atoi(text); n > 0) return n;
    return 1;
}

/// Stars held and lying on the floor, a reward unit counting three.
int WealthWithFloor() {
    int wealth = testsupport::ReadRoadProgress().wealth;
    if (HouseController* house = HouseController::Instance.get())
        for (CollectibleReward* pickup : house->LivePickups())
            if (pickup && !pickup->collected()) wealth += pickup->data->key == "reward" ? 3 : pickup->data->key == "star" ? 1 : 0;
    return wealth;
}

class NoDeadEnd : public testsupport::ScenarioTest {
protected:
    NoDeadEnd() { platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline); }

    void StartSession() {
        session = std::make_unique<testsupport::ScenarioSession>();
        session->Start();
        player = std::make_unique<testsupport::RoadPlayer>(session->input(), [this](int n) { session->Frames(n); });
    }
    void FreshInstall() {
        player.reset();
        session.reset();
        KillAndRestart();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        platform::PreferenceStore::Init(dataDir);
        StartSession();
    }
    /// The app ends (killed, or closed after its last save) and starts again over its data.
    void Restart(bool saveFirst) {
        if (saveFirst) SavedData::Save();
        player.reset();
        session.reset();
        KillAndRestart();
        StartSession();
    }

    /// What a child's finger might do anywhere below the top bar: a tap, a drag, a wait.
    std::string RandomTouch(std::mt19937& draw) {
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        std::uniform_real_distribution<float> x(0.02f * w, 0.98f * w), y(0.05f * h, 0.85f * h);
        engine::ScriptedInputProvider& input = session->input();
        switch (std::uniform_int_distribution<int>(0, 3)(draw)) {
            case 0: {
                input.Finger(0).Press({x(draw), y(draw)}).Hold(2).Release();
                session->Frames(6);
                return "random tap";
            }
            case 1: {
                const int frames = std::uniform_int_distribution<int>(5, 60)(draw);
                input.Finger(0).Press({x(draw), y(draw)}).Hold(3).MoveTo({x(draw), y(draw)}, frames).Hold(5).Release();
                session->Frames(frames + 12);
                return "random drag";
            }
            case 2:
                session->Frames(std::uniform_int_distribution<int>(10, 600)(draw));
                return "wait";
            default: {
                // One move of the road player, its kinds in a random order.
                std::vector<Move> order{Move::Grow, Move::Feed, Move::Story, Move::Box};
                std::shuffle(order.begin(), order.end(), draw);
                player->order = order;
                return player->PlayOne();
            }
        }
    }

    std::unique_ptr<testsupport::ScenarioSession> session;
    std::unique_ptr<testsupport::RoadPlayer> player;
};

// Random touches, waits and restarts from a fresh install; from wherever they leave the game a
// child's player still finds a way on (a creature grows, a story is played, a box opens, a star
// is earned, or at the tutorial's last step the jumper door takes the grown cat), no balance goes
// negative, nothing reached is taken back, and no restart pays a star twice.
TEST_F(NoDeadEnd, RandomPlayFromAFreshInstallAlwaysLeadsOn) {
    const int first = FirstSeed();
    for (int seed = first; seed < first + SeedCount(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 draw(static_cast<unsigned>(seed * 7919));
        FreshInstall();
        std::vector<std::string> did;
        testsupport::RoadProgress best;
        const int steps = std::uniform_int_distribution<int>(20, 60)(draw);
        for (int step = 0; step < steps; ++step) {
            bool killed = false;
            if (std::uniform_int_distribution<int>(0, 24)(draw) == 0) {
                const bool saveFirst = std::uniform_int_distribution<int>(0, 1)(draw) == 1;
                const int before = WealthWithFloor();
                // Killed between the hatch and its stars' drop, the intro drops its stars again.
                const bool starsOwed = before == 0 && testsupport::ReadRoadProgress().tutorialStage <= 1;
                // A box paid for and still in the hatching window gives its unit back.
                HatchingUI* window = HatchingUI::Instance.get();
                const bool boxPaid = window && (window->isOpen() || window->isMoving()) && window->animalKey.empty();
                Restart(saveFirst);
                killed = !saveFirst;
                player->order = {};
                player->collectPickups = false;
                player->PlayUntil([] { return HouseController::Instance != nullptr; }, 30);
                session->Frames(60);
                player->collectPickups = true;
                did.push_back(saveFirst ? "closed and started again" : "killed and started again");
                EXPECT_LE(WealthWithFloor(), before + (starsOwed ? 3 : 0) + (boxPaid ? 3 : 0))
                    << "a restart paid something twice; " << testsupport::ReadRoadProgress().Text() << " after:\n"
                    << [&] {
                           std::string text;
                           for (const std::string& line : did) text += line + "\n";
                           return text;
                       }();
            } else {
                did.push_back(RandomTouch(draw));
            }
            const testsupport::RoadProgress now = testsupport::ReadRoadProgress();
            if (CurrencyManager* money = CurrencyManager::Instance.get()) {
                ASSERT_GE(money->GetCurrencyAmount("star"), 0);
                ASSERT_GE(money->GetCurrencyAmount("reward"), 0);
            }
            if (HouseController::Instance) {
                // A kill may lose what was not written yet (the kill-and-restart tests hold that to
                // the file); anything else keeps every step reached.
                if (!killed) {
                    EXPECT_GE(now.tutorialStage, best.tutorialStage) << did.back();
                    EXPECT_GE(now.storiesFinished, best.storiesFinished) << did.back();
                    EXPECT_GE(now.itemsUnlocked, best.itemsUnlocked) << did.back();
                    EXPECT_GE(now.creatureStages, best.creatureStages) << did.back();
                }
                best = now;
            }
        }
        // The oracle: from here, a child's player finds the next step.
        player->order = {Move::Grow, Move::Feed, Move::Story, Move::Box};
        player->collectPickups = true;
        const testsupport::RoadProgress start = testsupport::ReadRoadProgress();
        const bool on = player->PlayUntil(
            [&] {
                return HouseController::Instance &&
                       (testsupport::ReadRoadProgress().Beyond(start) || testsupport::RoadPlayer::JumperDoorLeadsOn());
            },
            240);
        std::string history;
        for (const std::string& line : did) history += line + "\n";
        ASSERT_TRUE(on) << "stuck at " << testsupport::ReadRoadProgress().Text() << "\nafter:\n" << history
                        << "the player's last moves:\n" << player->MovesText();
    }
}

}  // namespace

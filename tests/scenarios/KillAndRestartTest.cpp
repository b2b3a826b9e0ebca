#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "creatures/BabyAnimal.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/Engine.h"
#include "foundation/save/SavedData.h"
#include "engine/camera/Camera.h"
#include "foundation/currency/CurrencyManager.h"
#include "house/CollectibleReward.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "items/food/Food.h"
#include "items/machines/BabyFoodMachine.h"
#include "items/nursery/NurseryBed.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "story/StoryTimeManager.h"
#include "tests/support/RoadPlayer.h"
#include "tests/support/ScenarioTest.h"

namespace {

using Stage = AnimalManager::AnimalStage;

/// The next start of the app: through the start screen into the house, a second there.
constexpr const char* kRestart = R"(
until-scene _StartScene 8
until-idle 3
seconds 3
touch 0 press 960 280
touch 0 hold 2
touch 0 release
until-scene House 10
until-idle 3
seconds 1
)";

std::string ReadScript(const std::string& name) {
    const char* source = std::getenv("FLUFFINS_SOURCE_DIR");
    std::ifstream in(std::string(source && *source ? source : FLUFFINS_SOURCE_DIR) + "/tests/scenarios/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RestartAfterKill : public testsupport::ScenarioTest {
protected:
    RestartAfterKill() { platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline); }

    /// What the saved-data file on disk holds now (empty before the first write).
    std::map<std::string, std::string> SavedOnDisk() const {
        std::map<std::string, std::string> values;
        if (auto file = SavedData::ReadSavedData(dataDir / SavedData::SAVED_DATA_FILE))
            for (const auto& pair : file->pairs) values[pair.k] = pair.v;
        return values;
    }
    static int IntOf(const std::map<std::string, std::string>& values, const std::string& key, int fallback) {
        auto found = values.find(key);
        return found == values.end() ? fallback : std::atoi(found->second.c_str());
    }

    /// The restarted house against what the file held when the first run was killed.
    void ExpectResumedFrom(const std::map<std::string, std::string>& saved, long long killedAt) {
        SCOPED_TRACE("killed at frame " + std::to_string(killedAt));
        HouseController* house = HouseController::Instance.get();
        ASSERT_NE(house, nullptr) << "the restarted run reaches the house";
        const bool introAgain = IntOf(saved, HouseController::FIRST_TIME_PLAYING_STRING, 1) == 1;
        std::map<std::string, int> objects;
        for (BabyAnimal* creature : engine::FindObjectsOfType<BabyAnimal>()) ++objects[creature->animalKey];
        for (const auto& entry : AnimalManagerData::Instance()->animalDict()) {
            const std::string& key = entry.Key;
            Stage savedStage = static_cast<Stage>(IntOf(saved, AnimalManager::AnimalPrefix + key, 0));
            if (introAgain && key == HouseController::FirstAnimalKey && savedStage == Stage::Locked) savedStage = Stage::Egg;
            EXPECT_EQ(AnimalManager::GetAnimalStage(key), savedStage) << key << ": the stage is the saved one";
            const bool inBed = savedStage == Stage::Egg || savedStage == Stage::Baby;
            EXPECT_EQ(objects[key], inBed ? 1 : 0) << key << ": one creature object, never two, never lost";
        }
        const std::string slots = SavedData::GetString(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS, "");
        std::map<std::string, int> inSlots;
        std::stringstream list(slots);
        for (std::string key; std::getline(list, key, ';');) {
            if (!key.empty()) {
                EXPECT_EQ(++inSlots[key], 1) << key << " holds two bed slots: " << slots;
            }
        }
        const std::string cycles = "Growth_Cycle_" + HouseController::FirstAnimalKey;
        EXPECT_GE(SavedData::GetInt(cycles, 0), IntOf(saved, cycles, 0)) << "a counted cycle is never lost";
        EXPECT_GE(SavedData::GetInt("Completed_Tutorial", 0), IntOf(saved, "Completed_Tutorial", 0));
        ASSERT_TRUE(house->babyFoodMachine);
        const int bottles = IntOf(saved, BabyFoodMachine::KEY_SAVEDATA_BOTTLES, 0);
        EXPECT_EQ(house->babyFoodMachine->GetActiveBottleCount(), introAgain ? BabyFoodMachine::MAX_BOTTLES : bottles);
        ExpectPickupsResumed(saved, introAgain);
    }

    /// Every star is on the floor or paid, once: what lay saved lies again (or, killed between
    /// the hatch and the stars' drop, the three intro stars drop again) and nothing was paid twice.
    void ExpectPickupsResumed(const std::map<std::string, std::string>& saved, bool introAgain) {
        auto found = saved.find(HouseManager::collectableString);
        const std::string floor = found == saved.end() ? "" : found->second;
        int savedPickups = 0;
        for (const auto& record : HouseManager::ReadCollectables(floor))
            if (record->type == CollectibleType::Currency) ++savedPickups;
        const int stars = IntOf(saved, "Currency_star", 0), rewards = IntOf(saved, "Currency_reward", 0);
        const bool hatchedBaby = IntOf(saved, AnimalManager::AnimalPrefix + HouseController::FirstAnimalKey, 0) ==
                                 static_cast<int>(Stage::Baby);
        const bool starsOwed = !introAgain && savedPickups == 0 && stars == 0 && rewards == 0 && hatchedBaby &&
                               IntOf(saved, "Completed_Tutorial", 0) <= 1;
        const int live = static_cast<int>(HouseController::Instance->LivePickups().size());
        EXPECT_EQ(live, introAgain ? 0 : starsOwed ? 3 : savedPickups) << "floor: " << floor;
        CurrencyManager* money = CurrencyManager::Instance.get();
        ASSERT_NE(money, nullptr);
        // Stars paid before the kill stay paid, converted or not: star + 3 x reward units never grows by itself.
        EXPECT_EQ(money->GetCurrencyAmount("star") + 3 * money->GetCurrencyAmount("reward"), stars + 3 * rewards);
    }
};

/// The first play, then each star the hatch dropped tapped where it lies, a second apart.
std::string FirstPlayAndItsStars(const std::string& firstPlay, const std::vector<engine::Vec2>& stars) {
    std::string script = firstPlay + "\n";
    for (const engine::Vec2& at : stars)
        script += "touch 0 press " + std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y)) +
                  "\ntouch 0 hold 2\ntouch 0 release\nseconds 1\n";
    return script + "seconds 3\n";
}

TEST_F(RestartAfterKill, AFirstPlayKilledAtAnyFrameResumesFromWhatWasSaved) {
    const std::string firstPlay = ReadScript("first_play.scenario");
    ASSERT_FALSE(firstPlay.empty());
    // Where the hatch's stars lie at the script's end (the run is deterministic).
    std::vector<engine::Vec2> stars;
    {
        testsupport::ScenarioSession calibration;
        ASSERT_TRUE(calibration.Run(firstPlay)) << calibration.error();
        for (CollectibleReward* star : HouseController::Instance->LivePickups()) {
            const engine::Vec3 at = engine::Camera::main()->WorldToScreenPoint(star->transform()->position());
            stars.push_back({at.x, at.y});
        }
    }
    ASSERT_EQ(stars.size(), 3u) << "the hatch's stars lie on the floor";
    const std::string script = FirstPlayAndItsStars(firstPlay, stars);
    KillAndRestart();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    platform::PreferenceStore::Init(dataDir);
    // Frames from the start screen through the fed baby and the tapped stars, drawn once from a
    // fixed seed; the first lies between the hatch and the stars' drop.
    std::mt19937 draw(20261227);
    std::uniform_int_distribution<long long> frame(380, 1900);
    for (int run = 0; run < 7; ++run) {
        const long long killAt = run == 0 ? 960 : frame(draw);
        {
            testsupport::ScenarioSession first;
            first.KillAfterFrames(killAt);
            ASSERT_TRUE(first.Run(script)) << first.error();
        }
        const auto saved = SavedOnDisk();
        KillAndRestart();
        {
            testsupport::ScenarioSession again;
            ASSERT_TRUE(again.Run(kRestart)) << again.error() << "\n" << again.Text();
            ExpectResumedFrom(saved, killAt);
        }
        // A fresh install for the next kill.
        KillAndRestart();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        platform::PreferenceStore::Init(dataDir);
    }
}

// The app dies while the finger carries a bottle from the machine to the baby: on the next start
// the bottle is back, in the machine or on the floor, never lost and never doubled.
TEST_F(RestartAfterKill, ABottleCarriedWhenTheAppDiesIsInTheMachineOrOnTheFloor) {
    // The first play, but the bottle is held up away from the baby for four seconds, so that the
    // autosave a second after the pick-up (frame 993) falls while it is carried.
    std::string script = ReadScript("first_play.scenario");
    const std::string carry = "touch 0 move 710 600 30\ntouch 0 hold 8\n";
    const auto at = script.find(carry);
    ASSERT_NE(at, std::string::npos) << "the first play carries a bottle to the baby";
    script.replace(at, carry.size(), "touch 0 move 1000 250 30\ntouch 0 hold 240\n");
    for (const long long killAt : {1000LL, 1080LL, 1200LL}) {
        SCOPED_TRACE("killed at frame " + std::to_string(killAt));
        {
            testsupport::ScenarioSession first;
            first.KillAfterFrames(killAt);
            ASSERT_TRUE(first.Run(script)) << first.error();
            Food* carried = engine::FindObjectOfType<Food>();
            ASSERT_TRUE(carried && carried->dragging) << "the finger holds the bottle when the app dies";
        }
        const auto saved = SavedOnDisk();
        KillAndRestart();
        {
            testsupport::ScenarioSession again;
            ASSERT_TRUE(again.Run(kRestart)) << again.error() << "\n" << again.Text();
            ExpectResumedFrom(saved, killAt);
            HouseController* house = HouseController::Instance.get();
            ASSERT_TRUE(house && house->babyFoodMachine);
            const int onTheFloor = static_cast<int>(engine::FindObjectsOfType<Food>().size());
            EXPECT_EQ(house->babyFoodMachine->GetActiveBottleCount() + onTheFloor, BabyFoodMachine::MAX_BOTTLES)
                << onTheFloor << " on the floor";
        }
        KillAndRestart();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        platform::PreferenceStore::Init(dataDir);
    }
}


// The app dies around the end of the kitchen's story, played from a fresh install by touches:
// on the next start the story is either finished with its rewards on the floor or paid out, or
// unfinished with its unit given back; never both, never neither.
TEST_F(RestartAfterKill, AStorysRewardIsOnTheFloorOrInTheBalanceAfterAKillAroundItsEnd) {
    using Move = testsupport::RoadPlayer::Move;
    const std::string story = "1_KitchenBreakfast";
    auto wealthWithFloor = [] {
        int wealth = testsupport::ReadRoadProgress().wealth;
        for (CollectibleReward* pickup : HouseController::Instance->LivePickups())
            if (pickup && !pickup->collected()) wealth += pickup->data->key == "reward" ? 3 : pickup->data->key == "star" ? 1 : 0;
        return wealth;
    };
    // Plays to the story once, taps every pickup up and pays the story by its marker. What a kill
    // leaves is what is on disk, so the folder as it stood two frames before the story's end is
    // kept from the same run (a kill there), and the app is killed for real 150 frames after it.
    const std::filesystem::path beforeEndFolder = dataDir.string() + "-before-end";
    int before = 0;
    {
        testsupport::ScenarioSession session;
        session.Start();
        testsupport::RoadPlayer player(session.input(), [&](int n) { session.Frames(n); });
        player.order = {Move::Grow, Move::Feed};
        auto offered = [&] {
            const auto& active = StoryTimeManager::Instance->ActiveStoryTimes;
            return std::find(active.begin(), active.end(), story) != active.end() &&
                   HouseController::Instance->LivePickups().empty();
        };
        ASSERT_TRUE(player.PlayUntil([&] { return StoryTimeManager::Instance && offered(); }, 600)) << player.MovesText();
        session.Frames(120);
        before = wealthWithFloor();
        player.order = {Move::Story};
        ASSERT_TRUE(player.PlayUntil([&] { return StoryTimeManager::Instance->isStoryTimePlaying(); }, 60));
        constexpr int kBeforeEnd = 2;
        // The folder is copied only when a write changed it: the last copies made, with the
        // story frame each was taken at, the newest last.
        struct Kept {
            long long frame;
            std::filesystem::path folder;
        };
        std::vector<Kept> kept;
        std::string lastSignature;
        long long frame = 0;
        int copies = 0;
        while (StoryTimeManager::Instance->isStoryTimePlaying()) {
            ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
            std::string signature;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir))
                if (entry.is_regular_file())
                    signature += entry.path().string() + ":" + std::to_string(entry.file_size()) + ":" +
                                 std::to_string(entry.last_write_time().time_since_epoch().count()) + ";";
            if (signature != lastSignature) {
                lastSignature = signature;
                const std::filesystem::path folder = dataDir.string() + "-copy" + std::to_string(copies++ % (kBeforeEnd + 2));
                std::filesystem::remove_all(folder);
                std::filesystem::copy(dataDir, folder, std::filesystem::copy_options::recursive);
                std::erase_if(kept, [&](const Kept& k) { return k.folder == folder; });
                kept.push_back({frame, folder});
            }
            ++frame;
            session.Frames(1);
        }
        ASSERT_GT(frame, kBeforeEnd);
        // The folder as it stood kBeforeEnd frames before the first frame with the story over:
        // the newest copy taken at or before then.
        const auto at = std::find_if(kept.rbegin(), kept.rend(), [&](const Kept& k) { return k.frame <= frame - kBeforeEnd; });
        ASSERT_NE(at, kept.rend());
        std::filesystem::remove_all(beforeEndFolder);
        std::filesystem::rename(at->folder, beforeEndFolder);
        for (const Kept& k : kept) std::filesystem::remove_all(k.folder);
        session.KillAfterFrames(session.framesRun() + 150);
        session.Frames(151);
    }
    int finishedRuns = 0, unfinishedRuns = 0;
    auto restartAndCount = [&] {
        KillAndRestart();
        testsupport::ScenarioSession again;
        ASSERT_TRUE(again.Run(kRestart)) << again.error();
        again.Frames(60);
        const bool finished = StoryTimeManager::Instance->IsStoryTimeFinished(story);
        // Finished: one unit paid, a unit and a star on the floor or collected; else the unit back.
        EXPECT_EQ(wealthWithFloor(), finished ? before - 3 + 4 : before) << (finished ? "finished" : "unfinished");
        ++(finished ? finishedRuns : unfinishedRuns);
    };
    {
        SCOPED_TRACE("killed 150 frames after the story's end");
        restartAndCount();
    }
    {
        SCOPED_TRACE("killed 2 frames before the story's end");
        KillAndRestart();
        std::filesystem::remove_all(dataDir);
        std::filesystem::rename(beforeEndFolder, dataDir);
        platform::PreferenceStore::Init(dataDir);
        restartAndCount();
    }
    EXPECT_EQ(finishedRuns, 1);
    EXPECT_EQ(unfinishedRuns, 1);
}

}  // namespace

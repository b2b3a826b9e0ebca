#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace

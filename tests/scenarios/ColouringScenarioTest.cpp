#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "creatures/hats/HatController.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SaveDataContainer.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "items/machines/BabyFoodMachine.h"
#include "items/store/CraftedItemsManager.h"
#include "minigames/drawing/HouseDrawingsController.h"
#include "platform/DataFolder.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "screens/TutorialManager.h"
#include "story/StoryTimeManager.h"
#include "tests/support/ScenarioSession.h"
#include "tests/support/ScenarioTest.h"

namespace {

/// A returning player's save, through the game's own save calls: past the tutorial's first
/// minigame, the kitchen's story finished (the jumper and the colouring open), the milk machine's
/// shelf full, the first cat a baby with no growth cycle done.
void WriteReturningPlayer() {
    SavedData::Init();
    SavedData::SetInt("FirstTimePlaying", 0);
    SavedData::SetInt(TutorialManager::completedTutorialString,
                      static_cast<int>(TutorialManager::TutorialStageProgress::PlayFirstMinigame));
    SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + AnimalManager::FirstAnimalKey,
                      static_cast<int>(AnimalManager::AnimalStage::Baby));
    SavedData::SetInt(std::string("Growth_Cycle_") + AnimalManager::FirstAnimalKey, 0);
    SavedData::SetInt(BabyFoodMachine::KEY_SAVEDATA_BOTTLES, BabyFoodMachine::MAX_BOTTLES);
    SaveDataContainer<int> stories(StoryTimeManager::STORY_PLAYED_SAVED_DATA_STRING, StoryTimeManager::kNotPlayed, '|',
                                   true, true);
    stories.SetValue(0, StoryTimeManager::kFinished);  // "1_KitchenBreakfast"
    const long long dayAgo = engine::WallClock::Current()->UtcNowUnixSecondsWhole() - 24 * 60 * 60;
    SavedData::SetString("kitchen_fridge_unlocked", std::to_string(dayAgo));
}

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

class ColouringRoundTrip : public testsupport::ScenarioTest {
protected:
    ColouringRoundTrip() { platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline); }

    void StartOverTheSave() {
        WriteReturningPlayer();
        SavedData::Save();
        ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
        KillAndRestart();
        SavedData::ResetForTests();
        SavedData::Init();
    }
    /// A copy of the house after the trip, to open in the window: FLUFFINS_KEEP_DATA=<folder>.
    void KeepForTheWindow() {
        const char* keep = std::getenv("FLUFFINS_KEEP_DATA");
        if (!keep || !*keep) return;
        SavedData::Save();
        ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
        std::filesystem::copy(dataDir, keep, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    /// The picture files in the store's folder.
    std::vector<std::string> PictureFiles() const {
        auto listed = platform::DataFolder::ListFiles(CraftedItemsManager::FolderPath());
        return listed ? listed.value() : std::vector<std::string>{};
    }
};

}  // namespace

// The cat grows up, is carried to the colouring door, colours a picture and comes home: the
// stars are paid once and fly into the bar, the drawing hangs on the kitchen wall.
TEST_F(ColouringRoundTrip, AnAdultDroppedAtTheColouringDoorComesHomeWithStarsAndADrawingOnTheWall) {
    StartOverTheSave();
    ExpectScenario("colouring_round_trip");
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->GetAllCraftedItems().size(), 1u);
    auto drawing = store->GetCraftedItemDrawing(store->GetAllCraftedItems().front()->itemID);
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(HouseDrawingsController::Instance, nullptr);
    DrawingSlot* slot = HouseDrawingsController::Instance->GetSlotByIndex(drawing->houseSpot);
    ASSERT_NE(slot, nullptr) << "the drawing hangs";
    EXPECT_EQ(slot->data.craftedItemID, drawing->itemID);
    EXPECT_EQ(slot->spriteRend->sprite(), drawing->GetItemSprite());
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("star"), 1);
    KeepForTheWindow();
}

// The grown cat carried to the golf door plays the first course with the spring and comes home:
// its two stars are paid, the level is saved as won.
class GolfRoundTrip : public ColouringRoundTrip {};

TEST_F(GolfRoundTrip, AnAdultDroppedAtTheGolfDoorWinsTheFirstCourseAndComesHome) {
    StartOverTheSave();
    ExpectScenario("golf_round_trip");
    EXPECT_EQ(SavedData::GetInt("Golf_Completed_Levels", -1), 0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "House");
}

// The grown cat carried to the hat door decorates the party hat and comes home wearing it: five
// stars paid, the hat stored and recorded as the cat's.
class HatRoundTrip : public ColouringRoundTrip {
protected:
    /// The house's camera drawn into a picture, with the hat worn and with it hidden: what differs
    /// is the hat as the child sees it. It must show, a head wide or so, on the cat's head.
    static void ExpectHatOnTheHead(HatController& hat, const std::string& when) {
        SCOPED_TRACE(when);
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(hat.hatGO && hat.hatGO->activeSelf()) << "the hat is worn";
        auto* skeleton = hat.gameObject()->GetComponent<engine::SkeletonComponent>();
        ASSERT_TRUE(skeleton && skeleton->skeleton());
        const engine::Bone* headBone = skeleton->skeleton()->FindBone("head");
        ASSERT_NE(headBone, nullptr);
        const engine::Vec3 headInWorld = skeleton->SkeletonToWorld(headBone->worldPosition());
        // The view as the house shows it, moved over the cat for the picture (it may have
        // wandered to the screen's edge): the whole hat is in it.
        engine::Transform* view = camera->transform();
        const engine::Vec3 place = view->position();
        view->SetPosition({headInWorld.x, headInWorld.y, place.z});
        auto shoot = [camera] {
            auto target = std::make_shared<engine::RenderTexture>("house", camera->pixelWidth(), camera->pixelHeight());
            camera->targetTexture = target;
            camera->Render();
            camera->targetTexture = nullptr;
            return target;
        };
        const auto worn = shoot();
        hat.hatGO->SetActive(false);
        const auto bare = shoot();
        hat.hatGO->SetActive(true);
        const engine::Vec3 head = camera->WorldToScreenPoint(headInWorld);
        view->SetPosition(place);
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
        for (int y = 0; y < worn->height(); ++y)
            for (int x = 0; x < worn->width(); ++x)
                if (!(worn->pixels().At(x, y) == bare->pixels().At(x, y))) {
                    ++count;
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        ASSERT_GT(count, 0) << "the hat's picture shows in the house";
        const float unit = camera->pixelHeight() / (2 * camera->orthographicSize);  // pixels per world unit
        // The cat's head is about 1.5 units wide, its top some 0.7 above the head bone.
        EXPECT_GE(x1 - x0, 0.8f * unit) << "not a speck";
        EXPECT_LE(x1 - x0, 2.2f * unit) << "not wider than the cat";
        EXPECT_NEAR((x0 + x1) / 2.0f, head.x, 0.5f * unit) << "over the head, not beside it";
        EXPECT_NEAR(y0, head.y + 0.7f * unit, 0.4f * unit) << "the brim on the top of the head";
        EXPECT_LE(y1 - y0, 1.6f * unit);
    }
};

TEST_F(HatRoundTrip, AnAdultDroppedAtTheHatDoorComesHomeWearingItsDecoratedHat) {
    StartOverTheSave();
    ExpectScenario("hat_round_trip");
    const int id = SavedData::GetInt("Hat_cat", -1);
    ASSERT_GE(id, 0);
    ASSERT_NE(CraftedItemsManager::Instance, nullptr);
    EXPECT_NE(CraftedItemsManager::Instance->GetCraftedItem(ItemType::Hat, id), nullptr);
    auto* hat = engine::FindObjectOfType<HatController>();
    ASSERT_NE(hat, nullptr);
    ASSERT_TRUE(hat->hatItem) << "the cat wears the hat in the house";
    EXPECT_EQ(hat->hatItem->itemID, id);
    ExpectHatOnTheHead(*hat, "home from the hats");
    // The adult goes on with its life (off the floor where it was dropped, walks, a nap): the hat
    // stays on its head.
    StepSeconds(12);
    ExpectHatOnTheHead(*hat, "12 s later");
    LaunchAgain();
    {
        testsupport::ScenarioSession session;
        ASSERT_TRUE(session.Run(kRestart)) << session.error();
    }
    hat = engine::FindObjectOfType<HatController>();
    ASSERT_NE(hat, nullptr);
    ASSERT_TRUE(hat->hatItem) << "the hat is still worn after a restart";
    ExpectHatOnTheHead(*hat, "after a restart");
    KeepForTheWindow();
}

// Killed at a random moment of the colouring or of the way home, the next start finds every
// picture file whole and listed, every hung drawing existing, and the stars paid at most once.
class ColouringKilled : public ColouringRoundTrip, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ColouringKilled, TheNextStartHasNoHalfDrawingNoOrphanAndNoRewardTwice) {
    std::mt19937 pick(20261228u + static_cast<unsigned>(GetParam().first));
    const long long killAt = std::uniform_int_distribution<int>(GetParam().first, GetParam().second)(pick);
    SCOPED_TRACE("killed at frame " + std::to_string(killAt));
    StartOverTheSave();
    int beforeColouring = -1;
    {
        testsupport::ScenarioSession session;
        session.KillAfterFrames(killAt);
        // The balance as the colouring opens: what it pays comes on top of it.
        session.EveryFrame([&beforeColouring] {
            CurrencyManager* money = CurrencyManager::Instance.get();
            if (beforeColouring < 0 && money && engine::SceneManager::GetActiveScene()->name() == "Drawing")
                beforeColouring = money->GetCurrencyAmount("star") + 3 * money->GetCurrencyAmount("reward");
        });
        ASSERT_TRUE(session.Run(ReadScript("colouring_round_trip.scenario"))) << session.error();
    }
    KillAndRestart();
    SavedData::ResetForTests();
    SavedData::Init();
    const int starsSaved = SavedData::GetInt("Currency_star", 0);
    const int rewardsSaved = SavedData::GetInt("Currency_reward", 0);
    {
        testsupport::ScenarioSession session;
        ASSERT_TRUE(session.Run(kRestart)) << session.error();
    }
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    ASSERT_NE(store, nullptr);
    const std::vector<std::string> files = PictureFiles();
    EXPECT_EQ(files.size(), store->GetAllCraftedItems().size()) << "every file is a listed drawing";
    EXPECT_LE(files.size(), 1u);
    for (const auto& item : store->GetAllCraftedItems())
        EXPECT_NE(CraftedItemsManager::LoadTexture(item->texturePath), nullptr) << item->texturePath << " is whole";
    for (const std::string& element :
         [] {
             std::vector<std::string> parts;
             std::stringstream list(SavedData::GetString(HouseDrawingsController::DRAWING_SLOTS_STRING, ""));
             for (std::string part; std::getline(list, part, '|');) parts.push_back(part);
             return parts;
         }()) {
        DrawingSlotData data;
        ASSERT_TRUE(DrawingSlotData::TryParse(element, data)) << element;
        if (data.craftedItemID != -1) EXPECT_NE(store->GetCraftedItemDrawing(data.craftedItemID), nullptr) << element;
    }
    CurrencyManager* money = CurrencyManager::Instance.get();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->GetCurrencyAmount("star") + 3 * money->GetCurrencyAmount("reward"), starsSaved + 3 * rewardsSaved)
        << "nothing paid again at the restart";
    ASSERT_GE(beforeColouring, 0) << "the run reached the colouring";
    EXPECT_LE(starsSaved + 3 * rewardsSaved, beforeColouring + 1) << "the colouring paid once";
}

// Windows of frames: painting, the frames around Done and the save, the way home.
INSTANTIATE_TEST_SUITE_P(Moments, ColouringKilled,
                         ::testing::Values(std::pair{4560, 5380}, std::pair{5412, 5422}, std::pair{5423, 5580}));

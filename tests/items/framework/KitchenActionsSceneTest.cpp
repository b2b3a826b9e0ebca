#include <gtest/gtest.h>

#include <string>

#include "creatures/Adult.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalNeeds.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "items/fridge/Fridge.h"
#include "items/sink/Sink.h"
#include "story/StoryTimeManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HouseContent.h"

namespace {

/// The "House" scene from its content with the kitchen's story done (the kitchen open, its fridge
/// and sink out of their boxes), headless.
class KitchenActionsSceneTest : public testsupport::EngineTest {
protected:
    KitchenActionsSceneTest() {
        SavedData::Init();
        engine::Screen::SetResolution(1280, 720);
        SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
        SavedData::SetInt("Completed_Tutorial", 6);
        SavedData::SetString(StoryTimeManager::STORY_PLAYED_SAVED_DATA_STRING, "1");  // "1_KitchenBreakfast"
        SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + "cat", static_cast<int>(AnimalManager::AnimalStage::Adult));
        SavedData::SetString("kitchen_fridge_unlocked", "1700000000");
        SavedData::SetString("kitchen_sink_unlocked", "1700000000");
    }
    ~KitchenActionsSceneTest() override {
        AnimalManager::Instance.reset();
        HouseManager::Instance.reset();
        engine::Screen::Reset();
    }
    void Build() {
        engine->BeginBatch();
        BuildHouseScene();
        engine->EndBatch();
        StepFrames(2);
    }
};

struct KitchenCase {
    const char* name;
    float x;
    int social;
    const char* expected;
};

class KitchenChoiceTest : public KitchenActionsSceneTest, public ::testing::WithParamInterface<KitchenCase> {};

// An adult left alone in the kitchen finds the fridge and the sink by their outlines and takes the
// one its needs make the best: the fridge when it wants fun and company does not matter, the sink
// when it also wants company (a step away from it: a short walk arrives too).
TEST_P(KitchenChoiceTest, AnAdultLeftAloneInTheKitchenChoosesTheBestItem) {
    const KitchenCase& c = GetParam();
    Build();
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    ASSERT_NE(engine::FindObjectOfType<Fridge>(), nullptr);
    ASSERT_NE(engine::FindObjectOfType<Sink>(), nullptr);
    const float z = -1.5f;
    Adult* adult = house->SpawnAdult("cat", {c.x, HouseController::GetFloorYFromZStatic(z), z});
    ASSERT_NE(adult, nullptr) << log.Dump();
    adult->SetNeedValue(ANIMAL_NEEDS::FUN, 0);
    adult->SetNeedValue(ANIMAL_NEEDS::SOCIAL, c.social);
    adult->SetNeedValue(ANIMAL_NEEDS::ENERGY, 100);
    adult->SetNeedValue(ANIMAL_NEEDS::HUNGER, 100);
    std::string chosen;
    for (int frame = 0; frame < 60 * 20 && chosen.empty(); ++frame) {
        StepFrames(1);
        if (CreatureItem* item = adult->interactingItem.get()) chosen = item->gameObject()->name();
    }
    EXPECT_EQ(chosen, c.expected) << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(FridgeAndSink, KitchenChoiceTest,
                         ::testing::Values(KitchenCase{"ByTheFridgeWantingOnlyFun", 17.5f, 100, "Fridge"},
                                           KitchenCase{"ByTheSinkWantingFunAndCompany", 24.5f, 0, "Sink"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

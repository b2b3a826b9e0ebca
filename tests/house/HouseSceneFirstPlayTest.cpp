#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creatures/Baby.h"
#include "creatures/CreatureRig.h"
#include "creatures/Egg.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/MethodRegistry.h"
#include "engine/ui/UIEvent.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "house/RoomUnlockManagerData.h"
#include "items/food/FoodItemManagerData.h"
#include "items/machines/BabyFoodMachine.h"
#include "items/registry/HouseItemManagerData.h"
#include "screens/HatchingUI.h"
#include "screens/IHatchingHouse.h"
#include "screens/ITutorialHouse.h"
#include "screens/TutorialManager.h"
#include "tests/support/EngineTest.h"

namespace {

/// The "House" scene built from its content on a fresh install, headless, with scripted touches.
class HouseSceneFirstPlay : public testsupport::EngineTest {
protected:
    HouseSceneFirstPlay() {
        SavedData::ResetForTests();
        SavedData::Init();
        AnimalManagerData::ResetForTests();
        HouseItemManagerData::ResetForTests();
        RoomUnlockManagerData::ResetForTests();
        FoodItemManagerData::ResetForTests();
        SkeletonLibrary::Clear();
        CreatureRig::ResetForTests();
        engine::Screen::SetResolution(1280, 720);
        input = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(input);
        // As the program does: buttons wired in scene data call their handlers by name.
        engine::PersistentCallInvoker::Set([](engine::Object& target, const std::string& method, const std::vector<std::any>& args) {
            auto* component = dynamic_cast<engine::Component*>(&target);
            return component && args.empty() && engine::MethodRegistry<>::Invoke(*component, method);
        });
        currencies = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    }
    ~HouseSceneFirstPlay() override {
        engine::Input::SetProvider(nullptr);
        engine::PersistentCallInvoker::Set(nullptr);
        AnimalManager::Instance.reset();
        HouseManager::Instance.reset();
        CurrencyManager::Instance.reset();
        AnimalManagerData::ResetForTests();
        HouseItemManagerData::ResetForTests();
        RoomUnlockManagerData::ResetForTests();
        FoodItemManagerData::ResetForTests();
        SkeletonLibrary::Clear();
        CreatureRig::ResetForTests();
        SavedData::ResetForTests();
    }
    /// One tap in the middle of the screen, then `gap` seconds.
    void TapMiddle(float gap) {
        input->Finger(0).Press({640, 360}).Hold(1).Release();
        StepSeconds(gap);
    }

    std::shared_ptr<engine::ScriptedInputProvider> input;
    CurrencyManager* currencies = nullptr;
};

TEST_F(HouseSceneFirstPlay, TheIntroOpensTheHatchingWindowAndFiveSpacedTapsHatchTheCatInOrder) {
    BuildHouseScene();
    StepFrames(3);
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(IHatchingHouse::Current, house);
    EXPECT_EQ(ITutorialHouse::Current, house);
    EXPECT_EQ(house->startLog, (std::vector<std::string>{"collectables 0", "intro", "hatching window open", "bottles 3",
                                                          "house loaded", "areas"}));
    EXPECT_EQ(AnimalManager::GetAnimalStage("cat"), AnimalManager::AnimalStage::Egg);
    HatchingUI* window = HatchingUI::Instance.get();
    ASSERT_NE(window, nullptr) << "the scene builds the hatching window";
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->animalKey, "cat");
    EXPECT_TRUE(house->MachineHasBottles());

    Egg* egg = house->GetAnimalObject("cat")->GetComponent<Egg>();
    ASSERT_NE(egg, nullptr);
    std::vector<std::string> order;
    egg->OnAnimalHatch.Add([&](const std::string& key, engine::Vec3, Egg*) { order.push_back("hatch " + key); });
    auto grown = AnimalManager::OnAnimalStateChanged.Add([&](const std::string& key, AnimalManager::AnimalStage stage) {
        order.push_back("grow " + key + " " + AnimalManager::StageName(stage));
    });
    auto saved = SavedData::OnValueStored.Add([&](const std::string& key, const std::string& value) {
        if (key == "Completed_Tutorial" || key == HouseController::FIRST_TIME_PLAYING_STRING)
            order.push_back(key + "=" + value);
    });

    // Taps closer than 0.7 s to a counted one crack nothing.
    TapMiddle(0.2f);
    TapMiddle(0.2f);
    EXPECT_EQ(egg->crackLevel, 1);
    StepSeconds(0.5f);
    for (int i = 0; i < 3; ++i) TapMiddle(0.8f);
    EXPECT_EQ(egg->crackLevel, 4);
    EXPECT_TRUE(order.empty());
    currencies->currentCurrencies["star"] = 0;
    TapMiddle(0.1f);
    AnimalManager::OnAnimalStateChanged.Remove(grown);
    SavedData::OnValueStored.Remove(saved);
    EXPECT_EQ(order, (std::vector<std::string>{"hatch cat", "Completed_Tutorial=1", "grow cat Baby", "FirstTimePlaying=0"}));

    StepSeconds(5.2f);
    EXPECT_EQ(currencies->currentCurrencies["star"], 0);
    StepSeconds(0.3f);
    EXPECT_EQ(currencies->currentCurrencies["star"], 3) << "the hatch's stars arrive 5.5 s later";
    EXPECT_FALSE(window->isOpen());
    ASSERT_NE(house->GetAnimalObject("cat"), nullptr);
    EXPECT_NE(house->GetAnimalObject("cat")->GetComponent<Baby>(), nullptr);
    EXPECT_EQ(window->eventKey, "cat");
}

}  // namespace

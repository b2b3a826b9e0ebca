/*
 * Runs the whole house scene headless and plays it through scripted taps, keys and stepped time,
 * from the HUD and its windows to currency flights and hidden rewards. The base fixture prepares
 * saved data, input and the managers, and each test adds its own saves before building the scene,
 * since start-up reads them. The hidden-reward fixture replaces the clock and loads the scene by
 * name. The last two tests need no scene: they check the catch-up arithmetic and the definition
 * reader directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "creatures/registry/AnimalManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/ICurrencyFlight.h"
#include "foundation/currency/IHatchingWindowState.h"
#include "foundation/save/SavedData.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UIManager.h"
#include "house/CollectibleReward.h"
#include "house/HiddenRewardsManager.h"
#include "house/HouseController.h"
#include "house/HouseScene.h"
#include "house/HouseUI.h"
#include "house/camera/CameraController.h"
#include "items/registry/ItemManager.h"
#include "screens/TutorialManager.h"
#include "screens/windows/ParentalGate.h"
#include "screens/windows/PetsCollectionUI.h"
#include "screens/windows/SettingsPopUpUI.h"
#include "screens/windows/ShopUI.h"
#include "story/IStoryRunWorld.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HouseContent.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::GameObject;
using engine::Vec2;

/// A returning player's "House" scene from its content, headless; the HUD's buttons are pressed
/// through the touch hub where they show.
class HouseLifeScene : public testsupport::EngineTest {
protected:
    // Saved data is initialised before the flag is written, and the currency and window managers
    // exist before Build makes the scene.
    HouseLifeScene() {
        SavedData::Init();
        SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
        input = testsupport::UseScriptedHouseInput();
        GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        GameObject::Create("UIManager")->AddComponent<UIManager>();
    }
    ~HouseLifeScene() override { testsupport::EndScriptedHouseScene(); }

    void Build() {
        BuildHouseScene();
        StepSeconds(1);
    }
    // Corners 0 and 2 are diagonal opposites, so their average is the centre. The result is passed
    // to the input script as a screen position.
    static Vec2 Centre(GameObject* object) {
        const auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    /// A child's tap on a HUD button or a window's button where it shows.
    void Press(GameObject* object, float gap = 0.6f) {
        // A failed ASSERT leaves only this helper, and the calling test carries on with its next
        // line.
        ASSERT_NE(object, nullptr);
        input->Finger(0).Press(Centre(object)).Hold(1).Release();
        // The gap gives the window opened or closed by the tap time to finish its animation.
        StepSeconds(gap);
    }
    void AnswerGate(bool right) {
        ParentalGate* gate = ParentalGate::Instance.get();
        ASSERT_TRUE(gate && gate->IsShown());
        // Comparing the match itself with the flag lets one loop serve both cases: true picks the
        // answer equal to the result, false the first one that differs.
        for (const engine::Ref<engine::Button>& answer : gate->answersObj)
            if ((answer->GetComponentInChildren<engine::Text>(true)->text() == std::to_string(gate->result)) == right) {
                Press(answer->gameObject());
                // Leaves the loop at once, so a single call never taps a second answer.
                return;
            }
        FAIL() << "no such answer";
    }
    static HouseUI* Hud() { return HouseUI::Instance.get(); }

    std::shared_ptr<engine::ScriptedInputProvider> input;
    testsupport::LogCapture log;
};

TEST_F(HouseLifeScene, TheMinigamesButtonWaitsForTheFirstStoryAndHidingTheHUDClosesTheOpenWindow) {
    struct Case {
        TutorialManager::TutorialStageProgress stage;
        bool shown;
    };
    Build();
    ASSERT_NE(Hud(), nullptr);
    for (const Case& c : {Case{TutorialManager::TutorialStageProgress::FeedFirstBaby, false},
                          Case{TutorialManager::TutorialStageProgress::FirstStoryCompleted, true}}) {
        TutorialManager::Instance->SetCompletedTutorialStage(c.stage);
        // The HUD is enabled again after each stage change so that its buttons are set for the new
        // stage.
        Hud()->EnableUI(true);
        EXPECT_EQ(Hud()->minigamesButton->activeSelf(), c.shown) << static_cast<int>(c.stage);
        EXPECT_TRUE(Hud()->eggsButton->activeSelf());
    }
    Press(Hud()->shopButton.get());
    ASSERT_TRUE(ShopUI::Instance->isOpen());
    EXPECT_FALSE(TouchControls::Instance->touchesEnabled()) << "an open window keeps the house still";
    // A story hides the HUD under its letterbox, which closes the window and gives touches back.
    engine::Service<IStoryRunWorld>::Get()->ShowHouseInterface(false);
    // The window closes over time, so its object is checked only after half a second.
    StepSeconds(0.5f);
    EXPECT_FALSE(ShopUI::Instance->gameObject()->activeSelf());
    for (GameObject* piece : {Hud()->eggsButton.get(), Hud()->settingsButton.get(), Hud()->shopButton.get(),
                              Hud()->starBar.get(), Hud()->minigamesButton.get()})
        EXPECT_FALSE(piece->activeSelf()) << piece->name();
    engine::Service<IStoryRunWorld>::Get()->ShowHouseInterface(true);
    EXPECT_TRUE(Hud()->starBar->activeSelf());
}

TEST_F(HouseLifeScene, AFlyingCurrencyLeavesTheRewardSlotLandsOnItsHousePointThenPopsAndGoes) {
    // Stands in for the hatching window's state and reports it open, so no real window is needed.
    struct OpenHatching : IHatchingWindowState {
        bool IsHatchingWindowOpen() const override { return true; }
    } hatching;
    Build();
    for (const bool overWindow : {false, true}) {
        SCOPED_TRACE(overWindow ? "over the hatching window" : "in the house");
        // Set only for the second pass, so the first runs with no hatching window reported.
        if (overWindow) engine::Service<IHatchingWindowState>::Set(&hatching);
        engine::Camera* camera = engine::Camera::main();
        // The goal is placed relative to the camera, 10 units along z, so it stays in view
        // wherever the house camera stands.
        const engine::Vec3 lock = camera->transform()->position() + engine::Vec3{1.5f, -1, 10};
        std::vector<std::string> calls;
        const engine::Vec3 slot = Hud()->CurrencyScreenPosition();
        // The completion callback is passed before the landing one, although landing happens
        // first. The recorded calls below check the order in time.
        Hud()->VisualItemMove(nullptr, slot, lock, {1, 1, 1}, [&] { calls.push_back("complete"); },
                              [&] { calls.push_back("landed"); }, true);
        // Held through a reference that turns false once the object is destroyed, which the last
        // check on the picture relies on.
        engine::Ref<GameObject> image(GameObject::Find("FlyingCurrency(Clone)"));
        ASSERT_TRUE(image);
        EXPECT_NEAR(image->transform()->position().x, slot.x, 0.5f);
        EXPECT_NEAR(image->transform()->position().y, slot.y, 0.5f);
        // Drawn last of the whole canvas over the window, else among the HUD's pieces.
        engine::Transform* canvas = Hud()->safeAreaRect->transform()->root();
        EXPECT_EQ(image->transform()->parent() == canvas, overWindow);
        // Later siblings are drawn over earlier ones, so the last place puts the picture above the
        // window.
        if (overWindow) EXPECT_EQ(image->transform()->GetSiblingIndex(), canvas->childCount() - 1);

        // The extra 0.05 s passes the landing moment without reaching completion, so exactly one
        // callback has run.
        StepSeconds(ICurrencyFlight::kLandingTime + 0.05f);
        EXPECT_EQ(calls, std::vector<std::string>{"landed"});
        // The goal is a point in the house while the picture lives on the canvas, so the goal is
        // converted to screen pixels before the two are compared.
        const engine::Vec3 onScreen = camera->WorldToScreenPoint(lock);
        EXPECT_NEAR(image->transform()->position().x, onScreen.x, 2);
        EXPECT_NEAR(image->transform()->position().y, onScreen.y, 2);
        GameObject* burst = GameObject::Find("CurrencySlotFilled(Clone)");
        EXPECT_EQ(burst != nullptr, !overWindow) << "no burst under the hatching window";
        if (burst) EXPECT_NEAR(burst->transform()->position().x, lock.x, 0.01f);

        // Only the difference is stepped, since the landing time has passed already. The earlier
        // 0.05 s carries over and puts the clock just beyond completion.
        StepSeconds(ICurrencyFlight::kCompleteTime - ICurrencyFlight::kLandingTime);
        EXPECT_EQ(calls, (std::vector<std::string>{"landed", "complete"}));
        StepSeconds(0.6f);
        EXPECT_FALSE(image) << "the picture goes after its pop";
        EXPECT_EQ(GameObject::Find("CurrencySlotFilled(Clone)"), nullptr);
    }
    // The service points at a local object, so it is cleared before that object goes out of scope.
    engine::Service<IHatchingWindowState>::Clear(&hatching);
}

TEST_F(HouseLifeScene, TheGearAsksTheGateAndTheBackKeyClosesSettingsThenTheBackButtonGoes) {
    Build();
    GameObject* backButton = Hud()->backToStartButton.get();
    EXPECT_FALSE(backButton->activeSelf());
    // The shorter gap is enough for the gate to show, and the settings window must still be closed
    // behind it.
    Press(Hud()->settingsButton.get(), 0.2f);
    ASSERT_TRUE(ParentalGate::Instance->IsShown());
    EXPECT_FALSE(SettingsPopUpUI::Instance->gameObject()->activeSelf()) << "nothing behind the gate opens by itself";
    AnswerGate(false);
    EXPECT_FALSE(ParentalGate::Instance->IsShown());
    EXPECT_FALSE(SettingsPopUpUI::Instance->gameObject()->activeSelf());
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled()) << "a wrong answer gives the house back";

    Press(Hud()->settingsButton.get(), 0.2f);
    AnswerGate(true);
    EXPECT_TRUE(SettingsPopUpUI::Instance->isOpen());
    EXPECT_TRUE(backButton->activeSelf());
    EXPECT_FLOAT_EQ(backButton->transform()->localScale().x, 1) << "the back button pops in with the window";
    // Told twice, it stays up at full size.
    Hud()->OnOpenSettingsMenu(true);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(backButton->transform()->localScale().x, 1);

    input->TapKey(engine::KeyCode::Escape);
    // Two frames are about 0.03 s, well inside the 0.15 s shrink, so the button must still be
    // active.
    StepFrames(2);
    EXPECT_TRUE(backButton->activeSelf()) << "it shrinks for 0.15 s before it goes";
    StepSeconds(0.5f);
    EXPECT_FALSE(backButton->activeSelf());
    EXPECT_FALSE(SettingsPopUpUI::Instance->gameObject()->activeSelf());
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    // Hiding the window is not enough: the manager must also have dropped it as the active one.
    EXPECT_EQ(UIManager::Instance->GetActiveWindow(), nullptr);
}

TEST_F(HouseLifeScene, ACellOfTheCollectionScrollsTheCameraToItsCreatureAndALockedOneDoesNothing) {
    // Saved before Build so that the scene starts with this creature as a baby, while the others
    // have no saved stage.
    SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + AnimalManager::FirstAnimalKey,
                      static_cast<int>(AnimalManager::AnimalStage::Baby));
    Build();
    Press(Hud()->eggsButton.get());
    PetsCollectionUI* pets = PetsCollectionUI::Instance.get();
    ASSERT_TRUE(pets && pets->isOpen());
    ASSERT_EQ(pets->animalEggs.size(), 11u);
    EggUI* cat = pets->animalEggs.at("cat").get();
    EggUI* bunny = pets->animalEggs.at("bunny").get();
    EXPECT_EQ(cat->shownArt, "creatures/cat/baby");
    EXPECT_FLOAT_EQ(cat->shownMargin, 70);
    EXPECT_FALSE(cat->questionMarkObject->activeSelf());
    EXPECT_EQ(bunny->shownArt, "creatures/bunny/egg");
    EXPECT_TRUE(bunny->questionMarkObject->activeSelf());

    // The tap goes to the egg's parent, the cell that holds it.
    Press(bunny->transform()->parent()->gameObject());
    EXPECT_TRUE(pets->isOpen()) << "a locked creature lives nowhere yet";
    // Scroll the view away, then tap the cat's cell: the camera goes back to the cat.
    CameraController::Instance->ScrollTo(engine::Vec3{-20, 0, 0}, nullptr, 0.1f);
    StepSeconds(0.5f);
    GameObject* animal = HouseController::Instance->GetAnimalObject("cat");
    ASSERT_NE(animal, nullptr);
    // Two seconds cover both the window closing and the camera's scroll back.
    Press(cat->transform()->parent()->gameObject(), 2.0f);
    EXPECT_FALSE(pets->gameObject()->activeSelf());
    EXPECT_NEAR(engine::Camera::main()->transform()->position().x, animal->transform()->position().x, 0.6f);
}

// ---- Hidden rewards ----

class HiddenRewardsScene : public HouseLifeScene {
protected:
    // The fake clock keeps any reckoning of time spent away independent of the machine's real
    // time.
    HiddenRewardsScene() {
        clock = std::make_shared<engine::FakeWallClock>(1'800'000'000);
        engine::WallClock::SetCurrent(clock);
    }
    // Runs before the base destructor, so the manager is let go while the fake clock is still
    // installed.
    ~HiddenRewardsScene() override {
        HiddenRewardsManager::Instance.reset();
        engine::WallClock::SetCurrent(nullptr);
        engine::SceneList::Clear();
    }
    /// Loaded as the scene "House", as the game does: the manager counts only in the house.
    void LoadHouse() {
        engine::SceneList::Clear();
        // The builder is registered under the scene's name and runs when the load below asks for
        // it.
        engine::SceneList::Register("House", [] { BuildHouseScene(); });
        engine::SceneManager::LoadSceneAsync("House");
        // Loading takes several frames, so the wait ends as soon as the house reports itself
        // loaded and fails if it never does.
        ASSERT_TRUE(StepUntil([] { return HouseController::Instance && HouseController::Instance->houseLoaded; }, 600));
        StepSeconds(1);
    }
    static std::vector<CollectibleReward*> Hidden() {
        std::vector<CollectibleReward*> out;
        // Live pickups can include other rewards. Searching from position 0 accepts only ids that
        // begin with the prefix, not ones that merely contain it.
        for (CollectibleReward* pickup : HouseController::Instance->LivePickups())
            if (pickup->data->id.rfind("HiddenReward_", 0) == 0) out.push_back(pickup);
        return out;
    }
    std::shared_ptr<engine::FakeWallClock> clock;
};

TEST_F(HiddenRewardsScene, OnePickupComesAfterMoreThanFiveMinutesInTheHouseAndATapCollectsIt) {
    LoadHouse();
    HiddenRewardsManager* hidden = HiddenRewardsManager::Instance.get();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetHiddenRewards().size(), 4u);
    EXPECT_TRUE(hidden->_collectiblesSpawned);
    // One frame short of the limit: the first step brings the timer to 300 s, which is not yet
    // more than 300, and the second takes it past.
    hidden->_timeSinceLastReward = 300.0f - 1.0f / 60.0f;
    StepFrames(1);
    EXPECT_TRUE(Hidden().empty()) << "300 s exactly: nothing yet";
    StepFrames(1);
    ASSERT_EQ(Hidden().size(), 1u);
    EXPECT_LT(hidden->_timeSinceLastReward, 0.1f) << "the timer restarts";
    CollectibleReward* pickup = Hidden().front();
    StepSeconds(20);
    ASSERT_EQ(Hidden().size(), 1u) << "a hidden reward never expires";
    const int before = CurrencyManager::Instance->GetCurrencyAmount("star");
    // The tap is aimed at the pickup's screen position, so the camera first has to bring it into
    // view.
    CameraController::Instance->ScrollTo(pickup->transform(), nullptr, 0.1f);
    StepSeconds(0.5f);
    input->Finger(0).Press(testsupport::OnScreen(pickup->transform()->position())).Hold(1).Release();
    StepSeconds(2);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("star"), before + 1);
}

TEST_F(HiddenRewardsScene, ABatchTakesEachFreeSpotOnceAndASpotWaitsForItsItemInTheScene) {
    LoadHouse();
    HiddenRewardsManager* hidden = HiddenRewardsManager::Instance.get();
    // The kitchen's spot needs its fridge, which is still in its box on a fresh house.
    hidden->AttemptToSpawnRewards(5);
    std::set<std::string> ids;
    for (CollectibleReward* pickup : Hidden()) ids.insert(pickup->data->id);
    // Five are asked for and four spots are defined. With the kitchen's spot held back, three
    // remain, and the surplus of the request is dropped.
    EXPECT_EQ(Hidden().size(), 3u);
    EXPECT_EQ(ids.size(), 3u) << "one pickup per spot";
    EXPECT_EQ(ids.count("HiddenReward_Kitchen"), 0u);
    hidden->AttemptToSpawnRewards(5);
    EXPECT_EQ(Hidden().size(), 3u) << "a spot with a pickup lying there stays taken";
}

TEST_F(HiddenRewardsScene, ADamagedCloseTimeIsLoggedWithoutItsBytesAndGivesNothing) {
    // The text holds a recognisable word so the log can be searched for any leak of the damaged
    // value.
    SavedData::SetString(HiddenRewardsManager::SAVEDATA_KEY, "\x01garbage<<secret>>");
    LoadHouse();
    StepFrames(2);
    EXPECT_TRUE(Hidden().empty());
    // Exactly one message, even though more frames run after loading.
    EXPECT_EQ(log.CountContaining("HiddenRewardsAppCloseTime"), 1) << log.Dump();
    EXPECT_EQ(log.CountContaining("secret"), 0);
    // The fallback is 1, so a lost flag would read as 1 and fail instead of passing as the stored
    // 0.
    EXPECT_EQ(SavedData::GetInt(HouseController::FIRST_TIME_PLAYING_STRING, 1), 0) << "nothing else saved is touched";
}

// For 27 minutes the house amount is 13.5, rounded to the even 14, and the other is the root of 9,
// which is 3. Five minutes give 2.5 and so 2, not 3. A negative span, as from a clock set back,
// must give 0 for both, although its square root is undefined.
TEST(HiddenRewards, CatchUpAmounts) {
    struct Case {
        double minutes;
        int backInHouse, pausedOrClosed;
    };
    // Back in the house: round(0.5 x minutes); paused or closed: round(sqrt(minutes / 3)); halves to even.
    for (const Case& c : {Case{4 + 20.0 / 60, 2, 1}, Case{1, 0, 1}, Case{27, 14, 3}, Case{2, 1, 1},
                          Case{40.0 / 60, 0, 0}, Case{12, 6, 2}, Case{3, 2, 1}, Case{5, 2, 1}, Case{-30, 0, 0}})
        EXPECT_TRUE(HiddenRewardsManager::BackInHouseAmount(c.minutes) == c.backInHouse &&
                    HiddenRewardsManager::PausedOrClosedAmount(c.minutes) == c.pausedOrClosed)
            << c.minutes << " min: " << HiddenRewardsManager::BackInHouseAmount(c.minutes) << ", "
            << HiddenRewardsManager::PausedOrClosedAmount(c.minutes);
}

TEST(HiddenRewards, DamagedDefinitionsAreLoggedAndSkipped) {
    testsupport::LogCapture log;
    // Of the eleven entries only the first and the last are usable. Each of the other nine has one
    // defect, including a repeated name and an entry that is not an object.
    const char* text = R"([
        {"name": "Good", "currency": "star", "position": [1, 2, 3]},
        {"name": "", "currency": "star", "position": [1, 2, 3]},
        {"name": "NoCurrency", "position": [1, 2, 3]},
        {"name": "ShortPosition", "currency": "star", "position": [1, 2]},
        {"name": "TextPosition", "currency": "star", "position": ["a", 2, 3]},
        {"name": "BadAnimation", "currency": "star", "position": [1, 2, 3], "animation": "Spin"},
        {"name": "BadSide", "currency": "star", "position": [1, 2, 3], "animation": "SlideIn", "slideFrom": "up"},
        {"name": "NegativeTime", "currency": "star", "position": [1, 2, 3], "fadeTime": -1},
        {"name": "Good", "currency": "star", "position": [0, 0, 0]},
        7,
        {"name": "Slide", "currency": "key", "position": [4, 5, 6], "animation": "SlideIn", "slideFrom": "left", "itemTag": "lamp"}
    ])";
    const auto read = ReadHiddenRewards("test", text);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "Good");
    // The entry gives no fade time, so this is the default.
    EXPECT_FLOAT_EQ(read[0].FadeInAnimationTime, 3);
    EXPECT_EQ(read[1].name, "Slide");
    EXPECT_EQ(read[1].SelectedSlideInLocation, HiddenRewardScriptableObject::SlideInLocationType::left);
    // Giving an item tag is what turns the constraint on; the definition has no separate switch
    // for it.
    EXPECT_TRUE(read[1].UseItemTagAsConstraint);
    // One message for each of the nine skipped entries, counted before the unreadable text below
    // is parsed.
    EXPECT_EQ(log.CountContaining("Hidden rewards in test"), 9) << log.Dump();
    // Text that does not parse at all gives an empty list and does not throw.
    EXPECT_TRUE(ReadHiddenRewards("test", "{not json").empty());
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/physics/Collider.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/touch/TouchControls.h"
#include "house/HouseController.h"
#include "house/RoomData.h"
#include "items/nursery/NurseryBed.h"
#include "house/RoomUnlockManager.h"
#include "house/RoomUnlockManagerData.h"
#include "platform/tasks/MainThreadQueue.h"
#include "platform/PreferenceStore.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"
#include "story/IStoryRequirementWorld.h"
#include "creatures/registry/AnimalManager.h"
#include "house/hints/HintManager.h"
#include "house/hints/StorytimeHint.h"
#include "screens/AIScenarioSequencer.h"
#include "screens/ItemPurchasePopUp.h"
#include "screens/TutorialManager.h"
#include "tests/support/ScenarioTest.h"

namespace {

using StoryScenario = testsupport::ScenarioTest;

/// The room the house opens first by a story, and that story.
struct FirstRoom {
    std::string room;
    std::string story;
};

std::string ReadScript(const std::string& name) {
    const char* source = std::getenv("FLUFFINS_SOURCE_DIR");
    std::ifstream in(std::string(source && *source ? source : FLUFFINS_SOURCE_DIR) + "/tests/scenarios/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The catalogue's first room opened by a story (in catalogue order) whose story the catalogue has.
FirstRoom FirstStoryRoom() {
    RoomUnlockManagerData* rooms = RoomUnlockManagerData::Instance();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    if (!rooms || !stories || !stories->manager) return {};
    for (const auto& entry : rooms->itemDict())
        if (stories->manager->StoryTimeExists(entry.Value.activeAfterStorytime))
            return {entry.Value.roomKey, entry.Value.activeAfterStorytime};
    return {};
}

RoomData* Room(const std::string& key) {
    for (RoomData* room : engine::FindObjectsOfType<RoomData>(true))
        if (room->GetRoomKey() == key) return room;
    return nullptr;
}

/// What a child sees of the house: the rooms that are out and usable.
std::string HouseState() {
    std::string state;
    RoomUnlockManager* unlocks = engine::FindObjectOfType<RoomUnlockManager>(true);
    for (RoomData* room : engine::FindObjectsOfType<RoomData>(true))
        state += room->GetRoomKey() + (room->gameObject()->activeInHierarchy() ? " shown" : " hidden") +
                 (unlocks && unlocks->IsRoomUnlocked(room->GetRoomKey()) ? " usable; " : "; ");
    return state;
}

class StoryScenarioRun : public StoryScenario {
protected:
    /// From the program's start to the house through the start screen's play (on the first run
    /// also hatching the first egg), until the first room's story is offered.
    void ToTheHouse(const char* script = "story_first_room.scenario") {
        session = std::make_unique<testsupport::ScenarioSession>();
        ASSERT_TRUE(session->Run(ReadScript(script))) << session->error() << "\n" << session->Text();
        ASSERT_TRUE(StoryTimeManager::Instance);
        first = FirstStoryRoom();
        ASSERT_FALSE(first.story.empty()) << "no room of the catalogue opens by a story of the story catalogue";
    }
    bool Offered() const {
        const auto& active = StoryTimeManager::Instance->ActiveStoryTimes;
        return std::find(active.begin(), active.end(), first.story) != active.end();
    }
    /// Earns one reward unit (as the star bar pays it) and opens the story as a tap on its marker
    /// does. On the first play no marker shows yet (the hints wait for the intro pickups, which
    /// this house does not drop), so the opening is asked for without one.
    void PayAndOpen() {
        CurrencyManager* currencies = CurrencyManager::Instance.get();
        ASSERT_TRUE(currencies);
        currencies->ChangeCurrency("reward", 1, true);
        balanceBefore = currencies->GetCurrencyAmount("reward");
        IStoryRequirementWorld* house = engine::Service<IStoryRequirementWorld>::Get();
        ASSERT_TRUE(Offered()) << first.story << " is not offered; cat is stage "
                               << static_cast<int>(AnimalManager::GetAnimalStage("cat")) << ", babies in bed "
                               << (house ? house->BabiesInNurseryBed() : -1) << "\n" << session->Text();
        bool opened = false;
        StorytimeHint::PlayOpening(first.story, [&](bool result) { opened = result; });
        ASSERT_TRUE(StepUntil([&] { return opened; }, 120)) << log.Dump();
        EXPECT_EQ(currencies->GetCurrencyAmount("reward"), balanceBefore - 1);
        ASSERT_TRUE(StepUntil([] { return StoryTimeManager::Instance->isStoryTimePlaying(); }, 600)) << log.Dump();
    }
    /// A finger taps the story's marker where the screen shows it, through the touch hub as a
    /// child's finger does: the opening starts (the marker's tap area goes off).
    void TapMarker() {
        HintManager* hints = HintManager::Instance.get();
        auto* marker = hints ? dynamic_cast<StorytimeHint*>(hints->GetStoryHint(first.story)) : nullptr;
        ASSERT_TRUE(marker && marker->IsShown() && marker->boxCollider) << first.story << " shows no marker\n" << log.Dump();
        const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(marker->boxCollider->bounds().center);
        auto finger = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(finger);
        finger->Finger(0).Press({screen.x, screen.y}).Hold(2).Release();
        StepFrames(4);
        EXPECT_FALSE(marker->boxCollider->enabled()) << "the tap started the opening\n" << log.Dump();
    }
    /// The app is killed: no quit, only what was already written survives; then it starts again.
    void KillAndRestart() {
        session.reset();
        ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
        engine.reset();
        engine::EventRegistry::ClearAll();
        platform::MainThreadQueue::Clear();
        SavedData::ResetForTests();
        platform::PreferenceStore::Init(dataDir);
        SavedData::Init();
        engine = std::make_unique<engine::Engine>();
        ToTheHouse("story_restart.scenario");
    }

    std::unique_ptr<testsupport::ScenarioSession> session;
    FirstRoom first;
    int balanceBefore = 0;
};

}  // namespace

TEST_F(StoryScenarioRun, FromAFreshInstallTheFirstRoomsStoryIsPaidPlayedToItsEndAndTheRoomOpens) {
    ToTheHouse();
    RoomData* room = Room(first.room);
    ASSERT_TRUE(room);
    EXPECT_FALSE(room->gameObject()->activeInHierarchy());
    // The hatch's star pickups pay themselves once they expire, which a story of a minute would see
    // happen under it; let them first, so the balance shows the story's stake alone.
    ASSERT_TRUE(StepUntil([] { return HouseController::Instance->collectibleRewards.empty(); }, 60 * 20));
    StepSeconds(3);
    PayAndOpen();
    ASSERT_TRUE(StepUntil([] { return !StoryTimeManager::Instance->isStoryTimePlaying(); }, 60 * 120)) << log.Dump();
    StepSeconds(2);  // the autosave writes the end

    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    EXPECT_TRUE(stories->IsStoryTimeFinished(first.story));
    EXPECT_TRUE(room->gameObject()->activeInHierarchy());
    // The story took the baby along; its end puts it back into its bed slot.
    HouseController* controller = HouseController::Instance.get();
    ASSERT_TRUE(controller && controller->GetAnimalObject("cat"));
    auto* bed = dynamic_cast<NurseryBed*>(controller->nurseryBed.get());
    ASSERT_TRUE(bed);
    ASSERT_GT(bed->bedSlots.size(), 1u);
    const engine::Vec3 slot = bed->transform()->position() + bed->bedSlots[1].positionOffset;
    EXPECT_LT((controller->GetAnimalObject("cat")->transform()->position() - slot).Magnitude(), 1e-3f);
    EXPECT_TRUE(engine::FindObjectOfType<RoomUnlockManager>(true)->IsRoomUnlocked(first.room));
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(SavedData::GetString("Lost_Currency", ""), "");
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("reward"), balanceBefore - 1);
    // The first story moves the tutorial on and starts its walk to the minigame's door.
    ASSERT_TRUE(TutorialManager::Instance);
    EXPECT_EQ(TutorialManager::Instance->tutorialStage(), TutorialManager::TutorialStageProgress::FirstStoryCompleted);
    ASSERT_TRUE(AIScenarioSequencer::Instance);
    EXPECT_TRUE(AIScenarioSequencer::Instance->sequence);

    // The next start keeps it: finished, the room open, nothing handed back.
    const std::string house = HouseState();
    KillAndRestart();
    EXPECT_TRUE(StoryTimeManager::Instance->IsStoryTimeFinished(first.story));
    EXPECT_EQ(TutorialManager::Instance->tutorialStage(), TutorialManager::TutorialStageProgress::FirstStoryCompleted);
    EXPECT_EQ(HouseState(), house);
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("reward"), balanceBefore - 1);
}

TEST_F(StoryScenarioRun, KilledMidStoryTheStoryIsNotFinishedTheStakeComesBackOnceAndTheHouseIsWhole) {
    ToTheHouse();
    const std::string house = HouseState();
    // Touches as the house left them (the first play's hatching window holds them).
    const bool touchesBefore = TouchControls::Instance->touchesEnabled();
    PayAndOpen();
    StepSeconds(2.5);  // under way, and the autosave has written its start
    ASSERT_TRUE(StoryTimeManager::Instance->isStoryTimePlaying());

    KillAndRestart();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    EXPECT_FALSE(stories->IsStoryTimeFinished(first.story));
    EXPECT_FALSE(stories->isStoryTimePlaying());
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("reward"), balanceBefore);  // given back
    EXPECT_EQ(HouseState(), house);
    EXPECT_EQ(engine::GameObject::Find("StoryTime " + first.story), nullptr);
    EXPECT_EQ(TouchControls::Instance->touchesEnabled(), touchesBefore);
    EXPECT_NE(std::find(stories->ActiveStoryTimes.begin(), stories->ActiveStoryTimes.end(), first.story),
              stories->ActiveStoryTimes.end());

    KillAndRestart();  // and only once
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("reward"), balanceBefore);
    EXPECT_EQ(HouseState(), house);

    // Back in the house, the child taps the story's marker: the lock drops, the unit given back
    // pays for it again and the story plays.
    TapMarker();
    ASSERT_TRUE(StepUntil([&] { return CurrencyManager::Instance->GetCurrencyAmount("reward") == balanceBefore - 1; },
                          120))
        << log.Dump();
    EXPECT_TRUE(StepUntil([] { return StoryTimeManager::Instance->isStoryTimePlaying(); }, 600)) << log.Dump();
}

TEST_F(StoryScenarioRun, AMarkerTappedWithNothingToPayShowsThePopUpAndTheUnitEarnedThenStartsTheStory) {
    ToTheHouse();
    KillAndRestart();  // a returning player: the markers show
    ASSERT_EQ(CurrencyManager::Instance->GetCurrencyAmount("reward"), 0);
    HintManager* hints = HintManager::Instance.get();
    auto* marker = hints ? dynamic_cast<StorytimeHint*>(hints->GetStoryHint(first.story)) : nullptr;
    ASSERT_TRUE(StepUntil([&] {
        marker = hints ? dynamic_cast<StorytimeHint*>(hints->GetStoryHint(first.story)) : nullptr;
        return marker && marker->IsShown() && marker->boxCollider;
    }, 600)) << first.story << " shows no marker\n" << log.Dump();
    const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(marker->boxCollider->bounds().center);
    auto finger = std::make_shared<engine::ScriptedInputProvider>();
    engine::Input::SetProvider(finger);
    finger->Finger(0).Press({screen.x, screen.y}).Hold(2).Release();
    ItemPurchasePopUp* popUp = ItemPurchasePopUp::Instance.get();
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(StepUntil([&] { return popUp->isOpen(); }, 120)) << "the tap shows how to earn a unit\n" << log.Dump();
    EXPECT_EQ(popUp->currentStoryKey, first.story);
    const engine::Vec3 viewport = engine::Camera::main()->WorldToViewportPoint(marker->transform()->position());
    EXPECT_NEAR(popUp->currentPosition.x, viewport.x, 0.01) << "at the marker";
    EXPECT_NEAR(popUp->currentPosition.y, viewport.y, 0.01);
    EXPECT_FALSE(StoryTimeManager::Instance->isStoryTimePlaying());

    // A unit arrives (as the star bar pays it): the pop-up closes and the story opens.
    CurrencyManager::Instance->ChangeCurrency("reward", 1, true);
    ASSERT_TRUE(StepUntil([] { return StoryTimeManager::Instance->isStoryTimePlaying(); }, 600)) << log.Dump();
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("reward"), 0);
    EXPECT_FALSE(popUp->gameObject()->activeSelf());
}

TEST_F(StoryScenarioRun, FromAFreshInstallTheHatchAndTheFirstFeedRaiseTheTutorialAndTheMarkersTapOpensTheStory) {
    std::vector<int> stages;
    TutorialManager::OnTutorialProgress.Add([&](TutorialManager::TutorialStageProgress stage) {
        stages.push_back(static_cast<int>(stage));
    });
    // The intro, Play, five taps hatch the egg, and a bottle from the machine feeds the baby.
    ToTheHouse("first_play.scenario");
    // Hatched (1), the first baby fed (4); the intro pickups' stage 2 comes with the floor pickups.
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), 1);
    EXPECT_EQ(stages.back(), 4);
    EXPECT_TRUE(std::is_sorted(stages.begin(), stages.end()));
    // A returning player: the kitchen's marker shows, and a finger taps it with a unit to pay.
    KillAndRestart();
    EXPECT_EQ(TutorialManager::Instance->tutorialStage(), TutorialManager::TutorialStageProgress::FeedFirstBaby);
    CurrencyManager::Instance->ChangeCurrency("reward", 1, true);
    TapMarker();
    ASSERT_TRUE(StepUntil([] { return StoryTimeManager::Instance->isStoryTimePlaying(); }, 600)) << log.Dump();
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("reward"), 0);
}

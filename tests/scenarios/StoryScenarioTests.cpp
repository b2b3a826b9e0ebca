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
#include "platform/tasks/KeyedTaskQueue.h"
#include "tests/support/RoadPlayer.h"
#include "tests/support/ScenarioTest.h"

namespace {

using StoryScenario = testsupport::ScenarioTest;
using Move = testsupport::RoadPlayer::Move;

/// The room the house opens first by a story, and that story.
struct FirstRoom {
    std::string room;
    std::string story;
};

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
    StoryScenarioRun() { platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline); }

    /// From the program's start on a fresh install, by touches alone: through the start screen,
    /// the hatch, the feeds and the grow taps, until the first room's story is offered (its
    /// creature grown up) and its marker shows.
    void ToTheFirstStory(bool collectPickups = true) {
        StartSession();
        player->order = {Move::Grow, Move::Feed};
        player->collectPickups = collectPickups;
        ASSERT_TRUE(player->PlayUntil([&] { return Offered() && MarkerShown(); }, 600))
            << first.story << " is not offered: " << testsupport::ReadRoadProgress().Text() << "\n" << player->MovesText();
        if (collectPickups) SettlePickups();
    }
    /// Every pickup on the floor tapped up and the star bar settled.
    void SettlePickups() {
        player->order = {};
        player->collectPickups = true;
        ASSERT_TRUE(player->PlayUntil([] { return HouseController::Instance->LivePickups().empty(); }, 60))
            << player->MovesText();
        session->Frames(120);
    }
    /// The next start of the app over the same data, through the start screen into the house.
    void StartSession() {
        session = std::make_unique<testsupport::ScenarioSession>();
        session->Start();
        player = std::make_unique<testsupport::RoadPlayer>(session->input(), [this](int n) { session->Frames(n); });
        player->order = {};
        ASSERT_TRUE(player->PlayUntil([] { return StoryTimeManager::Instance && HouseController::Instance; }, 30));
        player->PlayUntil([] { return false; }, 3);
        first = FirstStoryRoom();
        ASSERT_FALSE(first.story.empty()) << "no room of the catalogue opens by a story of the story catalogue";
    }
    bool Offered() const {
        if (!StoryTimeManager::Instance) return false;
        const auto& active = StoryTimeManager::Instance->ActiveStoryTimes;
        return std::find(active.begin(), active.end(), first.story) != active.end();
    }
    StorytimeHint* Marker() const {
        HintManager* hints = HintManager::Instance.get();
        return hints ? dynamic_cast<StorytimeHint*>(hints->GetStoryHint(first.story)) : nullptr;
    }
    bool MarkerShown() const {
        StorytimeHint* marker = Marker();
        return marker && marker->IsShown() && marker->boxCollider && marker->boxCollider->enabled();
    }
    /// A finger taps the story's marker where the screen shows it, with a unit earned by play to
    /// pay for it: the unit is paid and the story plays.
    void PayAndOpen() {
        CurrencyManager* currencies = CurrencyManager::Instance.get();
        ASSERT_TRUE(currencies);
        balanceBefore = currencies->GetCurrencyAmount("reward");
        ASSERT_GT(balanceBefore, 0) << "play earned a unit";
        TapMarker();
        ASSERT_TRUE(StepUntil([] { return StoryTimeManager::Instance->isStoryTimePlaying(); }, 600)) << log.Dump();
        EXPECT_EQ(currencies->GetCurrencyAmount("reward"), balanceBefore - 1);
    }
    /// A finger taps the story's marker where the screen shows it, through the touch hub as a
    /// child's finger does: the opening starts (the marker's tap area goes off).
    void TapMarker() {
        ASSERT_TRUE(player->PlayUntil([&] { return MarkerShown(); }, 60))
            << first.story << " shows no marker; offered " << Offered() << ", marker " << (Marker() != nullptr) << " shown "
            << (Marker() && Marker()->IsShown()) << ", adults " << (AnimalManager::Instance ? AnimalManager::Instance->AnimalCountOfStage(AnimalManager::AnimalStage::Adult) : -1)
            << " inactive " << StoryTimeManager::Instance->InactiveStoryTimes.size() << " finished " << StoryTimeManager::Instance->FinishedStoryTimes.size() << ", cat " << static_cast<int>(AnimalManager::GetAnimalStage("cat")) << ", "
            << testsupport::ReadRoadProgress().Text() << "\n" << player->MovesText() << log.Dump();
        StorytimeHint* marker = Marker();
        player->order = {Move::Story};
        const auto units = CurrencyManager::Instance->GetCurrencyAmount("reward");
        if (units > 0) {
            ASSERT_TRUE(player->PlayUntil([&] { return !marker->boxCollider->enabled() ||
                                                       StoryTimeManager::Instance->isStoryTimePlaying(); }, 10))
                << player->MovesText();
        } else {
            const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(marker->boxCollider->bounds().center);
            session->input().Finger(0).Press({screen.x, screen.y}).Hold(2).Release();
            session->Frames(4);
        }
        player->order = {};
    }
    /// The app is killed: no quit, only what was already written survives; then it starts again.
    void KillAndRestart() {
        player.reset();
        session.reset();
        ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
        engine.reset();
        engine::EventRegistry::ClearAll();
        platform::MainThreadQueue::Clear();
        SavedData::ResetForTests();
        platform::PreferenceStore::Init(dataDir);
        SavedData::Init();
        engine = std::make_unique<engine::Engine>();
        StartSession();
    }

    std::unique_ptr<testsupport::ScenarioSession> session;
    std::unique_ptr<testsupport::RoadPlayer> player;
    FirstRoom first;
    int balanceBefore = 0;
};

}  // namespace

TEST_F(StoryScenarioRun, FromAFreshInstallTheFirstRoomsStoryIsPaidPlayedToItsEndAndTheRoomOpens) {
    ToTheFirstStory();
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
    EXPECT_TRUE(engine::FindObjectOfType<RoomUnlockManager>(true)->IsRoomUnlocked(first.room));
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(SavedData::GetString("Lost_Currency", ""), "");
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("reward"), balanceBefore - 1);
    // Its rewards lie on the floor; the child taps them up.
    EXPECT_FALSE(HouseController::Instance->LivePickups().empty()) << "the story's rewards lie on the floor";
    SettlePickups();
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("reward"), balanceBefore) << "one unit back from the rewards";
    const int afterStory = CurrencyManager::Instance->GetCurrencyAmount("reward");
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
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("reward"), afterStory);
}

TEST_F(StoryScenarioRun, KilledMidStoryTheStoryIsNotFinishedTheStakeComesBackOnceAndTheHouseIsWhole) {
    ToTheFirstStory();
    const std::string house = HouseState();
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

    // Back in the house, the child taps the story's marker: the unit given back pays for it
    // again and the story plays.
    TapMarker();
    ASSERT_TRUE(StepUntil([&] { return CurrencyManager::Instance->GetCurrencyAmount("reward") == balanceBefore - 1; },
                          120))
        << log.Dump();
    EXPECT_TRUE(StepUntil([] { return StoryTimeManager::Instance->isStoryTimePlaying(); }, 600)) << log.Dump();
}

TEST_F(StoryScenarioRun, AMarkerTappedWithNothingToPayShowsThePopUpAndTheUnitEarnedThenStartsTheStory) {
    // The cat grown up with none of its stars picked up: they lie on the floor, nothing to pay.
    ToTheFirstStory(false);
    if (CurrencyManager::Instance->GetCurrencyAmount("reward") != 0)
        GTEST_SKIP() << "the stars paid themselves before the story was offered";
    TapMarker();
    ItemPurchasePopUp* popUp = ItemPurchasePopUp::Instance.get();
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(StepUntil([&] { return popUp->isOpen(); }, 120)) << "the tap shows how to earn a unit\n" << log.Dump();
    EXPECT_EQ(popUp->currentStoryKey, first.story);
    const engine::Vec3 viewport = engine::Camera::main()->WorldToViewportPoint(Marker()->transform()->position());
    EXPECT_NEAR(popUp->currentPosition.x, viewport.x, 0.01) << "at the marker";
    EXPECT_NEAR(popUp->currentPosition.y, viewport.y, 0.01);
    EXPECT_FALSE(StoryTimeManager::Instance->isStoryTimePlaying());

    // Left lying, the stars pay themselves and the bar turns them into a unit: the pop-up
    // closes and the story opens.
    player->order = {};
    ASSERT_TRUE(player->PlayUntil([] { return StoryTimeManager::Instance->isStoryTimePlaying(); }, 40))
        << player->MovesText() << log.Dump();
    EXPECT_FALSE(popUp->gameObject()->activeSelf());
}

TEST_F(StoryScenarioRun, FromAFreshInstallTheHatchAndTheFirstFeedRaiseTheTutorialAndTheMarkersTapOpensTheStory) {
    std::vector<int> stages;
    TutorialManager::OnTutorialProgress.Add([&](TutorialManager::TutorialStageProgress stage) {
        stages.push_back(static_cast<int>(stage));
    });
    // The intro, Play, five taps hatch the egg, a bottle from the machine feeds the baby, and the
    // cat is grown up by feeds and taps.
    ToTheFirstStory();
    // Hatched (1), the first baby fed (4); the intro pickups' stage 2 comes with the floor pickups.
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), 1);
    EXPECT_EQ(stages.back(), 4);
    EXPECT_TRUE(std::is_sorted(stages.begin(), stages.end()));
    // A returning player: the kitchen's marker shows, and a finger taps it with a unit to pay.
    KillAndRestart();
    EXPECT_EQ(TutorialManager::Instance->tutorialStage(), TutorialManager::TutorialStageProgress::FeedFirstBaby);
    const int units = CurrencyManager::Instance->GetCurrencyAmount("reward");
    ASSERT_GT(units, 0);
    TapMarker();
    ASSERT_TRUE(StepUntil([] { return StoryTimeManager::Instance->isStoryTimePlaying(); }, 600)) << log.Dump();
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("reward"), units - 1);
}

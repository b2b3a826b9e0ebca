/*
 * Exercises story hints, action hints and edge markers together, since all of them share the hint
 * manager's lists. Tests set the first-play flag and make their stories before the managers start,
 * because start-up reads both. Stepped time then drives the waits, pulses and travel, while static
 * events stand in for the rest of the game. Story hints are compared by key in list order, so both
 * the choice of stories and their sequence are checked.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SavedData.h"
#include "house/RoomUnlockManager.h"
#include "house/hints/ActionHint.h"
#include "house/hints/ActionHintManager.h"
#include "house/hints/HintManager.h"
#include "screens/TutorialManager.h"
#include "story/StoryTimeManagerData.h"
#include "tests/support/HouseFixture.h"

namespace {

/// The house's hint manager and action-hint manager over the fixture house, after its first frame.
class HintsTest : public HouseFixture {
protected:
    // The house is left to MakeHints or the test itself, so saved flags and stories can be set up
    // first.
    HintsTest() {
        MakeCatalogue({"cat"});
        MakeManager();
        MakeCurrencies(0);
    }
    // These instances are static, so they are reset to keep one test's managers from being found
    // by the next.
    ~HintsTest() override {
        HintManager::Instance.reset();
        ActionHintManager::Instance.reset();
        RoomUnlockManager::Instance.reset();
    }
    /// Live stories "1A" .. in order, all available, none shown before.
    void MakeStories(int count) {
        std::vector<StoryTimeManagerData::Entry> entries;
        for (int i = 1; i <= count; ++i) {
            auto story = std::make_shared<StoryTimeScriptableObject>();
            // The number and the letter advance together: 1 gives "1A", 2 gives "2B" and 4 gives
            // "4D".
            story->name = std::to_string(i) + std::string(1, static_cast<char>('A' + i - 1));
            story->hintPos = {static_cast<float>(i), 0, 0};
            story->isLive = true;
            entries.push_back({story->name, story});
            stories->ActiveStoryTimes.push_back(story->name);
        }
        stories->manager = StoryTimeManagerData::Create(entries);
    }
    void MakeHints(int openRooms) {
        rooms = engine::GameObject::Create("RoomUnlockManager")->AddComponent<RoomUnlockManager>();
        MakeHouse();
        engine::GameObject* object = engine::GameObject::Create("Hints");
        hints = object->AddComponent<HintManager>();
        actions = object->AddComponent<ActionHintManager>();
        StepFrames(2);
        // Written after the two start-up frames, so it governs later changes to the hints and not
        // the ones made during start-up.
        rooms->RoomCount = openRooms;
    }
    // Keys come out in the order of activeHints. Action hints match no story and are left out, and
    // empty references are skipped before the pointer is compared.
    std::vector<std::string> StoryHintKeys() const {
        std::vector<std::string> keys;
        for (auto& hint : hints->activeHints)
            for (const std::string& key : stories->ActiveStoryTimes)
                if (hint && hints->GetStoryHint(key) == hint.get()) keys.push_back(key);
        return keys;
    }
    engine::GameObject* Target(const std::string& name, float x) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition({x, 0, 0});
        return object;
    }

    RoomUnlockManager* rooms = nullptr;
    HintManager* hints = nullptr;
    ActionHintManager* actions = nullptr;
};

using Keys = std::vector<std::string>;

TEST_F(HintsTest, ASmallerPriorityNumberReplacesTheHintAndAnEqualOneIsRefused) {
    // A stored 0 marks a returning player, so hints need not wait for the intro pickup.
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    MakeHints(1);
    int hidden = 0;
    auto token = IActionHintService::OnHintHide.Add([&] { ++hidden; });
    engine::Transform* egg = Target("egg", 0)->transform();
    IActionHintService* service = engine::Service<IActionHintService>::Get();
    ASSERT_EQ(service, actions);
    // The last argument is the priority and the one before it the initial wait in seconds.
    engine::Ref<engine::Component> first = service->ShowHint(egg, {}, nullptr, {}, ActionHintMoveType::Stacionary, 5, 5);
    ASSERT_TRUE(first);
    EXPECT_EQ(service->ShowHint(egg, {}, nullptr, {}, ActionHintMoveType::Stacionary, 5, 5), nullptr);
    EXPECT_EQ(service->ShowHint(egg, {}, nullptr, {}, ActionHintMoveType::Stacionary, 5, 7), nullptr);
    EXPECT_EQ(hidden, 0);
    // Priority 4 beats the 5 now showing, where 5 and 7 were refused. The hide event fires during
    // this call, but the old object is only checked as gone after a frame.
    engine::Ref<engine::Component> urgent = service->ShowHint(egg, {}, nullptr, {}, ActionHintMoveType::Stacionary, 5, 4);
    ASSERT_TRUE(urgent);
    EXPECT_EQ(hidden, 1);
    StepFrames(1);
    EXPECT_FALSE(first) << "the replaced hint is gone";
    ASSERT_EQ(hints->activeHints.size(), 1u) << "the old hint's marker went with it";
    EXPECT_EQ(hints->activeMarkers.size(), 1u);

    // A story start takes every action hint away and refuses new ones.
    stories->SetIsStoryTimePlaying(true);
    // Priority 2 would beat the current 4, so the refusal comes from the playing story alone.
    EXPECT_EQ(service->ShowHint(egg, {}, nullptr, {}, ActionHintMoveType::Stacionary, 5, 2), nullptr);
    EXPECT_EQ(hidden, 2);
    StepFrames(1);
    EXPECT_FALSE(urgent);
    EXPECT_TRUE(hints->activeHints.empty());
    // The event is static and the handler captures a local counter by reference, so it must be
    // removed before the test returns.
    IActionHintService::OnHintHide.Remove(token);
}

TEST_F(HintsTest, AStationaryHintPopsInPulsesFiveSecondsRestsTenAndComesBackAtOnce) {
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    MakeHints(1);
    engine::Transform* egg = Target("egg", 2)->transform();
    // A travelling hint with nowhere to go behaves as a stationary one.
    auto* hint = actions->ShowActionHint(egg, {0, 1, 0}, nullptr, {}, ActionHintMoveType::OnlyForward, 2, 4);
    ASSERT_NE(hint, nullptr);
    StepSeconds(1.9f);
    EXPECT_FALSE(hint->IsShown()) << "waiting";
    StepSeconds(0.2f);
    EXPECT_TRUE(hint->IsShown());
    // The clock reaches 7.7 s here. A 2 s wait, about 0.9 s of pop-in and 5 s of pulses end near
    // 7.9 s, between this check and the one at 8.1 s.
    StepSeconds(0.9f + 4.7f);
    EXPECT_TRUE(hint->IsShown()) << "pulsing for 5 s after the pop-in";
    EXPECT_EQ(hint->currentMoveType, ActionHintMoveType::Stacionary);
    // The position is the target's (2, 0) plus the offset (0, 1), while z is the fixed hint depth
    // and not the target's own.
    EXPECT_FLOAT_EQ(hint->transform()->position().x, 2);
    EXPECT_FLOAT_EQ(hint->transform()->position().y, 1);
    EXPECT_FLOAT_EQ(hint->transform()->position().z, ActionHint::HINT_Z);
    StepSeconds(0.4f);
    EXPECT_FALSE(hint->IsShown());
    StepSeconds(9.5f);
    EXPECT_FALSE(hint->IsShown()) << "hidden for 10 s";
    // The clock is now about 18.2 s. Ten hidden seconds from 7.9 s end near 17.9 s, whereas a
    // repeated 2 s wait would keep the hint hidden until about 19.9 s.
    StepSeconds(0.6f);
    EXPECT_TRUE(hint->IsShown()) << "no second initial wait";
}

TEST_F(HintsTest, ATravellingHintGoesFromTheMachineToTheBabyAndShrinksThere) {
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    MakeHints(1);
    engine::Transform* machine = Target("machine", 0)->transform();
    engine::Transform* baby = Target("baby", 4)->transform();
    auto* hint = actions->ShowActionHint(machine, {}, baby, {0, 1, 0}, ActionHintMoveType::OnlyForward, 0, 7);
    ASSERT_NE(hint, nullptr);
    StepSeconds(0.95f);
    EXPECT_EQ(hint->currentMoveState, ActionHint::MoveState::MovingToEnd);
    // The trip of 4 units at 8 units a second takes 0.5 s, so a hint that set off shortly before
    // 0.95 s is still between the two targets at 1.25 s.
    StepSeconds(0.3f);
    EXPECT_GT(hint->transform()->position().x, 0.5f);
    EXPECT_LT(hint->transform()->position().x, 4) << "8 units a second";
    StepSeconds(0.6f);
    EXPECT_EQ(hint->currentMoveState, ActionHint::MoveState::Ending);
    EXPECT_NEAR(hint->transform()->position().x, 4, 0.1f);
}

TEST_F(HintsTest, OnTheFirstPlayHintsWaitForTheLastIntroPickupAndOneSecond) {
    // The first-play flag is left unset here, which counts as a first play.
    MakeStories(2);
    MakeHints(1);
    EXPECT_FALSE(hints->CanShowHints());
    EXPECT_TRUE(StoryHintKeys().empty());
    HouseController::OnIntroCurrencyPickedUp.Invoke();
    StepSeconds(0.9f);
    EXPECT_FALSE(hints->CanShowHints());
    StepSeconds(0.2f);
    EXPECT_TRUE(hints->CanShowHints());
    // Two stories are available, but one open room allows only one hint.
    EXPECT_EQ(StoryHintKeys(), Keys{"1A"});
}

TEST_F(HintsTest, TheStoryHintCapFollowsTheOpenRoomsAndShownStoriesAlwaysComeBack) {
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    struct Case {
        int rooms;
        std::vector<int> shownBefore;  // story numbers
        Keys expected;
    };
    // Stories shown before come first and are all kept, even above the cap, as in the last case
    // with three hints for one room. Never-shown stories then fill up to the cap: with 2B and 4D
    // back and room for three, 1A is added. No open room still allows one hint.
    const std::vector<Case> cases = {
        {0, {}, {"1A"}},
        {1, {}, {"1A"}},
        {2, {}, {"1A", "2B"}},
        {5, {}, {"1A", "2B", "3C"}},
        {3, {2, 4}, {"2B", "4D", "1A"}},
        {1, {1, 3, 5}, {"1A", "3C", "5E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rooms " + std::to_string(c.rooms));
        MakeStories(5);
        // Story numbers start at 1 and list positions at 0, hence the subtraction.
        for (int number : c.shownBefore) stories->StoryTimeGotShown(stories->ActiveStoryTimes[static_cast<std::size_t>(number - 1)]);
        rooms = engine::GameObject::Create("RoomUnlockManager")->AddComponent<RoomUnlockManager>();
        // Set before the first frame, unlike in MakeHints, because the hints checked here are the
        // ones chosen at start-up.
        rooms->RoomCount = c.rooms;
        hints = engine::GameObject::Create("Hints")->AddComponent<HintManager>();
        MakeHouse();
        StepFrames(2);
        EXPECT_EQ(StoryHintKeys(), c.expected);
        // Destroyed at once and not at the end of a frame, so the next case cannot meet this
        // case's managers.
        engine::DestroyImmediate(hints->gameObject());
        engine::DestroyImmediate(rooms->gameObject());
        engine::DestroyImmediate(house->gameObject());
        stories->ActiveStoryTimes.clear();
        // The played and shown state outlives the house object, so all five entries go back to not
        // played before the next case.
        for (int i = 0; i < 5; ++i) stories->dataContainer->SetValue(i, StoryTimeManager::kNotPlayed);
        StoryTimeManagerData::ResetForTests();
    }
}

TEST_F(HintsTest, AFinishedStoryLosesItsHintAndAnyRemovalAddsTheFirstNeverShownStory) {
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    MakeStories(4);
    MakeHints(1);
    EXPECT_EQ(StoryHintKeys(), Keys{"1A"});
    // At the cap, a newly available story adds nothing.
    StoryTimeManager::OnStoryTimeUnlocked.Invoke("4D");
    EXPECT_EQ(StoryHintKeys(), Keys{"1A"});

    // The event is raised once while 1A is still in the active list and once after it has left.
    // Together they must bring in one replacement, 2B, and not two.
    StoryTimeManager::OnStoryTimeLocked.Invoke("1A");
    stories->ActiveStoryTimes.erase(stories->ActiveStoryTimes.begin());
    StoryTimeManager::OnStoryTimeLocked.Invoke("1A");
    EXPECT_TRUE(log.HasContaining("Deactivating StoryTime 1A"));
    EXPECT_EQ(StoryHintKeys(), Keys{"2B"});

    // Removing an action hint tops the stories up too, whatever the count.
    auto* action = actions->ShowActionHint(Target("egg", 0)->transform(), {}, nullptr, {}, ActionHintMoveType::Stacionary, 5, 4);
    ASSERT_NE(action, nullptr);
    // One open room caps the stories at one, yet this removal adds 3C beside 2B.
    actions->HideActionHint(action);
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(StoryHintKeys(), (Keys{"2B", "3C"}));
}

TEST_F(HintsTest, MarkersStandAtTheScreenEdgeForShownHintsOutOfView) {
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    MakeHints(1);
    // The camera is 10 units wide at x 0 on a square screen: ext 5.
    engine::Screen::SetResolution(1000, 1000);
    auto place = [&](float x) {
        auto* hint = engine::GameObject::Create("hint")->AddComponent<PressableHint>();
        hint->transform()->SetPosition({x, 1, 0});
        engine::GameObject* marker = engine::GameObject::Create("marker");
        // The marker is paired with its hint before Init shows the hint.
        hints->AddHintToList(marker, hint);
        hint->Init("", 0);
        return std::pair{hint, marker};
    };
    auto [inside, insideMarker] = place(5.6f);   // edge 5.6 - 0.68 inside the view
    // Its near edge is at 5.8 - 0.68 = 5.12, past the view's edge at 5, while the hint before it
    // reaches in to 4.92.
    auto [right, rightMarker] = place(5.8f);     // just beyond
    auto [left, leftMarker] = place(-9);
    auto [hidden, hiddenMarker] = place(20);
    // At x 20 it is far out of view, so only being hidden can keep its marker off.
    hidden->Hide();
    hints->UpdateMarkerPositions();
    EXPECT_FALSE(insideMarker->activeSelf());
    ASSERT_TRUE(rightMarker->activeSelf());
    // Markers stand 0.5 inside the view's edge, at 5 - 0.5, and the x scale is mirrored between
    // the two sides.
    EXPECT_FLOAT_EQ(rightMarker->transform()->position().x, 4.5f);
    EXPECT_FLOAT_EQ(rightMarker->transform()->localScale().x, -1);
    ASSERT_TRUE(leftMarker->activeSelf());
    EXPECT_FLOAT_EQ(leftMarker->transform()->position().x, -4.5f);
    EXPECT_FLOAT_EQ(leftMarker->transform()->localScale().x, 1);
    EXPECT_FALSE(hiddenMarker->activeSelf()) << "a hidden hint never has a marker";

    // While a story plays no marker shows, and new hints come hidden.
    hints->HideAllHints();
    // Checked without another marker update, so HideAllHints itself has to switch the marker off.
    EXPECT_FALSE(rightMarker->activeSelf());
    stories->SetIsStoryTimePlaying(true);
    auto [late, lateMarker] = place(30);
    EXPECT_FALSE(late->IsShown());
    hints->UpdateMarkerPositions();
    EXPECT_FALSE(lateMarker->activeSelf());
    EXPECT_FALSE(rightMarker->activeSelf());
}

}  // namespace

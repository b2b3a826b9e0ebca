/*
 * Checks the minigame frame, the component that carries state between the house and the minigames:
 * unlocked and played marks, travellers, instructions, awards and creations. Saved text and story
 * events feed the unlocks, LoadMinigame sends a launch out, and ArriveInTheHouse replays the
 * events of coming back, on which awards are cleared and drawings hung. Events are fired by hand,
 * so their order is part of each test. RecordingHanger takes the place of the house's drawing
 * slots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "house/hints/HintManager.h"
#include "minigames/frame/MinigameManager.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "story/StoryTimeManager.h"
#include "tests/support/CurrencyFixture.h"

using namespace engine;

namespace {

/// Records what the frame asks of the house's drawing slots; answers at once.
class RecordingHanger : public IHouseDrawingHanger {
public:
    struct Call {
        int slot;
        int id;
        bool user, unlock, camera;
    };
    // A request without a slot is logged with slot -1, which tells it apart from a request for a
    // named slot. The callback runs before this returns, so the frame's follow-up is finished by
    // the time ArriveInTheHouse ends.
    void AddDrawingToRandomSlot(int id, Done done) override {
        calls.push_back({-1, id, false, false, false});
        done(answer);
    }
    void AddDrawingToSlot(int slot, int id, bool user, bool unlock, bool camera, Done done) override {
        calls.push_back({slot, id, user, unlock, camera});
        done(answer);
    }
    void PlayDrawingHangSound() override { ++sounds; }
    std::vector<Call> calls;
    bool answer = true;
    int sounds = 0;
};

class MinigameManagerTest : public CurrencyFixture {
protected:
    MinigameManagerTest() {
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        SceneList::Clear();
        SceneList::Register("House", {});
        SceneList::Register("JumperV3", {});
        SceneList::Register("Drawing", {});
        StartManager();
        transitions = GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
        GameObject::Create("Game")->AddComponent<GameManager>();
        std::vector<AnimalManagerData::Entry> animals;
        // The order matters: a launch with no chosen travellers takes the first entry, "cat".
        for (const char* key : {"cat", "dog"}) animals.emplace_back(key, AnimalData{});
        animalCatalogue = AnimalManagerData::Create(animals);
        MinigameManager::OnMinigameStateChanged.Add([this](Minigame minigame, MinigameState state) {
            changes.emplace_back(minigame, state);
        });
    }
    ~MinigameManagerTest() override {
        // The hanger is registered by address and lives inside one test body, so the registration
        // must not carry over to the next test.
        SceneList::Clear();
        Service<IHouseDrawingHanger>::Reset();
    }

    // Makes the frame on an inactive object so that the unlock rows are in place before it starts
    // and listens for stories. Tests that change the saved text call this again to have it read
    // afresh.
    MinigameManager* MakeFrame(std::vector<std::pair<Minigame, std::string>> table = {}) {
        auto* object = GameObject::Create("Minigames");
        object->SetActive(false);
        frame = object->AddComponent<MinigameManager>();
        for (auto& [minigame, story] : table) {
            MinigameUnlock unlock;
            unlock.minigame = minigame;
            unlock.activeAfterStorytime.name = story;
            frame->minigameUnlockSO.push_back(unlock);
        }
        object->SetActive(true);
        StepFrames(1);
        return frame;
    }
    // "<absent>" separates a key that was not written from one saved as empty text.
    static std::string Saved() { return SavedData::GetString(MinigameManager::UNLOCKED_MINIGAMES_SAVED_DATA_STRING, "<absent>"); }

    /// The house comes back: scene loaded, the story and hint managers report, the uncover ends.
    void ArriveInTheHouse(bool hintsLoad = true) {
        transitions->OnSceneLoadedEvent.Invoke("House");
        StoryTimeManager::OnStoryTimeManagerLoad.Invoke();
        if (hintsLoad) HintManager::OnHintManagerLoad.Invoke();
        transitions->OnSceneTransitionStateChanged.Invoke(TransitionState::AnimateInDone);
    }

    SceneTransitionManager* transitions = nullptr;
    MinigameManager* frame = nullptr;
    std::shared_ptr<AnimalManagerData> animalCatalogue;
    std::vector<std::pair<Minigame, MinigameState>> changes;
};

}  // namespace

TEST_F(MinigameManagerTest, TheSavedListReadsStateAndPlayedPerElement) {
    MakeFrame();
    for (Minigame minigame : {Minigame::PetsRacing, Minigame::Drawing, Minigame::Jumper}) {
        EXPECT_EQ(frame->GetMinigameState(minigame), MinigameState::Locked);
        EXPECT_FALSE(frame->IsMinigameBeenPlayed(minigame));
    }
    EXPECT_FALSE(frame->IsNewMinigameAvailable());
    frame->SetMinigameIsPlayed(Minigame::Golf, true);
    // Each element is "state;played" at the position of the minigame's enum value, so Golf is the
    // fourth. The list grows only as far as the highest one written: the positions between are
    // filled with 0;0 and the first stays empty.
    EXPECT_EQ(Saved(), "|0;0|0;0|0;1");

    struct Case {
        const char* element;
        MinigameState state;
        bool played;
    };
    // The two halves are read separately. "1x" still counts as 1, and "x;1" keeps its played mark
    // though the state is unreadable. An empty state is different: ";1" loses the played mark too.
    for (const Case& c : {Case{"1;1", MinigameState::Unlocked, true}, Case{"1;", MinigameState::Unlocked, false},
                          Case{";1", MinigameState::Locked, false}, Case{"1x", MinigameState::Unlocked, false},
                          Case{"x;1", MinigameState::Locked, true}, Case{"", MinigameState::Locked, false}}) {
        // The leading "0;0|" moves the tested element to the second position, which belongs to
        // Drawing. The old frame is destroyed and a new one made because the text is read when a
        // frame starts.
        SavedData::SetString(MinigameManager::UNLOCKED_MINIGAMES_SAVED_DATA_STRING, std::string("0;0|") + c.element);
        DestroyImmediate(frame->gameObject());
        MakeFrame();
        EXPECT_EQ(frame->GetMinigameState(Minigame::Drawing), c.state) << c.element;
        EXPECT_EQ(frame->IsMinigameBeenPlayed(Minigame::Drawing), c.played) << c.element;
    }
}

TEST_F(MinigameManagerTest, StoriesUnlockQuietlyOnLoadAndWithTheEventWhenTheyFirstFinish) {
    auto* storyObject = GameObject::Create("Stories");
    storyObject->SetActive(false);
    auto* stories = storyObject->AddComponent<StoryTimeManager>();
    stories->FinishedStoryTimes = {"1_KitchenBreakfast"};
    // "START" stands for open from the beginning, without a story. Jumper's story is already in
    // the finished list; Drawing's is not.
    MakeFrame({{Minigame::Jumper, "1_KitchenBreakfast"}, {Minigame::Golf, "START"}, {Minigame::Drawing, "2_LivingRoomSofa"},
               {Minigame::HatDecoration, "start"}});
    // The story object stays inactive, so the test sets Instance and fires the load event itself.
    StoryTimeManager::Instance = stories;
    StoryTimeManager::OnStoryTimeManagerLoad.Invoke();
    EXPECT_TRUE(frame->storyTimeManagerLoaded);
    EXPECT_EQ(frame->GetMinigameState(Minigame::Jumper), MinigameState::Unlocked);
    EXPECT_EQ(frame->GetMinigameState(Minigame::Golf), MinigameState::Unlocked);
    EXPECT_EQ(frame->GetMinigameState(Minigame::Drawing), MinigameState::Locked);
    EXPECT_EQ(frame->GetMinigameState(Minigame::HatDecoration), MinigameState::Locked) << "START is case-sensitive";
    // Unlocks found on load are old news and raise no event; the one that follows a story
    // finishing now does.
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(frame->IsNewMinigameAvailable());

    frame->SetMinigameIsPlayed(Minigame::Drawing, true);
    StoryTimeManager::OnStoryTimeFinished.Invoke("2_LivingRoomSofa");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(Minigame::Drawing, MinigameState::Unlocked));
    // Drawing, second, is unlocked and keeps the played mark set while it was still locked. Golf
    // and Jumper, fourth and fifth, are unlocked but not played.
    EXPECT_EQ(Saved(), "|1;1|0;0|1;0|1;0");
    StoryTimeManager::Instance.reset();
}

TEST_F(MinigameManagerTest, ALaunchTakesTravellersInstructionsAndRestartEvenWhenTheSceneChangeIsRefused) {
    MakeFrame();
    EXPECT_TRUE(frame->LoadMinigame(Minigame::Drawing, "3;0", true));
    EXPECT_EQ(frame->GetTravellingFluffins(), (std::vector<std::string>{"cat"})) << "the catalogue's first creature";
    EXPECT_EQ(frame->GetMinigameInstructions(), "3;0");
    EXPECT_TRUE(frame->DidMinigameRestart());

    // During the transition: refused, but the blank text keeps the slot instruction and the flag clears.
    frame->AddTravellingFluffins({"dog", "cat", "dog"}, true);
    EXPECT_FALSE(frame->LoadMinigame(Minigame::Jumper, "  ", false));
    EXPECT_EQ(frame->GetTravellingFluffins(), (std::vector<std::string>{"dog", "cat"}));
    EXPECT_EQ(frame->GetMinigameInstructions(), "3;0");
    EXPECT_FALSE(frame->DidMinigameRestart());

    EXPECT_EQ(MinigameManager::SceneName(Minigame::Jumper), "JumperV3");
    EXPECT_EQ(MinigameManager::SceneName(Minigame::PetsRacing), "PetsRacing");
    // A value outside the enum falls back to PetsRacing.
    EXPECT_EQ(MinigameManager::SceneName(static_cast<Minigame>(9)), "PetsRacing");
    EXPECT_EQ(MinigameManager::InstructionKey("3;0"), "3");
    // The key is the text before ";" and the template the number after it, with 0 when there is
    // none. The key may be a slot number or a story name.
    EXPECT_EQ(MinigameManager::InstructionTemplate("5_NurseryDrawing;2"), 2);
    EXPECT_EQ(MinigameManager::InstructionTemplate("5_NurseryDrawing"), 0);
}

TEST_F(MinigameManagerTest, AwardsArePaidAtOnceAndWrittenForTheStarBarWhichTheArrivalClears) {
    MakeFrame();
    const int before = manager->GetCurrencyAmount("star");
    frame->AddReceivedAward("star", 5);
    // Two equal awards stay two entries in the text rather than becoming "star,10;". The money is
    // paid by then, so clearing the text on arrival loses nothing.
    frame->AddReceivedAward("star", 5);
    EXPECT_EQ(manager->GetCurrencyAmount("star"), before + 10);
    EXPECT_EQ(frame->GetReceivedAward(), "star,5;star,5;");
    ArriveInTheHouse();
    EXPECT_EQ(frame->GetReceivedAward(), "");
}

TEST_F(MinigameManagerTest, AnArrivalHangsTheDrawingThatCameBackOnceBothHouseManagersReported) {
    RecordingHanger hanger;
    Service<IHouseDrawingHanger>::Set(&hanger);
    MakeFrame();

    // No hint manager yet: everything waits.
    frame->SetMinigameInstructions("3;0");
    frame->AddMinigameCreation("3", 17, true);
    // Adding the same id again leaves a single entry, so one drawing is not hung twice.
    frame->AddMinigameCreation("3", 17, false);
    ASSERT_EQ(*frame->GetMinigameCreations("3"), (std::vector<int>{17}));
    // Without the hint manager's report nothing is hung, and the instruction and creation are
    // kept, so the next arrival can still deliver them.
    ArriveInTheHouse(false);
    EXPECT_TRUE(hanger.calls.empty());
    EXPECT_EQ(frame->GetMinigameInstructions(), "3;0");

    ArriveInTheHouse();
    ASSERT_EQ(hanger.calls.size(), 1u);
    EXPECT_EQ(hanger.calls[0].slot, 3);
    EXPECT_EQ(hanger.calls[0].id, 17);
    // The drawing goes up as the player's own choice, with the camera moving to it and no request
    // to unlock the slot.
    EXPECT_TRUE(hanger.calls[0].user && !hanger.calls[0].unlock && hanger.calls[0].camera);
    EXPECT_EQ(hanger.sounds, 1);
    EXPECT_EQ(frame->GetMinigameInstructions(), "");
    EXPECT_EQ(frame->GetMinigameCreations("3"), nullptr);

    // No instruction: the "House" creation goes to a free slot; a refused hang plays no sound but clears.
    hanger.answer = false;
    // The instruction was cleared by the previous arrival, so the frame falls back to the "House"
    // key and asks for any free slot.
    frame->AddMinigameCreation(MinigameManager::CREATION_FOR_HOUSE_STRING, 18, true);
    ArriveInTheHouse();
    ASSERT_EQ(hanger.calls.size(), 2u);
    EXPECT_EQ(hanger.calls[1].slot, -1);
    EXPECT_EQ(hanger.calls[1].id, 18);
    EXPECT_EQ(hanger.sounds, 1);
    EXPECT_EQ(frame->GetMinigameCreations("House"), nullptr);

    // A house whose story manager started before the scene-loaded event has reported already.
    auto* stories = GameObject::Create("Stories")->AddComponent<StoryTimeManager>();
    StoryTimeManager::Instance = stories;
    frame->AddMinigameCreation(MinigameManager::CREATION_FOR_HOUSE_STRING, 19, true);
    // The story manager's load event is left out on purpose. With Instance already set, the frame
    // must count it as reported, or it would wait for an event that has already passed.
    transitions->OnSceneLoadedEvent.Invoke("House");
    HintManager::OnHintManagerLoad.Invoke();
    transitions->OnSceneTransitionStateChanged.Invoke(TransitionState::AnimateInDone);
    ASSERT_EQ(hanger.calls.size(), 3u);
    EXPECT_EQ(hanger.calls[2].id, 19);
    StoryTimeManager::Instance.reset();

    // A story key that names nothing in the house stays for the next launch.
    frame->SetMinigameInstructions("5_NurseryDrawing;0");
    ArriveInTheHouse();
    EXPECT_EQ(hanger.calls.size(), 3u);
    EXPECT_EQ(frame->GetMinigameInstructions(), "5_NurseryDrawing;0");
}

TEST_F(MinigameManagerTest, TheUnlockTableSkipsRowsItCannotRead) {
    // Of three rows one survives: "Chess" is not a known minigame and 3 is not an object. A bad
    // row costs just itself, while a root that is not an object, such as [1], gives an empty
    // table. Both cases leave a message in the log.
    auto table = MinigameManager::ReadUnlockTable(
        R"({"unlocks": [{"minigame": "Drawing", "story": "1_KitchenBreakfast"}, {"minigame": "Chess", "story": "START"}, 3]})",
        "test/minigames");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].minigame, Minigame::Drawing);
    EXPECT_TRUE(log.HasContaining("an unlock row needs")) << log.Dump();
    EXPECT_TRUE(MinigameManager::ReadUnlockTable("[1]", "test/minigames").empty());
    EXPECT_TRUE(log.HasContaining("test/minigames: the minigame table needs"));
}

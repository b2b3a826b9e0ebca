/*
 * Checks the house door that leads to a minigame: when it unlocks, what counts as a tap, and which
 * creature travels along. A door is open if its minigame was already unlocked when it started, or
 * once the story it requires finishes. A tap, a drop on the slot or TakeAdult then asks
 * SceneTransitionManager for the scene, and a change that starts blocks further drops. The fixture
 * supplies the managers and a scene list with empty builders, so nothing of the real scenes is
 * needed until the last test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "minigames/frame/DoorLoadMinigame.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/jumper/JumperScene.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "story/StoryTimeManager.h"
#include "tests/support/SavedDataFixture.h"

using namespace engine;

namespace {

class DoorLoadMinigameTest : public SavedDataFixture {
protected:
    DoorLoadMinigameTest() {
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        SavedData::Init();
        SceneList::Clear();
        // Golf is deliberately absent from this list, because two tests need a minigame whose
        // scene cannot be loaded.
        SceneList::Register("House", {});
        SceneList::Register("JumperV3", {});
        transitions = GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
        GameObject::Create("Game")->AddComponent<GameManager>();
        frame = GameObject::Create("Minigames")->AddComponent<MinigameManager>();
    }
    // The scene list is static and would pass its entries on to the next test.
    ~DoorLoadMinigameTest() override { SceneList::Clear(); }

    DoorLoadMinigame* MakeDoor(Minigame minigame, const std::string& story = "1_KitchenBreakfast") {
        auto* door = GameObject::Create("Door")->AddComponent<DoorLoadMinigame>();
        door->minigame = minigame;
        door->storyRequired.name = story;
        // The door starts up in this frame, after its fields are set. A test that wants an open
        // door therefore unlocks the minigame before calling MakeDoor; a later unlock comes
        // through the story event.
        StepFrames(1);
        return door;
    }

    SceneTransitionManager* transitions = nullptr;
    MinigameManager* frame = nullptr;
};

}  // namespace

TEST_F(DoorLoadMinigameTest, ALockedDoorIgnoresTapsUntilItsStoryFinishesThenATapChangesScene) {
    DoorLoadMinigame* door = MakeDoor(Minigame::Jumper);
    ASSERT_FALSE(door->minigameUnlocked());
    door->OnClickStart({0, 0, 0});
    door->OnClickEnd({0, 0, 0});
    EXPECT_FALSE(transitions->IsTransitionActive());

    StoryTimeManager::OnStoryTimeFinished.Invoke("other story");
    EXPECT_FALSE(door->minigameUnlocked());
    StoryTimeManager::OnStoryTimeFinished.Invoke("1_KitchenBreakfast");
    ASSERT_TRUE(door->minigameUnlocked());

    door->OnClickStart({0, 0, 0});
    // A finger may wander 149 from its starting point and still tap. The test after this one shows
    // that 150 is too far.
    door->OnClickContinue({149, 0, 0});
    door->OnClickEnd({149, 0, 0});
    EXPECT_TRUE(door->transitioning());
    EXPECT_TRUE(transitions->IsTransitionActive());
    // The door is unlocked but already on its way, and that alone makes it refuse a drop.
    EXPECT_FALSE(door->CanDragFluffinOnSlot());
}

TEST_F(DoorLoadMinigameTest, AFarDraggedPressIsNoTap) {
    frame->SetMinigameState(Minigame::Jumper, MinigameState::Unlocked);
    DoorLoadMinigame* door = MakeDoor(Minigame::Jumper);
    ASSERT_TRUE(door->minigameUnlocked());
    door->OnClickStart({0, 0, 0});
    door->OnClickContinue({100, 0, 0});
    door->OnClickContinue({150, 0, 0});
    door->OnClickEnd({150, 0, 0});
    EXPECT_FALSE(door->transitioning());
    EXPECT_FALSE(transitions->IsTransitionActive());
}

TEST_F(DoorLoadMinigameTest, ADroppedAdultTravelsAloneIntoTheMinigameAndASecondDropIsRefused) {
    frame->SetMinigameState(Minigame::Jumper, MinigameState::Unlocked);
    EXPECT_EQ(SavedData::GetString(MinigameManager::UNLOCKED_MINIGAMES_SAVED_DATA_STRING, ""), "|0;0|0;0|0;0|1;0");  // a fresh list starts with one empty element
    // Two leftover names show that a drop replaces the list and does not add to it.
    frame->travellingFluffins = {"cat", "dog"};
    DoorLoadMinigame* door = MakeDoor(Minigame::Jumper);
    ASSERT_TRUE(door->CanDragFluffinOnSlot());
    door->OnDragFluffinOnSlot("bunny");
    EXPECT_EQ(frame->travellingFluffins, (std::vector<std::string>{"bunny"}));
    EXPECT_TRUE(transitions->IsTransitionActive());
    door->OnDragFluffinOnSlot("cat");
    EXPECT_EQ(frame->travellingFluffins, (std::vector<std::string>{"bunny"}));
}

TEST_F(DoorLoadMinigameTest, AMinigameWithoutASceneIsLoggedAndTheDoorStaysUsable) {
    frame->SetMinigameState(Minigame::Golf, MinigameState::Unlocked);
    DoorLoadMinigame* door = MakeDoor(Minigame::Golf);
    door->OnDragFluffinOnSlot("cat");
    EXPECT_TRUE(log.HasContaining("cannot load scene \"Golf\"")) << log.Dump();
    // A refused scene change must not leave the door marked as transitioning, or it would turn
    // down each later drop.
    EXPECT_FALSE(door->transitioning());
    EXPECT_TRUE(door->CanDragFluffinOnSlot());
    EXPECT_FALSE(transitions->IsTransitionActive());
}

TEST_F(DoorLoadMinigameTest, AnAdultDroppedInFrontTravelsOnlyThroughAnUnlockedDoorWhoseSceneChangeStarts) {
    DoorLoadMinigame* locked = MakeDoor(Minigame::Jumper);
    // False tells the caller that the adult was not taken, and the list of travellers stays empty.
    EXPECT_FALSE(locked->TakeAdult("cat"));
    EXPECT_TRUE(frame->travellingFluffins.empty());

    frame->SetMinigameState(Minigame::Golf, MinigameState::Unlocked);
    DoorLoadMinigame* sceneless = MakeDoor(Minigame::Golf);
    // Asserted first so that the refusal below can come from the scene and not from a locked door.
    ASSERT_TRUE(sceneless->minigameUnlocked());
    EXPECT_FALSE(sceneless->TakeAdult("cat")) << "a refused scene change leaves the adult to fall";
    EXPECT_TRUE(sceneless->CanDragFluffinOnSlot());

    frame->SetMinigameState(Minigame::Jumper, MinigameState::Unlocked);
    DoorLoadMinigame* open = MakeDoor(Minigame::Jumper);
    EXPECT_TRUE(open->TakeAdult("dog"));
    EXPECT_EQ(frame->travellingFluffins, (std::vector<std::string>{"dog"}));
    EXPECT_FALSE(open->TakeAdult("cat")) << "the door is on its way already";
    EXPECT_EQ(frame->travellingFluffins, (std::vector<std::string>{"dog"}));
}

TEST_F(DoorLoadMinigameTest, TheJumpersStartIsTheTutorialsFirstMinigameOnlyUpToTheFirstStory) {
    // Registers the scene again with its real builder in place of the empty one, as the tutorial
    // stage is raised by what that scene contains.
    SceneList::Register("JumperV3", [] { BuildJumperScene(); });
    SavedData::SetInt("Completed_Tutorial", 5);
    DoorLoadMinigame* door = MakeDoor(Minigame::Jumper);
    StoryTimeManager::OnStoryTimeFinished.Invoke("1_KitchenBreakfast");
    door->OnClickStart({0, 0, 0});
    door->OnClickEnd({0, 0, 0});
    // The change of scene takes a number of frames, so the test waits for the name and gives up
    // after 600. The two frames that follow let the new scene's objects start.
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene()->name() == "JumperV3"; }, 600));
    StepFrames(2);
    EXPECT_EQ(SavedData::GetInt("Completed_Tutorial", 0), 6);

    // Later starts change nothing; an earlier stage is raised all the same.
    for (const auto& [before, after] : {std::pair{6, 6}, std::pair{4, 6}}) {
        SavedData::SetInt("Completed_Tutorial", before);
        // The start component is added directly, without another scene change. Stage 4 going to 6
        // shows that the stage is raised to a fixed value; adding one would give 5.
        GameObject::Create("Jumper")->AddComponent<JumperStart>();
        StepFrames(2);
        EXPECT_EQ(SavedData::GetInt("Completed_Tutorial", 0), after) << "from " << before;
    }
}

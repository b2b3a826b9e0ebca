/*
 * Checks when a minigame door shows its hint while the player drags a creature. The house's drag
 * flags are the input, set by Drag and cleared by Release, each followed by one frame so the door
 * can react. The output is read on two levels: the door's own hintsShown and forcedHintShow flags,
 * and the number of active SlotHint objects anchored to it. Tutorial progress and finished stories
 * decide between the ordinary hint and the forced one that stays.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/save/SavedData.h"
#include "house/hints/SlotHint.h"
#include "minigames/frame/DoorLoadMinigame.h"
#include "minigames/frame/MinigameManager.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "tests/support/HouseFixture.h"

using namespace engine;

namespace {

/// A small house with one minigame door in the middle of the camera's view.
class DoorHintsTest : public HouseFixture {
protected:
    DoorHintsTest() {
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        SavedData::Init();
        MakeRoom("nursery", -5, 5);
        MakeHouse();
        frame = GameObject::Create("Minigames")->AddComponent<MinigameManager>();
    }
    ~DoorHintsTest() override { MinigameManager::Instance.reset(); }

    // Builds the door while its object is inactive, so that minigame, required story and renderer
    // are set before the door starts and reads them. Any unlock, like the tutorial progress the
    // tests save, must also come first. The two frames afterwards let it start and settle.
    DoorLoadMinigame* MakeDoor(Minigame minigame, bool unlocked) {
        if (unlocked) frame->SetMinigameState(minigame, MinigameState::Unlocked, true);
        auto* object = GameObject::Create("Door");
        object->SetActive(false);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(Sprite::Create("house/door_closed", nullptr, {0, 0, 200, 320}, {0.5f, 0.0f}));
        auto* door = object->AddComponent<DoorLoadMinigame>();
        door->minigame = minigame;
        door->storyRequired.name = "1_KitchenBreakfast";
        door->renderer = renderer;
        object->SetActive(true);
        StepFrames(2);
        return door;
    }
    /// Showing slot hints attached to the door.
    static int HintsAt(DoorLoadMinigame* door) {
        // Looks through inactive objects too, so the filter decides: a hint counts when it is
        // active and its item is this door's anchor.
        auto hints = FindObjectsOfType<SlotHint>(true);
        return static_cast<int>(std::count_if(hints.begin(), hints.end(), [door](SlotHint* hint) {
            return hint->IsHintActive() && hint->item.get() == door->HintAnchor();
        }));
    }
    void Drag(bool adult) {
        house->isFluffinBeingDragged = true;
        house->isAdultBeingDragged = adult;
        StepFrames(1);
    }
    void Release() {
        house->isFluffinBeingDragged = false;
        house->isAdultBeingDragged = false;
        StepFrames(1);
    }

    MinigameManager* frame = nullptr;
};

}  // namespace

TEST_F(DoorHintsTest, AnAdultDraggedWhileTheDoorIsOnScreenLightsItsHintAKidOnlyMarksItReleasingHidesIt) {
    // At 6 the door uses its ordinary hint, which follows the drag; the last test saves 5 to get
    // the forced one.
    SavedData::SetInt("Completed_Tutorial", 6);
    DoorLoadMinigame* door = MakeDoor(Minigame::Jumper, true);
    ASSERT_TRUE(door->renderer->isVisible());
    // The door must have entered itself in the house's list exactly once.
    ASSERT_EQ(std::count(house->minigameDoors.begin(), house->minigameDoors.end(), door), 1);

    Drag(false);
    // A dragged kid sets the flag but lights no hint, so hintsShown alone does not tell whether
    // something is visible.
    EXPECT_TRUE(door->hintsShown());
    EXPECT_EQ(HintsAt(door), 0);
    Release();
    EXPECT_FALSE(door->hintsShown());

    Drag(true);
    EXPECT_EQ(HintsAt(door), 1);
    Release();
    EXPECT_EQ(HintsAt(door), 0);
    EXPECT_FALSE(door->hintsShown());
}

TEST_F(DoorHintsTest, ALockedDoorShowsNothingUntilItsStoryFinishesThenItsUnlockHintAtOnce) {
    SavedData::SetInt("Completed_Tutorial", 6);
    DoorLoadMinigame* door = MakeDoor(Minigame::Drawing, false);
    // An adult would light an unlocked door. Here nothing shows, and TakeAdult refuses the
    // creature as well.
    Drag(true);
    EXPECT_EQ(HintsAt(door), 0);
    EXPECT_FALSE(door->TakeAdult("cat"));
    Release();

    // The name matches the door's storyRequired, so the unlock and the forced hint both happen
    // inside this call, with no frame in between.
    StoryTimeManager::OnStoryTimeFinished.Invoke("1_KitchenBreakfast");
    EXPECT_TRUE(door->minigameUnlocked());
    EXPECT_TRUE(door->forcedHintShow());
    EXPECT_EQ(HintsAt(door), 1);
    // The unlock hint stays through the next frames until a drag ends.
    StepFrames(3);
    EXPECT_EQ(HintsAt(door), 1);
    Drag(true);
    Release();
    EXPECT_EQ(HintsAt(door), 1) << "the per-frame logic is paused while the unlock hint shows";
}

TEST_F(DoorHintsTest, TheJumperDoorAtTheFirstStoryStageKeepsItsHintWhileCreaturesAreDraggedAndReleased) {
    SavedData::SetInt("Completed_Tutorial", 5);
    DoorLoadMinigame* door = MakeDoor(Minigame::Jumper, true);
    EXPECT_TRUE(door->forcedHintShow());
    EXPECT_EQ(HintsAt(door), 1);
    // One round with an adult and one with a kid. The count stays at 1 throughout: the drag
    // neither adds a second hint to the forced one nor takes it away on release.
    for (int round = 0; round < 2; ++round) {
        Drag(round == 0);
        EXPECT_EQ(HintsAt(door), 1);
        Release();
        EXPECT_EQ(HintsAt(door), 1);
    }
}

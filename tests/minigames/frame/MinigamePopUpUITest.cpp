/*
 * Drives the minigame selection window through its panels' buttons, its pulse animation and the
 * window registry. The fixture builds a frame manager with one minigame locked, one unlocked and
 * one already played, then puts the window on a canvas. Opening is a toggle, so a second open
 * closes the window, and the tests step time past the tween before they look at the result.
 * Unlocks reach the window through static events, and starts are read back from the saved data.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/window/CanvasReferences.h"
#include "foundation/window/UIManager.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/frame/MinigamePopUpUI.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "screens/UIButtonScaler.h"
#include "story/StoryTimeManager.h"
#include "tests/support/CurrencyFixture.h"

using namespace engine;

namespace {

/// The selection window on a canvas, over a frame whose table opens the drawing with the first
/// story; the jumper is open from the start.
class MinigamePopUpUITest : public CurrencyFixture {
protected:
    MinigamePopUpUITest() {
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        SceneList::Clear();
        SceneList::Register("House", {});
        SceneList::Register("Drawing", {});
        SceneList::Register("JumperV3", {});
        StartManager();
        GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
        GameObject::Create("Game")->AddComponent<GameManager>();
        GameObject::Create("UIManager")->AddComponent<UIManager>();
        auto* object = GameObject::Create("Minigames");
        // The unlock table is assigned while the object is inactive, so it is already in place
        // when activation brings the manager to life.
        object->SetActive(false);
        frame = object->AddComponent<MinigameManager>();
        frame->minigameUnlockSO = {{Minigame::Drawing, {"1_KitchenBreakfast", nullptr}}};
        object->SetActive(true);
        // This gives the tests three cases to compare: the jumper is unlocked and unplayed, golf
        // is unlocked and played, and the drawing stays locked until its story ends.
        frame->SetMinigameState(Minigame::Jumper, MinigameState::Unlocked, true);
        frame->SetMinigameState(Minigame::Golf, MinigameState::Unlocked, true);
        frame->SetMinigameIsPlayed(Minigame::Golf, true);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        window = BuildMinigamePopUp(canvas->transform());
        StepFrames(1);
    }
    // The scene list is static, so names registered here would otherwise still be there for the
    // next test.
    ~MinigamePopUpUITest() override { SceneList::Clear(); }

    // Toggles the window and waits a tenth of a second beyond its tween. Called on an open window
    // it would close it.
    void Open() {
        window->Open();
        StepSeconds(window->tweenSpeed + 0.1);
    }
    Button* PanelButton(Minigame minigame) const {
        // Panels are looked up by the enum's numeric value, which holds because the panel order
        // matches the enum; the first test checks that order for all five.
        return window->minigamePanels[static_cast<int>(minigame)].button->GetComponent<Button>();
    }
    bool Pressable(Minigame minigame) const { return PanelButton(minigame)->interactable(); }
    bool Pulsing(Minigame minigame) const { return window->IsPulsing(static_cast<int>(minigame)); }

    MinigameManager* frame = nullptr;
    Canvas* canvas = nullptr;
    MinigamePopUpUI* window = nullptr;
};

}  // namespace

TEST_F(MinigamePopUpUITest, LockedPanelsCannotBePressedAndOnlyUnlockedUnplayedOnesPulse) {
    ASSERT_EQ(window->minigamePanels.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<int>(window->minigamePanels[i].minigame), i);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    Open();
    ASSERT_TRUE(window->isOpen());
    EXPECT_TRUE(Pressable(Minigame::Jumper));
    EXPECT_TRUE(Pulsing(Minigame::Jumper));
    EXPECT_TRUE(Pressable(Minigame::Golf));
    EXPECT_FALSE(Pulsing(Minigame::Golf)) << "played already";
    EXPECT_FALSE(Pressable(Minigame::Drawing));
    EXPECT_FALSE(Pulsing(Minigame::Drawing));
    PointerEventData click;
    // The click goes straight to the button's handler, so this shows that a locked button ignores
    // it: no scene change begins.
    PanelButton(Minigame::Drawing)->OnPointerClick(click);
    EXPECT_FALSE(SceneTransitionManager::Instance->IsTransitionActive());

    // The debug switch opens every panel, but only the saved state makes a pulse.
    window->Open();
    // That call closed the window again. The debug flag is set while it is shut, so the next
    // opening is the one that has to pick it up.
    StepSeconds(window->tweenSpeed);
    SavedData::SetInt(ItemPurchasePopUp::MINIGAMES_UNLOCKED, 1);
    Open();
    // A panel's active flag stands for its lock: false means the panel is open to the player.
    for (const MinigamePanelUI& panel : window->minigamePanels) EXPECT_FALSE(panel.active);
    EXPECT_FALSE(Pulsing(Minigame::Drawing));
    EXPECT_TRUE(Pulsing(Minigame::Jumper));

    // Holding a pulsing panel stops its pulse; letting go starts it again while it is unplayed.
    UIButtonScaler* scaler = window->minigamePanelButtons[static_cast<int>(Minigame::Jumper)].get();
    scaler->OnAnimateIn.Invoke(static_cast<int>(Minigame::Jumper));
    EXPECT_FALSE(Pulsing(Minigame::Jumper));
    scaler->OnAnimateOut.Invoke(static_cast<int>(Minigame::Jumper));
    EXPECT_TRUE(Pulsing(Minigame::Jumper));
}

TEST_F(MinigamePopUpUITest, AMinigameAStoryUnlocksWhileShownLosesItsLockAndItsFirstStartIsRecordedOnce) {
    Open();
    // The name matches the entry in the fixture's unlock table, so the event unlocks the drawing
    // while the window is on screen, without a reopening.
    StoryTimeManager::OnStoryTimeFinished.Invoke("1_KitchenBreakfast");
    EXPECT_TRUE(Pressable(Minigame::Drawing));
    EXPECT_TRUE(log.Has("state changed Drawing  state: Unlocked")) << log.Dump();

    PointerEventData click;
    PanelButton(Minigame::Drawing)->OnPointerClick(click);
    EXPECT_TRUE(SceneTransitionManager::Instance->IsTransitionActive());
    EXPECT_EQ(SavedData::GetInt("tracked Started Drawing Minigame", 0), 1);

    // A state change past the panels only logs.
    MinigameManager::OnMinigameStateChanged.Invoke(static_cast<Minigame>(7), MinigameState::Unlocked);
    // The value 7 lies beyond the five panels, indexed 0 to 4, yet is logged under the name
    // PetsRacing. The loop below expects PetsRacing and HatDecoration to stay locked all the same.
    EXPECT_TRUE(log.Has("state changed PetsRacing  state: Unlocked"));
    for (const MinigamePanelUI& panel : window->minigamePanels)
        EXPECT_EQ(panel.active, panel.minigame == Minigame::PetsRacing || panel.minigame == Minigame::HatDecoration);
}

TEST_F(MinigamePopUpUITest, TheWindowRegistryOpensAndClosesItThroughTheHousesOpener) {
    // The fixture's own window goes first, so the one checked below must come from the opener.
    DestroyImmediate(window->gameObject());
    auto* opener = GameObject::Create("MinigameWindow")->AddComponent<MinigameWindowOpener>();
    GameObject::Create("CanvasRefs", canvas->transform())->AddComponent<CanvasReferences>();
    StepFrames(1);
    UIManager::Instance->OpenMinigameWindow();
    StepSeconds(0.5);
    ASSERT_NE(opener->window(), nullptr);
    EXPECT_TRUE(opener->window()->isOpen());
    EXPECT_EQ(UIManager::Instance->GetActiveWindow(), opener->window());
    // The same call works as a toggle: with the window already open, it closes and deactivates it.
    UIManager::Instance->OpenMinigameWindow();
    StepSeconds(0.5);
    EXPECT_FALSE(opener->window()->isOpen());
    EXPECT_FALSE(opener->window()->gameObject()->activeSelf());
}

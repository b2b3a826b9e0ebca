/*
 * Prepares a save in which the first story is finished, builds the house with the managers it
 * needs, opens the minigame window and starts one game with a mouse click. Saved values are
 * written before the scene is built, so its objects find them when they start. The click travels
 * through SDL's queue and the runner's frames, and its result is read from the transition manager.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scene/GameManager.h"
#include "foundation/save/SaveDataContainer.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/window/UIManager.h"
#include "house/HouseScene.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/frame/MinigamePopUpUI.h"
#include "story/StoryTimeManager.h"
#include "tests/desktop/HouseWindowTest.h"

namespace {

class MinigameWindowTest : public desktoptest::HouseWindowTest {};

// The house's minigame window in a real window: the jumper, the colouring, golf and the hats open
// after the kitchen's story, the racing locked; a click on the colouring's panel starts it.
TEST_F(MinigameWindowTest, TheWindowShowsOpenAndLockedMinigamesAndAClickStartsTheColouring) {
    SaveDataContainer<int> stories(StoryTimeManager::STORY_PLAYED_SAVED_DATA_STRING, StoryTimeManager::kNotPlayed, '|',
                                   true, true);
    stories.SetValue(0, StoryTimeManager::kFinished);
    SavedData::SetInt("Completed_Tutorial", 6);
    // Scene registrations are static, so the list is emptied before and after the test; the
    // click's target, Drawing, is the one scene registered here.
    engine::SceneList::Clear();
    engine::SceneList::Register("Drawing", {});
    engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    engine::GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
    engine::GameObject::Create("Game")->AddComponent<GameManager>();
    engine->BeginBatch();
    BuildHouseScene();
    engine->EndBatch();
    Frames(2);
    ASSERT_NE(UIManager::Instance, nullptr) << log.Dump();
    UIManager::Instance->OpenMinigameWindow();
    Frames(40);
    auto windows = engine::FindObjectsOfType<MinigamePopUpUI>(true);
    ASSERT_EQ(windows.size(), 1u) << log.Dump();
    MinigamePopUpUI* window = windows.front();
    // The window must be open before its panels are read or clicked, so a failure here ends the
    // test.
    ASSERT_TRUE(window->isOpen());
    EXPECT_TRUE(window->IsPulsing(static_cast<int>(Minigame::Drawing))) << "open and never played";
    for (Minigame opened : {Minigame::Golf, Minigame::PetsRacing, Minigame::HatDecoration})
        EXPECT_FALSE(window->minigamePanels[static_cast<int>(opened)].active) << "it opens with the kitchen's story";
    Shot("minigame_window");

    // The colouring's panel, second from the left, by the mouse.
    auto corners = window->minigamePanels[static_cast<int>(Minigame::Drawing)].button->GetComponent<engine::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 are diagonal, so their average is the button's centre. World y grows upwards
    // and mouse y downwards, hence the subtraction: corners (400, 300) and (600, 500) give x = 500
    // and y = 720 - 400 = 320.
    const int x = static_cast<int>((corners[0].x + corners[2].x) / 2), y = 720 - static_cast<int>((corners[0].y + corners[2].y) / 2);
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    // Frames run between press and release so the button is seen held before it is let go.
    Frames(3);
    Mouse(SDL_MOUSEBUTTONUP, x, y);
    Frames(3);
    ASSERT_NE(SceneTransitionManager::Instance, nullptr);
    EXPECT_TRUE(SceneTransitionManager::Instance->IsTransitionActive()) << log.Dump();
    // The default is 0, so a key that was never written passes as well.
    EXPECT_EQ(SavedData::GetInt("tracked Started Drawing Minigame", 0), 0) << "opened before this window existed: no first-time event";
    engine::SceneList::Clear();
}

}  // namespace

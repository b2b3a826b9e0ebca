/*
 * Opens the testers' tab inside the golf and jumper minigames and checks that it starts levels,
 * wins the running one and hands out boosters. The constructor registers the scenes and the input,
 * then OpenTabIn starts the game, adds a MinigameManager that outlives scene changes, enters the
 * scene and opens the tab. A level button loads the scene again, so the tests wait for the
 * transition to end and then read the game manager's `Instance` anew.
 */
#include <gtest/gtest.h>

#include <string>

#include "debug/Console.h"
#include "debug/DebugConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/save/SavedData.h"
#include "minigames/debugtab/DebugTabRows.h"
#include "minigames/debugtab/FluffinsDebugTab.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/golf/GolfGameManager.h"
#include "minigames/golf/GolfScene.h"
#include "minigames/jumper/JumperGameManager.h"
#include "minigames/jumper/JumperScene.h"
#include "platform/codec/Crypto.h"
#include "tests/minigames/debugtab/ConsoleFinger.h"
#include "tests/support/SceneFlowFixture.h"

namespace {

using Plumora::Utils::Debug::Console::DebugConsole;

/// The program with the real golf and jumper scenes (plain stand-ins elsewhere), the console opened
/// by its tap pattern and key line inside a minigame, and the "Fluffins" tab shown.
class DebugTabMinigameTest : public SceneFlowTest {
protected:
    DebugTabMinigameTest() {
        DebugConsole::SetKeyForTests(platform::Crypto::Sha512Hex(debugtabtest::kUnlockLine));
        engine::Input::SetProvider(input);
        // Installing the tab is part of the scene's builder, so it is repeated whenever the scene
        // loads, also when a level button loads it again.
        engine::SceneList::Register("Golf", [] {
            BuildGolfScene();
            DebugTab::Install();
        });
        engine::SceneList::Register("JumperV3", [] {
            BuildJumperScene();
            DebugTab::Install();
        });
    }
    ~DebugTabMinigameTest() override { DebugConsole::SetKeyForTests({}); }

    void OpenTabIn(const std::string& scene) {
        ASSERT_NO_FATAL_FAILURE(StartGame());
        engine::GameObject* frameObject = engine::GameObject::Create("MinigameManager");
        frame = frameObject->AddComponent<MinigameManager>();
        // The chosen level is kept in this object's `debugSelectedLevel` and has to survive the
        // reload that a level button causes.
        engine::KeepAcrossScenes(frameObject);
        ASSERT_NO_FATAL_FAILURE(GoTo(scene));
        StepFrames(5);
        finger = {input.get(), [this](int frames) { StepFrames(frames); }};
        tab = finger.OpenFluffinsTab();
        ASSERT_TRUE(tab);
    }
    void Tap(engine::Transform* piece) { finger.Tap(piece); }
    void Page(const std::string& name) { finger.Page(tab, name); }
    /// Types `text` into a field of the page shown, in place of what it holds.
    void Fill(engine::InputField* field, const std::string& text) {
        // The tap comes first because typed text goes to the field in focus; emptying it then
        // keeps the old text from standing before the new.
        Tap(field->transform());
        field->SetText("");
        input->Type(text);
        StepFrames(2);
    }
    // The golf list is left out on purpose, since it is filled in golf and checked separately in
    // the jumper.
    bool NoHouseLists() const { return tab->storyItems.empty() && tab->petsItems.empty() && tab->itemsItems.empty(); }

    // Initialised with the members, so it already exists when the constructor's body hands it to
    // the engine.
    std::shared_ptr<engine::ScriptedInputProvider> input = std::make_shared<engine::ScriptedInputProvider>();
    debugtabtest::ConsoleFinger finger;
    MinigameManager* frame = nullptr;
    FluffinsDebugTab* tab = nullptr;
};

TEST_F(DebugTabMinigameTest, InGolfTheTabListsTheLevelsAndARowPlaysItsLevel) {
    ASSERT_NO_FATAL_FAILURE(OpenTabIn("Golf"));
    EXPECT_TRUE(NoHouseLists());
    Golf::GameManager* golf = Golf::GameManager::Instance.get();
    ASSERT_TRUE(golf);
    ASSERT_EQ(tab->golfLevelItems.size(), golf->gameLevels.size());
    // The test plays the row at index 1, so one level would not do. That index also tells a level
    // that was chosen from a start at the first one.
    ASSERT_GE(tab->golfLevelItems.size(), 2u);
    EXPECT_EQ(tab->golfLevelItems[1]->text->text(), golf->gameLevels[1]->name);

    ASSERT_NO_FATAL_FAILURE(Page("Golf"));
    ASSERT_NO_FATAL_FAILURE(Tap(tab->golfLevelItems[1]->transform()->Find("Play")));
    EXPECT_EQ(frame->debugSelectedLevel, 1);
    // Checked before the wait, whose condition would hold at once if no reload had begun.
    ASSERT_TRUE(Transition().IsTransitionActive()) << "the golf scene loads again";
    ASSERT_TRUE(StepUntil([] { return !Transition().IsTransitionActive() && Golf::GameManager::Instance; }, 600));
    // `golf` belongs to the scene that was replaced, so the manager is fetched again. Rows,
    // `debugSelectedLevel` and `loadedLevel` all count from 0.
    EXPECT_EQ(Golf::GameManager::Instance->loadedLevel, 1);

    // The running level is won at once, and the win is saved as any other.
    const int before = SavedData::GetInt(Golf::GameManager::completedLevelSaveData, 0);
    StepSeconds(2);
    ASSERT_NO_FATAL_FAILURE(Page("Misc"));
    ASSERT_NO_FATAL_FAILURE(Tap(tab->transform()->Find("Misc/Scroll View/Content/Cheat-CompleteMinigame")));
    StepSeconds(1);
    EXPECT_GT(SavedData::GetInt(Golf::GameManager::completedLevelSaveData, 0), before);
}

TEST_F(DebugTabMinigameTest, InTheJumperTheLevelFieldIsClampedAndBoostersAreGiven) {
    ASSERT_NO_FATAL_FAILURE(OpenTabIn("JumperV3"));
    EXPECT_TRUE(NoHouseLists());
    EXPECT_TRUE(tab->golfLevelItems.empty());
    ASSERT_NO_FATAL_FAILURE(Page("Jumper"));

    const int jetPacks = JumperV3::GameManager::Instance->GetBoosterAmount(JumperV3::Booster::JetPack);
    ASSERT_NO_FATAL_FAILURE(Tap(tab->jetPackButton->transform()));
    EXPECT_EQ(JumperV3::GameManager::Instance->GetBoosterAmount(JumperV3::Booster::JetPack), jetPacks + 10);

    struct Case {
        const char* typed;
        int savedLevelIndex;  // the level before the one started; -1: nothing starts
    };
    // The save holds the level before the one started, so "7" gives 6. "0" is raised to level 1
    // and gives 0, "20000" is cut to 9999 and gives 9998, and "abc" starts nothing and leaves the
    // save alone.
    for (const Case& c : {Case{"abc", -1}, Case{"0", 0}, Case{"20000", 9998}, Case{"7", 6}}) {
        SCOPED_TRACE(c.typed);
        const int before = SavedData::GetInt(JumperV3::GameManager::CompletedLevelsDataString, 0);
        ASSERT_NO_FATAL_FAILURE(Fill(tab->jumperInputField.get(), c.typed));
        ASSERT_NO_FATAL_FAILURE(Tap(tab->jumperStartButton->transform()));
        EXPECT_EQ(SavedData::GetInt(JumperV3::GameManager::CompletedLevelsDataString, 0),
                  c.savedLevelIndex < 0 ? before : c.savedLevelIndex);
        // After "abc" no transition runs and this passes at once; after the other inputs it waits
        // for the new scene, so the next case does not tap during a load.
        ASSERT_TRUE(StepUntil([] { return !Transition().IsTransitionActive() && JumperV3::GameManager::Instance; }, 600));
        StepFrames(5);
    }
}

}  // namespace

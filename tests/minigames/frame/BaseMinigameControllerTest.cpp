/*
 * Checks what the shared minigame base class does for its games: the order of steps at the end of
 * a game, the played mark on the first frame and the link to the frame's debug win. RecordingGame
 * stands in for a real game and logs the hooks the base calls, so a test compares one list to
 * check both order and number of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "minigames/frame/BaseMinigameController.h"
#include "minigames/frame/MinigameManager.h"
#include "tests/support/SavedDataFixture.h"

using namespace engine;

namespace {

/// A game manager that writes down which operation ran.
class RecordingGame : public BaseMinigameController {
public:
    // Registers as Golf, which is therefore the minigame whose played mark and state the tests
    // read.
    RecordingGame() : BaseMinigameController(Minigame::Golf) {}
    void OnWinGame() override { calls.push_back("win"); }
    void OnLoseGame() override { calls.push_back("lose"); }
    void EnableControls(bool enable) override { calls.push_back(enable ? "controls on" : "controls off"); }
    void ExitMiniGame() override {}
    void PartialRestart() override {}
    void Restart() override {}
    void ShowWatchAdPopUp() override {}
    void HideWatchAdPopUp() override {}
    void ShowAd() override {}
    void ShowGameLostPopUp() override {}
    void ShowGameWinPopUp() override {}
    std::vector<std::string> calls;
};

class BaseMinigameControllerTest : public SavedDataFixture {
protected:
    BaseMinigameControllerTest() {
        SavedData::Init();
        frame = GameObject::Create("Minigames")->AddComponent<MinigameManager>();
    }
    MinigameManager* frame = nullptr;
};

}  // namespace

TEST_F(BaseMinigameControllerTest, EndGameSwitchesTheControlsOffBeforeTheWinOrLoss) {
    auto* game = GameObject::Create("Golf")->AddComponent<RecordingGame>();
    game->EndGame(false);
    game->EndGame(true);
    // Controls must go off first, so that no input arrives while the result is handled. EndGame
    // does not remember an earlier end: the second call runs in full.
    EXPECT_EQ(game->calls, (std::vector<std::string>{"controls off", "lose", "controls off", "win"}));
}

TEST_F(BaseMinigameControllerTest, ItsFirstFrameMarksTheMinigamePlayedAndEachDebugWinEndsTheLevelOnce) {
    frame->SetMinigameState(Minigame::Golf, MinigameState::Unlocked, true);
    auto* game = GameObject::Create("Golf")->AddComponent<RecordingGame>();
    // Creating the component is not enough; the mark comes with its first frame. It also leaves
    // the unlock state as it was.
    EXPECT_FALSE(frame->IsMinigameBeenPlayed(Minigame::Golf));
    StepFrames(1);
    EXPECT_TRUE(frame->IsMinigameBeenPlayed(Minigame::Golf));
    EXPECT_EQ(frame->GetMinigameState(Minigame::Golf), MinigameState::Unlocked);

    frame->CompleteCurrentMinigame();
    EXPECT_EQ(game->calls, (std::vector<std::string>{"controls off", "win"}));

    // Gone with its scene: the request reaches nobody.
    DestroyImmediate(game->gameObject());
    frame->CompleteCurrentMinigame();
    // A destroyed game must have removed its handler, or the frame's next debug win would call
    // into a deleted object.
    EXPECT_EQ(frame->OnSetMinigameDebugComplete.Count(), 0);
}

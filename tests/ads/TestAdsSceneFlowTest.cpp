/*
 * Plays the program from its start through a replayed minigame and checks that the test-ads panel
 * appears, blocks the game and reports its result. The fixture switches the test network on before
 * the game starts. The scene change then brings up the interstitial, while the rewarded video is
 * requested directly through AdServices; both are ended by a button on the panel, followed by
 * frames that let the result arrive.
 */
#include <gtest/gtest.h>

#include "ads/AdsOverTimeTracker.h"
#include "ads/testads/TestAdsController.h"
#include "ads/testads/TestAdsPanel.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Button.h"
#include "tests/support/SceneFlowFixture.h"

using Plumora::AdLocation;
using Plumora::AdServices;
using Plumora::TestAdsController;
using Plumora::TestAdsPanel;

namespace {

/// The whole program with the test-ads network switched on, over the embedded configuration
/// (no minigame scene exists yet, so the plain stand-in scenes of the scene-flow fixture play
/// the minigames).
class TestAdsSceneFlowTest : public SceneFlowTest {
protected:
    TestAdsSceneFlowTest() { UseKitSettings({{"test_ads", true}}); }

    // Clicks a button under the panel's Card object. A failed ASSERT leaves just this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void Press(const char* button) {
        TestAdsController* controller = TestAdsController::instance.get();
        ASSERT_TRUE(controller && controller->IsShowing());
        engine::Transform* found = controller->testAdsReferences->transform()->Find(std::string("Card/") + button);
        ASSERT_NE(found, nullptr);
        found->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    }
};

TEST_F(TestAdsSceneFlowTest, ReplayingAMinigameShowsTheInterstitialPanelAndTheRewardedVideoPays) {
    // A short timeout keeps an unanswered ad-quality SDK from holding up the configuration.
    Plumora::SoomlaWrapper::SetInitTimeoutForTests(std::chrono::milliseconds(1));
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(StepUntil([] { return AdServices::state == AdServices::STATE_ENABLED; }, 600)) << log.Dump();
    ASSERT_NO_FATAL_FAILURE(GoTo("Golf"));
    // The configured first delay (minutes of play) has passed.
    AdServices::forced_ads_timeout = -1;
    ASSERT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));

    const int watched = Plumora::AdsOverTimeTracker::interstitialsWatched;
    // Going to the scene that is already open is the replay that brings up the interstitial.
    ASSERT_NO_FATAL_FAILURE(GoTo("Golf"));
    StepFrames(2);
    ASSERT_TRUE(TestAdsController::instance && TestAdsController::instance->IsShowing());
    EXPECT_EQ(TestAdsController::instance->testAdsReferences->textAdLocationName->text(), "between_scenes");
    EXPECT_EQ(TestAdsController::instance->testAdsReferences->textAdTypeName->text(), "interstitial");
    // While the panel is up, touches are off and the sound is muted; both must come back after the
    // button.
    EXPECT_FALSE(TouchControls::Instance->touchesEnabled());
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);

    ASSERT_NO_FATAL_FAILURE(Press(TestAdsPanel::COMPLETED_BUTTON_NAME));
    StepFrames(2);
    EXPECT_FALSE(TestAdsController::instance->IsShowing());
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(Plumora::AdsOverTimeTracker::interstitialsWatched, watched + 1);
    // The next interstitial waits for the configured gap.
    EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));

    // The golf respawn offer's rewarded video.
    ASSERT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_PURCHASE_LIVE));
    // Counts the answers as well as keeping the last one, so a callback that runs twice is
    // noticed.
    int answers = 0;
    bool paid = false;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) {
        ++answers;
        paid = success;
    }));
    StepFrames(2);
    EXPECT_EQ(TestAdsController::instance->testAdsReferences->textAdTypeName->text(), "video");
    ASSERT_NO_FATAL_FAILURE(Press(TestAdsPanel::COMPLETED_BUTTON_NAME));
    StepFrames(2);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(paid);
}

}  // namespace

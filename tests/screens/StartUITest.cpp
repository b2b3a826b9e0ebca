/*
 * Runs the program's registered scenes up to the start screen and checks its wiring, intro timing,
 * play button pulse, background fit and privacy button. StartGame loads the first scene and steps
 * until the start scene is active and the transition has finished, then hands back the live
 * StartUI. Tests then step time by amounts chosen around the tween lengths, so changing an intro
 * duration means changing the numbers here. The privacy test swaps in a recording browser and
 * answers the parental gate through AnswerGate.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/KitTest.h"
#include "app/SceneListSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "kit/browser/PlumInAppBrowser.h"
#include "kit/browser/PrivacyPolicyController.h"
#include "platform/SystemInfo.h"
#include "screens/StartUI.h"
#include "screens/UIButtonScaler.h"
#include "screens/windows/ParentalGate.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

/// The program's own scenes, started until the start screen is up and uncovered.
class StartScreenTest : public testsupport::KitTest {
protected:
    StartScreenTest() {
        // The scene list is static and outlives a test, so it is emptied before registering and
        // again in the destructor. Otherwise scenes registered by one test would still be there in
        // the next.
        SceneList::Clear();
        RegisterProgramScenes();
    }
    ~StartScreenTest() override { SceneList::Clear(); }

    static std::string ActiveScene() { return SceneManager::GetActiveScene()->name(); }

    StartUI* StartGame() {
        engine->LoadFirstScene(0);
        // Both conditions are needed: the scene can be active while the transition still has its
        // animation to finish. The wait gives up at its limit, and the log is then printed with
        // the failure.
        bool up = StepUntil([] {
            return ActiveScene() == "_StartScene" &&
                   SceneTransitionManager::Instance->State() == TransitionState::AnimateInDone;
        }, 900);
        EXPECT_TRUE(up) << log.Dump();
        StartUI* screen = FindObjectOfType<StartUI>();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Callers therefore check the pointer themselves before using it.
        EXPECT_NE(screen, nullptr) << log.Dump();
        return screen;
    }

    static float ScaleOf(const Ref<GameObject>& object) { return object->transform()->localScale().x; }
};

}  // namespace

TEST_F(StartScreenTest, TheProgramsStartScreenIsBuiltWiredAndPlayLeadsToTheHouse) {
    StartUI* screen = StartGame();
    ASSERT_NE(screen, nullptr) << log.Dump();
    EXPECT_EQ(log.CountContaining("Scene layout"), 0) << log.Dump();
    for (const auto& piece : {screen->logo, screen->settingsButton, screen->privacyButton, screen->playButton}) {
        ASSERT_TRUE(piece);
        EXPECT_TRUE(piece->activeInHierarchy());
    }
    ASSERT_TRUE(screen->backGround);
    EXPECT_EQ(screen->backGround->gameObject()->GetComponent<Image>()->spriteName(), "start_screen/background");
    ASSERT_EQ(screen->playButton->GetComponent<Button>()->onClick.persistentListeners().size(), 1u);

    // Play goes through the button's wiring by name and leads to the house.
    StepSeconds(2);
    PointerEventData click;
    screen->playButton->GetComponent<Button>()->OnPointerClick(click);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "House"; }, 600)) << log.Dump();
}

TEST_F(StartScreenTest, TheLongIntroPlaysOnTheFirstRunAndTheFastOneAfter) {
    StartUI* screen = StartGame();
    ASSERT_NE(screen, nullptr);
    struct Case {
        bool longIntro;
        float logoAtStart;                          // the logo's scale as the intro starts
        float privacyDone, settingsDone, playDone;  // seconds from the start of the intro
    };
    for (const Case& c : {Case{true, 0.0f, 0.7f, 0.9f, 1.2f}, Case{false, 1.0f, 0.1f, 0.2f, 0.4f}}) {
        SCOPED_TRACE(c.longIntro ? "long" : "fast");
        // Starting the game has already set off an intro. Its tweens are cancelled so that they
        // cannot go on writing scales into the run measured here.
        Tweens().CancelAll();
        // Scales start from zero, so the fast intro's expected logo scale of 1 must come from
        // PlayIntro itself and not from an earlier run.
        for (const auto& piece : {screen->logo, screen->settingsButton, screen->privacyButton, screen->playButton})
            piece->transform()->SetLocalScale({0, 0, 1});
        screen->PlayIntro(c.longIntro);
        EXPECT_FLOAT_EQ(ScaleOf(screen->logo), c.logoAtStart);
        // Stops 0.04 s before the privacy button is due and then steps 0.05 s over it. The long
        // intro is thus read at 0.66, 0.71, 0.91 and 1.21 s, the fast one at 0.06, 0.11, 0.21 and
        // 0.41 s.
        StepSeconds(c.privacyDone - 0.04);
        EXPECT_LT(ScaleOf(screen->privacyButton), 1.0f);
        StepSeconds(0.05);
        EXPECT_FLOAT_EQ(ScaleOf(screen->logo), 1.0f);
        EXPECT_FLOAT_EQ(ScaleOf(screen->privacyButton), 1.0f);
        // The pulse must not start early, as it would scale the play button while the intro is
        // still growing it.
        EXPECT_FALSE(screen->playButtonDescr.IsRunning());
        StepSeconds(c.settingsDone - c.privacyDone);
        EXPECT_FLOAT_EQ(ScaleOf(screen->settingsButton), 1.0f);
        EXPECT_LT(ScaleOf(screen->playButton), 1.0f);
        StepSeconds(c.playDone - c.settingsDone);
        EXPECT_TRUE(screen->playButtonDescr.IsRunning());  // the pulse follows the play button
    }
}

TEST_F(StartScreenTest, PressingPlayStopsThePulseAndTheReleaseRestartsItWhenItsAnimationEnds) {
    StartUI* screen = StartGame();
    ASSERT_NE(screen, nullptr);
    // Longer than the 1.2 s of the long intro, so the pulse is running before the press.
    StepSeconds(1.5);
    ASSERT_TRUE(screen->playButtonDescr.IsRunning());
    UIButtonScaler* scaler = screen->playButtonScaler.get();
    PointerEventData press;
    scaler->OnPointerDown(press);
    EXPECT_FALSE(screen->playButtonDescr.IsRunning());
    // Long enough for the press animation to settle at ScaleMin, which is then compared with a
    // small tolerance.
    StepSeconds(0.3);
    EXPECT_NEAR(ScaleOf(screen->playButton), scaler->ScaleMin, 1e-3);
    scaler->OnPointerUp(press);
    // Read twice after the release: at 0.05 s the release animation still runs and the pulse must
    // wait, at 0.25 s it has ended and the pulse is back.
    StepSeconds(0.05);
    EXPECT_FALSE(screen->playButtonDescr.IsRunning());
    StepSeconds(0.2);
    EXPECT_TRUE(screen->playButtonDescr.IsRunning());
}

TEST_F(StartScreenTest, TheBackgroundCoversTheScreenKeepingItsProportions) {
    StartUI* screen = StartGame();
    ASSERT_NE(screen, nullptr);
    GameObject* canvasObject = GameObject::Create("canvas");
    RectTransform* canvas = RectTransform::Ensure(canvasObject);
    // Puts a canvas of the test's own in place of the scene's, so its size can be set freely.
    screen->canvas = canvas;
    screen->backGround->gameObject()->GetComponent<Image>()->SetSprite(Sprite::Create("bg", nullptr, {0, 0, 200, 100}));
    struct Case {
        Vec2 screenSize, expected;
    };
    // The larger of the two ratios decides the scale of the 200 x 100 sprite. For 150 x 100 that
    // is max(0.75, 1) = 1, giving 200 x 100; for 250 x 100 it is max(1.25, 1) = 1.25, giving 250 x
    // 125.
    for (const Case& c : {Case{{150, 100}, {200, 100}}, Case{{250, 100}, {250, 125}}}) {
        canvas->SetSizeDelta(c.screenSize);  // a resized screen is fitted again on the next frame
        StepFrames(1);
        EXPECT_EQ(screen->backGround->sizeDelta(), c.expected);
    }
}

namespace {
/// A browser that records the pages it is asked to show.
class RecordingBrowser : public Plumora::IABrowser::IPlumInAppBrowser {
public:
    // Addresses and local files share one list, so the test can check the order of pages across
    // both kinds.
    std::vector<std::string> opened;
    void OpenURL(const std::string& url, Plumora::IABrowser::DisplayOptions) override { opened.push_back(url); }
    void OpenLocalFile(const std::string& path, Plumora::IABrowser::DisplayOptions) override { opened.push_back(path); }
    void LoadHTML(const std::string&, Plumora::IABrowser::DisplayOptions) override {}
    void CloseBrowser() override {}
    void ExecuteJS(const std::string&) override {}
    void ClearCache() override {}
    void SetDisplayOptions(Plumora::IABrowser::DisplayOptions) override {}
    bool IsInAppBrowserOpened() override { return false; }
};
}  // namespace

namespace {
/// Taps the gate's right answer, or a wrong one.
void AnswerGate(bool right) {
    ParentalGate* gate = ParentalGate::Instance.get();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->IsShown());
    PointerEventData click;
    for (const Ref<Button>& answer : gate->answersObj) {
        // The right answer is found by comparing each button's label with the gate's result
        // written as a decimal number.
        const bool isRight = answer->GetComponentInChildren<Text>(true)->text() == std::to_string(gate->result);
        if (isRight == right) {
            answer->OnPointerClick(click);
            // Stops at the first match, so one call taps one answer. For a wrong answer that is
            // the first button whose label differs from the result.
            return;
        }
    }
    FAIL() << "no such answer";
}
}  // namespace

TEST_F(StartScreenTest, ThePrivacyButtonShowsThePolicyInTheInAppBrowserOnlineAndOffline) {
    auto browser = std::make_shared<RecordingBrowser>();
    // Installed before the game starts, so that no page can reach a real browser.
    Plumora::IABrowser::PlumInAppBrowser::SetBrowser(browser);
    StartUI* screen = StartGame();
    ASSERT_NE(screen, nullptr);
    StepSeconds(2);
    Button* privacy = screen->privacyButton->GetComponent<Button>();
    ASSERT_NE(privacy, nullptr);

    platform::SystemInfo::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    PointerEventData click;
    // A grown-up's button: a wrong answer opens nothing, the right one the policy.
    privacy->OnPointerClick(click);
    // A wrong answer also closes the gate, which is why the privacy button has to be pressed again
    // before the next answer.
    AnswerGate(false);
    EXPECT_FALSE(ParentalGate::Instance->IsShown());
    EXPECT_TRUE(browser->opened.empty());
    privacy->OnPointerClick(click);
    AnswerGate(true);
    ASSERT_EQ(browser->opened.size(), 1u) << log.Dump();
    EXPECT_EQ(browser->opened[0], Plumora::PrivacyPolicyController::GetPrivacyPolicyURL());
    privacy->OnPointerClick(click);
    // The gate is passed correctly this time too, so the unchanged count comes from the policy
    // still being shown and not from the gate.
    AnswerGate(true);
    EXPECT_EQ(browser->opened.size(), 1u) << "not twice while it is shown";

    // Closed, and pressed again without a network: the app's own page says so.
    Plumora::IABrowser::PlumInAppBrowser::instance().OnBrowserClosed();
    platform::SystemInfo::SetReachability(platform::NetworkReachability::NotReachable);
    privacy->OnPointerClick(click);
    AnswerGate(true);
    ASSERT_EQ(browser->opened.size(), 2u);
    EXPECT_EQ(browser->opened[1], Plumora::PrivacyPolicyController::OFFLINE_PAGE);
    // The reachability set above is not tied to this test's objects, so it is put back for the
    // tests that follow.
    platform::SystemInfo::Reset();
}

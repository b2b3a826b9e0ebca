/*
 * Runs the program in a real window on the shared X server and clicks through its test ads. The
 * fixture makes sure the server runs, opens the window and asks for test ads before the first
 * scene is loaded. The test enters the same minigame twice to bring up the panel between scenes,
 * then requests a rewarded video and checks that its callback reports payment once. Progress is
 * made by running frames until a condition holds, with a limit on the frames, so a stuck step
 * fails instead of hanging.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/AdLocation.h"
#include "ads/AdServices.h"
#include "ads/SoomlaWrapper.h"
#include "ads/testads/TestAdsController.h"
#include "ads/testads/TestAdsPanel.h"
#include "desktop/DesktopRunner.h"
#include "platform/codec/Png.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "tests/desktop/XvfbEnvironment.h"
#include "tests/support/ScenarioTest.h"

namespace {

using desktop::DesktopRunner;
using engine::PixelImage;
using Plumora::AdLocation;
using Plumora::AdServices;
using Plumora::TestAdsController;
using Plumora::TestAdsPanel;

// The program with --test-ads in a window on a private X server: the test ads' panel as a person sees it.
class TestAdsWindow : public testsupport::ScenarioTest {
protected:
    void SetUp() override {
        // The display must be up before the runner opens, because the window is created on it. A
        // failed assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(xvfb.running()) << xvfb.error();
        desktop::DesktopSettings settings;
        settings.width = 1024;
        settings.height = 768;
        settings.vsync = false;
        runner = DesktopRunner::Open(settings);
        ASSERT_TRUE(runner) << "no window";
        runner->Attach(false);
        AdServices::test_ads_requested = true;
        Plumora::SoomlaWrapper::SetInitTimeoutForTests(std::chrono::milliseconds(1));
    }

    // The limit counts frames, not seconds. The condition is tested before each frame, so one that
    // already holds costs no frame, and once more after the last frame, so a change made by that
    // frame still counts. It gives up early when Frame returns false.
    bool Until(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!runner->Frame(kFrame, false)) return false;
        }
        return done();
    }
    // A failed ASSERT only leaves this helper, not the test that called it. Callers therefore wrap
    // it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void GoTo(const std::string& scene) {
        ASSERT_TRUE(GameManager::Instance->ChangeScene(scene)) << log.Dump();
        ASSERT_TRUE(Until([] { return !SceneTransitionManager::Instance->IsTransitionActive(); })) << log.Dump();
    }
    // The picture now, also kept as <temp>/fluffins-screens/<name>.png for a person to look at.
    PixelImage Shot(const std::string& name) {
        runner->Draw();
        PixelImage image = runner->Capture();
        auto folder = std::filesystem::temp_directory_path() / "fluffins-screens";
        std::error_code ec;
        // The error code overload does not throw, so a folder that cannot be made does not end the
        // test here.
        std::filesystem::create_directories(folder, ec);
        platform::Png::WriteFile((folder / (name + ".png")).string(), image.ToPngImage());
        return image;
    }
    // Gives null while no panel is showing or when the card has no such child, so the result also
    // serves as the condition to wait on for the panel to appear.
    static engine::Button* PanelButton(const char* name) {
        TestAdsController* controller = TestAdsController::instance.get();
        if (!controller || !controller->IsShowing()) return nullptr;
        engine::Transform* found = controller->testAdsReferences->transform()->Find(std::string("Card/") + name);
        return found ? found->gameObject()->GetComponent<engine::Button>() : nullptr;
    }
    // The colour at the centre of a panel button, in the picture.
    static engine::Color ButtonColour(const PixelImage& image, const char* name) {
        // The panel must be showing, as the button is used without a null check. Corners 0 and 2
        // are opposite ones: a button from x = 400 to 500 is sampled at 400 + 100 * 0.2 = 420,
        // halfway up.
        auto corners = PanelButton(name)->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const float y = (corners[0].y + corners[2].y) / 2;
        // Left of the white symbol, inside the disc.
        const float left = corners[0].x + (corners[2].x - corners[0].x) * 0.2f;
        return image.At(static_cast<int>(left), static_cast<int>(y)).ToColor();
    }

    // Taken when the fixture is constructed, which comes before SetUp, so the server has already
    // been asked for when the window opens.
    desktoptest::XvfbServer& xvfb = desktoptest::SharedXvfb();
    std::unique_ptr<DesktopRunner> runner;
};

TEST_F(TestAdsWindow, ReplayingAMinigameShowsTheInterstitialPanelAndTheRewardedVideoPays) {
    engine::Engine::Current().LoadFirstScene(0);
    ASSERT_TRUE(Until([] { return AdServices::state == AdServices::STATE_ENABLED; }, 1800)) << log.Dump();
    ASSERT_TRUE(Until([] { return GameManager::Instance && !SceneTransitionManager::Instance->IsTransitionActive(); }, 1800));
    ASSERT_NO_FATAL_FAILURE(GoTo("Golf"));
    AdServices::forced_ads_timeout = -1;  // the configured first delay has passed
    ASSERT_NO_FATAL_FAILURE(GoTo("Golf"));
    ASSERT_TRUE(Until([] { return PanelButton(TestAdsPanel::COMPLETED_BUTTON_NAME) != nullptr; }, 60));
    EXPECT_EQ(TestAdsController::instance->testAdsReferences->textAdLocationName->text(), "between_scenes");
    PixelImage interstitial = Shot("test_ads_interstitial");
    engine::Color tick = ButtonColour(interstitial, TestAdsPanel::COMPLETED_BUTTON_NAME);
    engine::Color cross = ButtonColour(interstitial, TestAdsPanel::NOT_COMPLETED_BUTTON_NAME);
    EXPECT_GT(tick.g, tick.r + 0.15f) << "leaf-green tick button";
    EXPECT_GT(cross.r, cross.g + 0.3f) << "raspberry cross button";

    PanelButton(TestAdsPanel::COMPLETED_BUTTON_NAME)->onClick.Invoke();
    // Both conditions are needed: the panel has closed and the ad service is ready again for the
    // next request.
    ASSERT_TRUE(Until([] { return !TestAdsController::instance->IsShowing() && AdServices::state == AdServices::STATE_ENABLED; }, 60));

    bool paid = false;
    // Counted apart from the result, so that a callback run twice would be noticed. The callback
    // holds references to these two locals.
    int answers = 0;
    ASSERT_TRUE(Until([] { return AdServices::CanShowAd(AdLocation::KEYWORD_PURCHASE_LIVE); }, 60));
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) {
        paid = success;
        ++answers;
    }));
    ASSERT_TRUE(Until([] { return PanelButton(TestAdsPanel::COMPLETED_BUTTON_NAME) != nullptr; }, 60));
    EXPECT_EQ(TestAdsController::instance->testAdsReferences->textAdTypeName->text(), "video");
    Shot("test_ads_rewarded");
    PanelButton(TestAdsPanel::COMPLETED_BUTTON_NAME)->onClick.Invoke();
    ASSERT_TRUE(Until([&] { return answers > 0; }, 60));
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(paid);
    Shot("test_ads_after");
}

}  // namespace

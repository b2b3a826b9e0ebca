/*
 * Checks how the privacy policy page is chosen, opened, replaced on failure and closed, and how
 * the desktop browser and the popup take part. FakeBrowser records requests and does nothing else,
 * so a test plays the browser's side by calling the On... methods of PlumInAppBrowser, which
 * PrivacyPolicyController reacts to. The controller holds static state from Show until the browser
 * reports that it closed, so the order of shows and reports matters. One test puts the real
 * desktop browser in place of the fake, with a recording launcher instead of a real opener.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "kit/config/AppConfig.h"
#include "kit/browser/PlumInAppBrowser.h"
#include "kit/browser/PlumInAppBrowserDesktop.h"
#include "kit/browser/PrivacyPolicyCallbacks.h"
#include "kit/browser/PrivacyPolicyController.h"
#include "kit/browser/PrivacyPolicyPopupController.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "platform/SystemInfo.h"
#include "tests/support/EngineTest.h"

using namespace Plumora;
using namespace Plumora::IABrowser;

namespace {

/// A browser that records what it is asked and reports only when told.
class FakeBrowser : public IPlumInAppBrowser {
public:
    // Calls without an argument or options leave those members at their defaults, so a test
    // compares just the ones that apply.
    struct Call {
        std::string what;
        std::string argument;
        DisplayOptions options;
    };
    std::vector<Call> calls;

    void OpenURL(const std::string& url, DisplayOptions options) override { calls.push_back({"OpenURL", url, options}); }
    void OpenLocalFile(const std::string& path, DisplayOptions options) override {
        calls.push_back({"OpenLocalFile", path, options});
    }
    void LoadHTML(const std::string& html, DisplayOptions options) override { calls.push_back({"LoadHTML", html, options}); }
    void CloseBrowser() override { calls.push_back({"CloseBrowser"}); }
    void ExecuteJS(const std::string& js) override { calls.push_back({"ExecuteJS", js}); }
    void ClearCache() override { calls.push_back({"ClearCache"}); }
    void SetDisplayOptions(DisplayOptions options) override { calls.push_back({"SetDisplayOptions", "", options}); }
    // This answer is fixed and not recorded, so asking it does not change the number of calls a
    // test sees.
    bool IsInAppBrowserOpened() override { return false; }

    int Count(const std::string& what) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == what; }));
    }
};

class PrivacyPolicyTest : public testsupport::EngineTest {
protected:
    PrivacyPolicyTest() {
        // Reachability and other device values are static, so they are reset on both sides of a
        // test.
        platform::SystemInfo::Reset();
        // The fake replaces the platform's browser before any Show, so no real page is opened.
        PlumInAppBrowser::SetBrowser(fake);
    }
    ~PrivacyPolicyTest() override {
        platform::SystemInfo::Reset();
    }
    static void SetOnline(bool online) {
        platform::SystemInfo::SetReachability(online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                                     : platform::NetworkReachability::NotReachable);
    }
    static PlumInAppBrowser& Browser() { return PlumInAppBrowser::instance(); }

    std::shared_ptr<FakeBrowser> fake = std::make_shared<FakeBrowser>();
};

}  // namespace

TEST_F(PrivacyPolicyTest, OfflineOpensTheLocalPageWithNavigationWhichTheLoadedHandlerIgnores) {
    SetOnline(false);
    PrivacyPolicyController::Show();
    ASSERT_EQ(fake->calls.size(), 1u);
    EXPECT_EQ(fake->calls[0].what, "OpenLocalFile");
    EXPECT_EQ(fake->calls[0].argument, "PrivacyPolicy/PrivacyPolicyNoWifi.html");
    EXPECT_EQ(fake->calls[0].options, (DisplayOptions{true, false}));
    // The finished page is the local one, so the handler leaves navigation enabled and sends no
    // new options.
    Browser().OnBrowserFinishedLoading("file:///android_asset/PrivacyPolicy/PrivacyPolicyNoWifi.html");
    EXPECT_EQ(fake->Count("SetDisplayOptions"), 0);
}

TEST_F(PrivacyPolicyTest, OnlineNameErrorSwitchesToTheOfflinePageButAnHttpErrorPageStays) {
    SetOnline(true);
    PrivacyPolicyController::Show();
    ASSERT_EQ(fake->calls.size(), 1u);
    EXPECT_EQ(fake->calls[0].what, "OpenURL");
    EXPECT_EQ(fake->calls[0].argument, PrivacyPolicyController::DEFAULT_PRIVACY_POLICY_URLS[0]);
    EXPECT_EQ(fake->calls[0].options, DisplayOptions::GetDefaultOptions());

    // An HTTP error means the server answered and has a page of its own to show, so neither report
    // adds a call.
    Browser().OnBrowserHttpResponse(fake->calls[0].argument, "404");
    Browser().OnBrowserFinishedLoadingWithError(fake->calls[0].argument, "net::ERR_HTTP_RESPONSE_CODE_FAILURE");
    EXPECT_EQ(fake->calls.size(), 1u);

    // The name could not be resolved, so there is no page to keep: the browser is closed first and
    // then the local page is opened, making three calls in all.
    Browser().OnBrowserFinishedLoadingWithError(fake->calls[0].argument, "net::ERR_NAME_NOT_RESOLVED");
    ASSERT_EQ(fake->calls.size(), 3u);
    EXPECT_EQ(fake->calls[1].what, "CloseBrowser");
    EXPECT_EQ(fake->calls[2].what, "OpenLocalFile");
    EXPECT_EQ(fake->calls[2].options, (DisplayOptions{true, false}));
}

TEST_F(PrivacyPolicyTest, TheLoadedPolicyLocksNavigationAndOnlyClosingAllowsAnotherShow) {
    AppConfigSettings settings;
    // A configured link takes the place of the built-in addresses.
    settings.privacy_policy_link = "https://config.example/privacy";
    AppConfig::settings = settings;
    PrivacyPolicyController::Show();
    PrivacyPolicyController::Show();  // a second tap before the browser closes
    EXPECT_EQ(fake->Count("OpenURL"), 1);
    EXPECT_EQ(fake->calls[0].argument, "https://config.example/privacy");

    Browser().OnBrowserFinishedLoading("https://config.example/privacy");
    ASSERT_EQ(fake->Count("SetDisplayOptions"), 1);
    // Navigation starts out as the default options set it and is locked once the policy itself has
    // loaded, which keeps the user on that page.
    EXPECT_EQ(fake->calls.back().options, (DisplayOptions{false, false}));
    Browser().OnBrowserFinishedLoading("https://config.example/privacy");  // unsubscribed now
    EXPECT_EQ(fake->Count("SetDisplayOptions"), 1);

    Browser().OnBrowserClosed();
    // The close report clears the state; until then a further Show is ignored.
    EXPECT_FALSE(PrivacyPolicyController::state);
    PrivacyPolicyController::Show();
    EXPECT_EQ(fake->Count("OpenURL"), 2);
    // Repeated shows never subscribe twice: one load locks navigation once.
    Browser().OnBrowserFinishedLoading("https://config.example/privacy");
    EXPECT_EQ(fake->Count("SetDisplayOptions"), 2);
}

TEST_F(PrivacyPolicyTest, AnEmptyLinkFallsBackToTheAccountsPage) {
    AppConfig::settings = AppConfigSettings{};
    // Accounts 0 to 3 have their own address, while 9 has none and falls back to entry 0.
    for (int account : {0, 1, 2, 3, 9}) {
        AppConfig::account = account;
        EXPECT_EQ(PrivacyPolicyController::GetPrivacyPolicyURL(),
                  PrivacyPolicyController::DEFAULT_PRIVACY_POLICY_URLS[account == 9 ? 0 : account]);
    }
}

TEST_F(PrivacyPolicyTest, TheDesktopBrowserHandsPagesToTheOpenerWithoutAShell) {
    // The opener runs inside the call; its report comes with the next frame.
    platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
    std::vector<std::vector<std::string>> launched;
    int exitCode = 0;
    // The desktop browser reports to this object, whose events the controller and the handlers
    // below listen to.
    auto listener = &Browser();
    PlumInAppBrowser::SetBrowser(std::make_shared<PlumInAppBrowserDesktop>(
        listener, [&](const std::vector<std::string>& argv) -> platform::Result<int> {
            launched.push_back(argv);
            // The exit code is captured by reference and read at launch time, so changing it later
            // makes a following launch fail.
            return exitCode;
        }));
    std::vector<std::string> events;
    Browser().BrowserFinishedLoadingEvent.Add([&](std::string url) { events.push_back("loaded " + url); });
    Browser().BrowserFinishedLoadingWithErrorEvent.Add([&](std::string, std::string error) { events.push_back("error"); });
    Browser().BrowserClosedEvent.Add([&] { events.push_back("closed"); });

    SetOnline(false);
    PrivacyPolicyController::Show();
    PrivacyPolicyController::Show();
    // No one closes a window here: the desktop browser itself reports the page as loaded and then
    // closed, and that clears the state. The second Show came before this and launched nothing.
    ASSERT_TRUE(StepUntil([&] { return !PrivacyPolicyController::state; }, 600));
    ASSERT_EQ(launched.size(), 1u);
    ASSERT_EQ(launched[0].size(), 2u);
    EXPECT_EQ(launched[0][0], "xdg-open");
    // The expected path is made absolute and normalized, because the opener is given a complete
    // file address.
    std::string page = std::filesystem::absolute(engine::Resources::contentRoot()).lexically_normal().string() +
                       "/PrivacyPolicy/PrivacyPolicyNoWifi.html";
    EXPECT_EQ(launched[0][1], "file://" + page);
    EXPECT_TRUE(std::filesystem::exists(page));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded " + launched[0][1], "closed"}));

    // Only web addresses from outside, and our own pages, reach the opener, as one argument: a
    // configured address may not open a file of the device.
    events.clear();
    Browser().OpenURL("javascript:alert(1)");
    // A leading dash could be read by the opener as an option, so this text must not reach it.
    Browser().OpenURL("-x https://a.example");
    Browser().OpenLocalFile("../../etc/passwd");
    Browser().OpenURL("file:///etc/passwd");
    // A nonzero exit code turns the last request, which does launch, into an error.
    exitCode = 4;
    Browser().OpenURL("https://a.example/p?q=1;rm%20-rf");
    StepFrames(5);
    // One launch is from the offline page and one from the web address; the four requests before
    // it launched nothing.
    ASSERT_EQ(launched.size(), 2u);
    // The semicolon and the encoded space stay inside one argument, since no shell splits the
    // text.
    EXPECT_EQ(launched[1], (std::vector<std::string>{"xdg-open", "https://a.example/p?q=1;rm%20-rf"}));
    // Five requests give five pairs. A refused or failed request still reports closed after its
    // error, so a waiting controller is released.
    EXPECT_EQ(events, (std::vector<std::string>{"error", "closed", "error", "closed", "error", "closed", "error", "closed",
                                                "error", "closed"}));
}

TEST_F(PrivacyPolicyTest, PopupPartsCompleteOnceAndTryAgainOpensThePolicy) {
    SetOnline(true);
    engine::GameObject* popup = engine::GameObject::Create("PrivacyPolicyPopup");
    // Builds a popup child with a 0.2 second "press" clip that waits to be played, so the tap
    // decides when it starts.
    auto part = [&](const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name, popup->transform());
        auto* animation = object->AddComponent<engine::Animation>();
        animation->SetPlayAutomatically(false);
        animation->AddClip(engine::AnimationClip{"press", 0.2, false, {}});
        return object;
    };
    part(PrivacyPolicyPopupController::BACKGROUND_NAME);
    part(PrivacyPolicyPopupController::MAIN_NAME);
    engine::GameObject* tryAgain = part(PrivacyPolicyPopupController::BTN_TRY_AGAIN_NAME);
    part(PrivacyPolicyPopupController::BTN_CLOSE_NAME);
    // The controller is added after its four parts exist, so it can find them by name when it
    // starts.
    popup->AddComponent<PrivacyPolicyPopupController>();
    StepFrames(2);

    engine::PointerEventData tap;
    // The click handler is called directly, so no pointer position or layout is needed.
    tryAgain->GetComponent<PrivacyPolicyCallbacks>()->OnPointerClick(tap);
    // Half a second outlasts the 0.2 second clip, leaving time for its end to open the policy and
    // remove the popup.
    StepSeconds(0.5);
    // The end event and the stop both end the same play: one Show, one close.
    EXPECT_EQ(fake->Count("OpenURL"), 1);
    EXPECT_EQ(engine::GameObject::Find("PrivacyPolicyPopup"), nullptr);
}

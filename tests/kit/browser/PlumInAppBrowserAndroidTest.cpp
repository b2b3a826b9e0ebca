/*
 * Checks the Android in-app browser through a recording Java bridge, in both directions. Calls on
 * PlumInAppBrowser must reach the plugin class with the right arguments and a Java options object,
 * and calls on the listener proxy must come back as browser events. The bridge has to be current
 * before the browser is first asked for, because the delegate is registered at that point.
 */
#include <gtest/gtest.h>

#include "kit/browser/PlumInAppBrowser.h"
#include "kit/browser/PlumInAppBrowserAndroid.h"
#include "platform/sdk/recording/RecordingJavaBridge.h"
#include "tests/support/EngineTest.h"

using namespace Plumora::IABrowser;

namespace {

class PlumInAppBrowserAndroidTest : public testsupport::EngineTest {
protected:
    PlumInAppBrowserAndroidTest() {
        // The bridge member has a default initializer, so it already exists when this body makes
        // it current.
        platform::JavaBridge::SetCurrent(java);
    }
    ~PlumInAppBrowserAndroidTest() override {
        // The current bridge is shared by the process, so it is cleared to keep later tests from
        // using this one.
        platform::JavaBridge::SetCurrent(nullptr);
    }
    std::shared_ptr<platform::RecordingJavaBridge> java = std::make_shared<platform::RecordingJavaBridge>();
};

}  // namespace

TEST_F(PlumInAppBrowserAndroidTest, PagesGoToThePluginWithAJavaCopyOfTheOptions) {
    PlumInAppBrowser& browser = PlumInAppBrowser::instance();
    // The cast proves that the Android implementation was chosen; the rest of the test relies on
    // it.
    ASSERT_NE(dynamic_cast<PlumInAppBrowserAndroid*>(PlumInAppBrowser::browser.get()), nullptr);
    auto delegate = java->callsTo("setDelegate");
    ASSERT_EQ(delegate.size(), 1u);
    // The registered delegate must be a proxy for the listener interface, or the plugin could not
    // call back.
    EXPECT_EQ(java->ClassOf(platform::JavaObjectOf(delegate[0].args.at(0))), PlumInAppBrowserAndroid::LISTENER_INTERFACE);

    browser.OpenLocalFile("PrivacyPolicy/PrivacyPolicyNoWifi.html");
    auto opened = java->callsTo("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].className, PlumInAppBrowserAndroid::ANDROID_BRIDGE_CLASS);
    EXPECT_EQ(platform::JavaString(opened[0].args.at(0)), "file:///android_asset/PrivacyPolicy/PrivacyPolicyNoWifi.html");
    platform::JavaObject options = platform::JavaObjectOf(opened[0].args.at(1));
    auto made = java->callsTo("navigation_enabled");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].target, options);
    // The fallback is true, so a false result can come only from a real argument and not from a
    // missing one.
    EXPECT_EQ(platform::JavaBool(made[0].args.at(0), true), false);
    EXPECT_EQ(platform::JavaBool(java->callsTo("input_html_tags_enabled").at(0).args.at(0), true), false);
    EXPECT_FALSE(java->IsLive(options));  // released after the call

    browser.SetDisplayOptions({true, false});
    // Index 1 is the second options object; the first was made for the local page above.
    EXPECT_TRUE(platform::JavaBool(java->callsTo("navigation_enabled").at(1).args.at(0)));
    browser.LoadHTML("<p>hi</p>", DisplayOptions{false, true});
    EXPECT_EQ(platform::JavaString(java->callsTo("loadHTML").at(0).args.at(0)), "<p>hi</p>");
    java->SetResult(PlumInAppBrowserAndroid::ANDROID_BRIDGE_CLASS, "isInAppBrowserOpened", true);
    EXPECT_TRUE(browser.IsInAppBrowserOpened());
}

TEST_F(PlumInAppBrowserAndroidTest, PluginCallbacksRaiseTheEventsAndUnheardOnesAreDropped) {
    PlumInAppBrowser& browser = PlumInAppBrowser::instance();
    platform::JavaObject proxy = java->ProxiesOf(PlumInAppBrowserAndroid::LISTENER_INTERFACE).at(0);
    std::vector<std::string> heard;
    browser.BrowserHttpResponseEvent.Add([&](std::string url, std::string code) { heard.push_back(url + " " + code); });
    browser.BrowserClosedEvent.Add([&] { heard.push_back("closed"); });
    // Nobody listens to this event, yet the proxy call still counts as handled and leaves no entry
    // in the list.
    EXPECT_TRUE(java->InvokeProxy(proxy, "onBrowserStartedLoading", {std::string("https://a.example")}));
    EXPECT_TRUE(java->InvokeProxy(proxy, "onBrowserHttpResponse", {std::string("https://a.example"), std::string("404")}));
    EXPECT_TRUE(java->InvokeProxy(proxy, "onBrowserClosed", {}));
    EXPECT_TRUE(java->InvokeProxy(proxy, "onBrowserJSCallback", {}));  // too few arguments: an empty text
    EXPECT_EQ(heard, (std::vector<std::string>{"https://a.example 404", "closed"}));
}

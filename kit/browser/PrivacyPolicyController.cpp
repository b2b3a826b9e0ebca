/*
 * Shows the privacy policy through the shared in-app browser and follows it with three event
 * handlers. Show subscribes them and opens the online or the offline page; a network error
 * switches to the offline page, a loaded online page drops the error and finish handlers, and the
 * close report ends the round. The subscription tokens and `state` are shared by the whole
 * program, so one policy is shown at a time.
 */
#include "kit/browser/PrivacyPolicyController.h"

#include <algorithm>

#include "engine/core/Service.h"
#include "kit/config/AppConfig.h"
#include "kit/browser/PlumInAppBrowser.h"
#include "platform/SystemInfo.h"

namespace Plumora {
namespace {

using IABrowser::PlumInAppBrowser;

// Subscription tokens of the three handlers, 0 when not subscribed.
int errorToken = 0;
int finishedToken = 0;
int closedToken = 0;

// Setting the token to 0 makes a second call harmless, and with no subscription the browser
// instance is not even fetched.
void RemoveError() {
    if (errorToken) PlumInAppBrowser::instance().BrowserFinishedLoadingWithErrorEvent.Remove(errorToken);
    errorToken = 0;
}
void RemoveFinished() {
    if (finishedToken) PlumInAppBrowser::instance().BrowserFinishedLoadingEvent.Remove(finishedToken);
    finishedToken = 0;
}
void RemoveClosed() {
    if (closedToken) PlumInAppBrowser::instance().BrowserClosedEvent.Remove(closedToken);
    closedToken = 0;
}

}  // namespace

void PrivacyPolicyController::Show() {
    if (state) return;
    state = true;
    PlumInAppBrowser& browser = PlumInAppBrowser::instance();
    // Old handlers may still be subscribed: a round that ended on the offline page removes only
    // the close handler. Without the removal, the next Show would have each error and finish
    // handled twice. Subscribing comes before opening because a browser can report from inside the
    // open call.
    RemoveError();
    errorToken = browser.BrowserFinishedLoadingWithErrorEvent.Add(
        [](std::string url, std::string error) { OnBrowserFinishedLoadingWithError(url, error); });
    RemoveFinished();
    finishedToken = browser.BrowserFinishedLoadingEvent.Add([](std::string url) { OnBrowserFinishedLoading(url); });
    RemoveClosed();
    closedToken = browser.BrowserClosedEvent.Add([] { OnBrowserClosed(); });
    if (platform::SystemInfo::Reachability() != platform::NetworkReachability::NotReachable)
        browser.OpenURL(GetPrivacyPolicyURL());
    else
        browser.OpenLocalFile(OFFLINE_PAGE, options_navigation_enabled);
}

std::string PrivacyPolicyController::GetPrivacyPolicyURL() {
    // The settings are empty until a configuration has been applied, so an early call gets the
    // account's default page.
    if (AppConfig::settings && !AppConfig::settings->privacy_policy_link.empty())
        return AppConfig::settings->privacy_policy_link;
    std::int32_t account = AppConfig::account;
    return DEFAULT_PRIVACY_POLICY_URLS[account >= 0 && account < 4 ? account : 0];
}

void PrivacyPolicyController::OnBrowserFinishedLoadingWithError(const std::string& url, const std::string& error) {
    // Other errors leave the browser as it is. "net::ERR_FILE_NOT_FOUND" is not in the list, so an
    // offline page reported missing is not opened again and again.
    if (std::find(NETWORK_ERRORS.begin(), NETWORK_ERRORS.end(), error) == NETWORK_ERRORS.end()) return;
    PlumInAppBrowser& browser = PlumInAppBrowser::instance();
    browser.CloseBrowser();
    browser.OpenLocalFile(OFFLINE_PAGE, options_navigation_enabled);
}

void PrivacyPolicyController::OnBrowserFinishedLoading(const std::string& url) {
    // The offline page is a file address: it keeps the handlers and the navigation options it was
    // opened with.
    if (url.find("file:///") != std::string::npos) return;
    RemoveError();
    RemoveFinished();
    // Once the policy has loaded, the reader cannot navigate away from it.
    PlumInAppBrowser::instance().SetDisplayOptions(options_navigation_disabled);
}

void PrivacyPolicyController::OnBrowserClosed() {
    RemoveClosed();
    state = false;
}

PrivacyPolicyController::~PrivacyPolicyController() {
    RemoveError();
    RemoveFinished();
    RemoveClosed();
}

void PrivacyPolicyController::ResetForTests() {
    errorToken = finishedToken = closedToken = 0;
    state = false;
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&PrivacyPolicyController::ResetForTests), true);

}  // namespace Plumora

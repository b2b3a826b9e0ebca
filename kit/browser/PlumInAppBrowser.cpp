/*
 * Stands between app code and one platform browser: calls are forwarded to the shared browser
 * pointer, and the browser's reports come back as events raised on the single instance. The first
 * instance() call creates that object and picks the browser, so the forwarding methods rely on it
 * having run. The browser pointer is static, while the events belong to the instance.
 */
#include "kit/browser/PlumInAppBrowser.h"

#include "engine/core/Service.h"
#include "kit/browser/PlumInAppBrowserAndroid.h"
#include "kit/browser/PlumInAppBrowserDesktop.h"
#include "platform/sdk/JavaBridge.h"

namespace Plumora::IABrowser {
namespace {

// Holds the one instance and starts empty; returning a reference lets instance() fill it and
// ResetForTests clear it.
std::unique_ptr<PlumInAppBrowser>& Instance() {
    static std::unique_ptr<PlumInAppBrowser> instance;
    return instance;
}

}  // namespace

PlumInAppBrowser& PlumInAppBrowser::instance() {
    std::unique_ptr<PlumInAppBrowser>& made = Instance();
    if (!made) {
        // Made first, because the platform browser is given this object's address as its listener.
        made = std::make_unique<PlumInAppBrowser>();
        if (platform::JavaBridge::Current()->IsAvailable())
            browser = std::make_shared<PlumInAppBrowserAndroid>(made.get());
        else
            browser = std::make_shared<PlumInAppBrowserDesktop>(made.get());
    }
    return *made;
}

void PlumInAppBrowser::OpenURL(const std::string& url, std::optional<DisplayOptions> options) {
    // An absent choice becomes both options off here, since the platform interface takes a plain
    // DisplayOptions.
    browser->OpenURL(url, options.value_or(DisplayOptions::GetDefaultOptions()));
}
void PlumInAppBrowser::OpenLocalFile(const std::string& path, std::optional<DisplayOptions> options) {
    browser->OpenLocalFile(path, options.value_or(DisplayOptions::GetDefaultOptions()));
}
void PlumInAppBrowser::LoadHTML(const std::string& html, std::optional<DisplayOptions> options) {
    browser->LoadHTML(html, options.value_or(DisplayOptions::GetDefaultOptions()));
}
void PlumInAppBrowser::SetDisplayOptions(DisplayOptions options) { browser->SetDisplayOptions(options); }
void PlumInAppBrowser::ClearCache() { browser->ClearCache(); }
void PlumInAppBrowser::CloseBrowser() { browser->CloseBrowser(); }
void PlumInAppBrowser::ExecuteJS(const std::string& js) { browser->ExecuteJS(js); }
bool PlumInAppBrowser::IsInAppBrowserOpened() { return browser->IsInAppBrowserOpened(); }

// An event without subscribers drops its report: Invoke over no handlers does nothing.
void PlumInAppBrowser::OnBrowserJSCallback(const std::string& _callback) { BrowserJSCallbackEvent.Invoke(_callback); }
void PlumInAppBrowser::OnBrowserFinishedLoading(const std::string& _url) { BrowserFinishedLoadingEvent.Invoke(_url); }
void PlumInAppBrowser::OnBrowserStartedLoading(const std::string& _url) { BrowserStartedLoadingEvent.Invoke(_url); }
void PlumInAppBrowser::OnBrowserHttpResponse(const std::string& _url, const std::string& _status_code) {
    BrowserHttpResponseEvent.Invoke(_url, _status_code);
}
void PlumInAppBrowser::OnBrowserFinishedLoadingWithError(const std::string& _url, const std::string& _error) {
    BrowserFinishedLoadingWithErrorEvent.Invoke(_url, _error);
}
void PlumInAppBrowser::OnBrowserClosed() { BrowserClosedEvent.Invoke(); }

void PlumInAppBrowser::SetBrowser(std::shared_ptr<IPlumInAppBrowser> platformBrowser) {
    // Makes the instance first: if it were still missing, a later first use would create it and
    // replace the browser set here.
    instance();
    browser = std::move(platformBrowser);
}

void PlumInAppBrowser::ResetForTests() {
    // Drops the browser before the instance, since a platform browser holds a plain pointer to the
    // instance as its listener.
    browser.reset();
    Instance().reset();
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&PlumInAppBrowser::ResetForTests), true);

}  // namespace Plumora::IABrowser

#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "kit/browser/IPlumInAppBrowser.h"

namespace Plumora::IABrowser {

/// Shows web pages, pages of the app's assets and HTML text in the platform's browser, and raises
/// the browser's page events for listeners in the app. Made on first use (a plain object): the
/// Android plug-in where a Java side exists, the system browser on the desktop.
class PlumInAppBrowser : public IPlumInAppBrowserListener {
public:
    /// The browser, made on first use.
    static PlumInAppBrowser& instance();
    /// The platform browser in use.
    static inline std::shared_ptr<IPlumInAppBrowser> browser;

    engine::Event<std::string> BrowserStartedLoadingEvent;
    engine::Event<std::string> BrowserFinishedLoadingEvent;
    engine::Event<std::string, std::string> BrowserFinishedLoadingWithErrorEvent;
    /// URL and status code as text.
    engine::Event<std::string, std::string> BrowserHttpResponseEvent;
    engine::Event<std::string> BrowserJSCallbackEvent;
    engine::Event<> BrowserClosedEvent;

    /// Without options, both are off.
    void OpenURL(const std::string& url, std::optional<DisplayOptions> options = std::nullopt);
    void OpenLocalFile(const std::string& path, std::optional<DisplayOptions> options = std::nullopt);
    void LoadHTML(const std::string& html, std::optional<DisplayOptions> options = std::nullopt);
    void SetDisplayOptions(DisplayOptions options);
    void ClearCache();
    void CloseBrowser();
    void ExecuteJS(const std::string& js);
    bool IsInAppBrowserOpened();

    void OnBrowserJSCallback(const std::string& _callback) override;
    void OnBrowserFinishedLoading(const std::string& _url) override;
    void OnBrowserStartedLoading(const std::string& _url) override;
    void OnBrowserHttpResponse(const std::string& _url, const std::string& _status_code) override;
    void OnBrowserFinishedLoadingWithError(const std::string& _url, const std::string& _error) override;
    void OnBrowserClosed() override;

    /// Uses `platformBrowser` instead of the platform's own (tests); the instance is made if needed.
    static void SetBrowser(std::shared_ptr<IPlumInAppBrowser> platformBrowser);
    /// Forgets the instance and the browser (between tests).
    static void ResetForTests();

    /// Only instance() makes one.
    PlumInAppBrowser() = default;
};

}  // namespace Plumora::IABrowser

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/browser/IPlumInAppBrowser.h"
#include "platform/Result.h"

namespace platform {
class KeyedTaskQueue;
}

namespace Plumora::IABrowser {

/// The desktop's stand-in for the in-app browser: pages open in the system browser through
/// `xdg-open`, started without a shell with the address as its only argument, and only for
/// http, https and file addresses. The page is handed over, not shown inside the game, so once
/// the opener has finished the page counts as loaded and the browser as closed (a failed opener
/// reports a loading error first; so does an address it refuses). Reports reach the listener on the main thread.
class PlumInAppBrowserDesktop : public IPlumInAppBrowser {
public:
    /// Runs a program and waits for it, giving its exit code (Process::RunAndWait by default).
    using Launcher = std::function<platform::Result<int>(const std::vector<std::string>& argv)>;
    static constexpr const char* OPENER = "xdg-open";

    /// `listener` must outlive the browser.
    PlumInAppBrowserDesktop(IPlumInAppBrowserListener* listener, Launcher launcher = {});
    ~PlumInAppBrowserDesktop() override;
    PlumInAppBrowserDesktop(const PlumInAppBrowserDesktop&) = delete;
    PlumInAppBrowserDesktop& operator=(const PlumInAppBrowserDesktop&) = delete;

    void OpenURL(const std::string& _url, DisplayOptions _display_options) override;
    /// Opens a page of the content folder (the assets of the desktop build).
    void OpenLocalFile(const std::string& _file_name, DisplayOptions _display_options) override;
    /// Writes the text to "browser_page.html" in the data folder and opens that.
    void LoadHTML(const std::string& _html, DisplayOptions _display_options) override;
    /// The system browser is not ours to close.
    void CloseBrowser() override {}
    void ExecuteJS(const std::string&) override {}
    void ClearCache() override {}
    void SetDisplayOptions(DisplayOptions) override {}
    /// True while the opener runs.
    bool IsInAppBrowserOpened() override { return opening_ > 0; }

    /// The "file://" address of a page of the content folder; empty when the path leaves it.
    static std::string LocalFileUrl(const std::string& _file_name);
    /// Whether an address from outside the program (the configuration, a link) may be handed to
    /// the opener: http or https. File addresses are only ever our own pages.
    static bool IsOpenable(const std::string& url);

private:
    void Open(const std::string& url, bool ownPage);

    IPlumInAppBrowserListener* listener_;
    Launcher launcher_;
    std::unique_ptr<platform::KeyedTaskQueue> queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int opening_ = 0;
};

}  // namespace Plumora::IABrowser

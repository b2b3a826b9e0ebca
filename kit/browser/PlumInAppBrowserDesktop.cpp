/*
 * Hands pages to the desktop's own browser by running an opener program on a task queue, then
 * turns the program's outcome into reports for the listener. Web addresses, content pages and raw
 * HTML all end in Open, which checks the scheme only for addresses that were not built here. The
 * shared alive_ flag ties queued completions to the object's lifetime, and opening_ counts the
 * openers whose completion has not run yet.
 */
#include "kit/browser/PlumInAppBrowserDesktop.h"

#include <filesystem>

#include "engine/core/Resources.h"
#include "platform/DataFolder.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "platform/Log.h"
#include "platform/Process.h"
#include "platform/Uri.h"
#include "platform/Url.h"

namespace Plumora::IABrowser {
namespace fs = std::filesystem;

namespace {

/// A file path as a "file://" address, every byte outside the unreserved set and "/" escaped.
std::string FileUrl(const fs::path& path) {
    std::string url = "file://";
    for (char c : path.generic_string()) url += c == '/' ? std::string("/") : platform::UrlEscape(std::string(1, c));
    return url;
}

}  // namespace

PlumInAppBrowserDesktop::PlumInAppBrowserDesktop(IPlumInAppBrowserListener* listener, Launcher launcher)
    : listener_(listener),
      launcher_(launcher ? std::move(launcher) : Launcher(&platform::Process::RunAndWait)),
      queue_(std::make_unique<platform::KeyedTaskQueue>(1)) {}

PlumInAppBrowserDesktop::~PlumInAppBrowserDesktop() {
    *alive_ = false;
    // The flag is cleared first, so a completion that runs during or after the shutdown returns
    // before it reads a member of this object.
    queue_->Shutdown();
}

// Text that does not parse as an address is refused. So is a file address, which gets past Open
// only through ownPage.
bool PlumInAppBrowserDesktop::IsOpenable(const std::string& url) {
    auto uri = platform::Uri::Parse(url);
    if (!uri) return false;
    const std::string& scheme = uri.value().scheme;
    return scheme == "http" || scheme == "https";
}

std::string PlumInAppBrowserDesktop::LocalFileUrl(const std::string& _file_name) {
    fs::path root = fs::absolute(engine::Resources::contentRoot()).lexically_normal();
    fs::path page = (root / _file_name).lexically_normal();
    // The trailing slash makes the comparison stop at a folder boundary: with the root
    // /game/content, the page /game/content-old/a.html would otherwise pass. A name such as
    // ../a.html has by now been normalised to /game/a.html and gives an empty result.
    std::string rootText = root.string();
    if (rootText.empty() || rootText.back() != '/') rootText += '/';
    if (page.string().compare(0, rootText.size(), rootText) != 0) return {};
    return FileUrl(page);
}

void PlumInAppBrowserDesktop::OpenURL(const std::string& _url, DisplayOptions) { Open(_url, false); }

void PlumInAppBrowserDesktop::OpenLocalFile(const std::string& _file_name, DisplayOptions) {
    std::string url = LocalFileUrl(_file_name);
    if (url.empty()) {
        platform::Log::Error("PlumInAppBrowser: the page '" + _file_name + "' lies outside the content folder");
        if (listener_) {
            listener_->OnBrowserFinishedLoadingWithError(_file_name, "net::ERR_FILE_NOT_FOUND");
            listener_->OnBrowserClosed();
        }
        return;
    }
    Open(url, true);
}

void PlumInAppBrowserDesktop::LoadHTML(const std::string& _html, DisplayOptions) {
    fs::path page = platform::DataFolder::File("browser_page.html");
    platform::Status written = platform::DataFolder::WriteAllText(page, _html);
    if (!written) {
        platform::Log::Error("PlumInAppBrowser: " + written.error().message);
        return;
    }
    Open(FileUrl(page), true);
}

void PlumInAppBrowserDesktop::Open(const std::string& url, bool ownPage) {
    if (!ownPage && !IsOpenable(url)) {
        platform::Log::Error("PlumInAppBrowser: only http and https addresses are opened, not '" + url + "'");
        if (listener_) {
            // A refused address gets its error and close reports inside this call, with no start
            // report and no change to opening_.
            listener_->OnBrowserFinishedLoadingWithError(url, "net::ERR_DISALLOWED_URL_SCHEME");
            listener_->OnBrowserClosed();
        }
        return;
    }
    if (listener_) listener_->OnBrowserStartedLoading(url);
    ++opening_;
    std::vector<std::string> argv{OPENER, url};
    // The completion keeps its own reference to the flag, which stays readable after this object
    // is gone; reading alive_ through `this` would not be possible then.
    auto alive = alive_;
    queue_->Enqueue("open", [launcher = launcher_, argv] { return launcher(argv); },
                    [this, alive, url](const platform::Task<platform::Result<int>>& task) {
                        if (!*alive) return;
                        --opening_;
                        std::string failure;
                        // Three failures are told apart: the task failed, the launcher returned an
                        // error, or the program ran and gave a nonzero code, as in "xdg-open ended
                        // with code 3". An empty text means success.
                        if (!task.succeeded()) failure = task.error();
                        else if (!task.result()->ok()) failure = task.result()->error().message;
                        else if (task.result()->value() != 0)
                            failure = std::string(OPENER) + " ended with code " + std::to_string(task.result()->value());
                        if (!listener_) return;
                        if (failure.empty()) {
                            listener_->OnBrowserFinishedLoading(url);
                        } else {
                            platform::Log::Error("PlumInAppBrowser: cannot open '" + url + "': " + failure);
                            listener_->OnBrowserFinishedLoadingWithError(url, failure);
                        }
                        listener_->OnBrowserClosed();
                    });
}

}  // namespace Plumora::IABrowser

/*
 * Splits a browser into two abstract halves: commands go out through one interface, and page
 * reports come back through the other. The command side therefore doesn't name who listens, and
 * display options travel by value with the calls that show a page.
 */
#pragma once
#include <string>

#include "kit/browser/DisplayOptions.h"

namespace Plumora::IABrowser {

/// The browser of one platform.
class IPlumInAppBrowser {
public:
    // Virtual, so deleting through a pointer to this interface runs the implementation's own
    // destructor.
    virtual ~IPlumInAppBrowser() = default;
    virtual void OpenURL(const std::string& _url, DisplayOptions _display_options) = 0;
    virtual void OpenLocalFile(const std::string& _file_name, DisplayOptions _display_options) = 0;
    virtual void LoadHTML(const std::string& _html, DisplayOptions _display_options) = 0;
    virtual void CloseBrowser() = 0;
    virtual void ExecuteJS(const std::string& _js_command) = 0;
    virtual void ClearCache() = 0;
    virtual void SetDisplayOptions(DisplayOptions _display_options) = 0;
    virtual bool IsInAppBrowserOpened() = 0;
};

/// What the browser reports about its pages.
class IPlumInAppBrowserListener {
public:
    virtual ~IPlumInAppBrowserListener() = default;
    virtual void OnBrowserJSCallback(const std::string& _callback) = 0;
    virtual void OnBrowserFinishedLoading(const std::string& _url) = 0;
    virtual void OnBrowserStartedLoading(const std::string& _url) = 0;
    virtual void OnBrowserHttpResponse(const std::string& _url, const std::string& _status_code) = 0;
    virtual void OnBrowserFinishedLoadingWithError(const std::string& _url, const std::string& _error) = 0;
    virtual void OnBrowserClosed() = 0;
};

}  // namespace Plumora::IABrowser

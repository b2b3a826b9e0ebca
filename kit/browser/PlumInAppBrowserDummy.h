/*
 * Fills the browser interface with empty methods, so callers can use it without a check; no call
 * has an effect or leads to a listener report.
 */
#pragma once
#include "kit/browser/IPlumInAppBrowser.h"

namespace Plumora::IABrowser {

/// A browser that shows nothing and reports nothing.
class PlumInAppBrowserDummy : public IPlumInAppBrowser {
public:
    void OpenURL(const std::string&, DisplayOptions) override {}
    void OpenLocalFile(const std::string&, DisplayOptions) override {}
    void LoadHTML(const std::string&, DisplayOptions) override {}
    void CloseBrowser() override {}
    void ExecuteJS(const std::string&) override {}
    void ClearCache() override {}
    void SetDisplayOptions(DisplayOptions) override {}
    // Constant, because the open calls above keep no state.
    bool IsInAppBrowserOpened() override { return false; }
};

}  // namespace Plumora::IABrowser

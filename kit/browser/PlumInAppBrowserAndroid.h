#pragma once
#include <memory>
#include <vector>

#include "kit/browser/IPlumInAppBrowser.h"
#include "platform/sdk/JavaBridge.h"

namespace Plumora::IABrowser {

/// The maker's in-app browser plug-in on Android, over the Java bridge: static calls on the
/// plug-in's bridge class, and a listener proxy whose callbacks reach the listener.
class PlumInAppBrowserAndroid : public IPlumInAppBrowser {
public:
    static constexpr const char* ANDROID_BRIDGE_CLASS = "com.plumora.inappbrowser.PlumInAppBrowserBridge";
    static constexpr const char* LISTENER_INTERFACE = "com.plumora.inappbrowser.PlumInAppBrowserListener";
    static constexpr const char* OPTIONS_CLASS = "com.plumora.inappbrowser.data.DisplayOptions";
    static constexpr const char* ASSET_URL_PREFIX = "file:///android_asset/";

    /// Over the current Java bridge unless one is given; `listener` must outlive the browser.
    explicit PlumInAppBrowserAndroid(IPlumInAppBrowserListener* listener,
                                     std::shared_ptr<platform::IJavaBridge> java = nullptr);
    /// Lets go of the listener proxy, so no callback reaches a browser that is gone.
    ~PlumInAppBrowserAndroid() override;
    PlumInAppBrowserAndroid(const PlumInAppBrowserAndroid&) = delete;
    PlumInAppBrowserAndroid& operator=(const PlumInAppBrowserAndroid&) = delete;

    void OpenURL(const std::string& _url, DisplayOptions _display_options) override;
    /// Opens the page stored in the app's assets at that path.
    void OpenLocalFile(const std::string& _file_name, DisplayOptions _display_options) override;
    void LoadHTML(const std::string& _html, DisplayOptions _display_options) override;
    void CloseBrowser() override;
    void ExecuteJS(const std::string& _js_command) override;
    void ClearCache() override;
    void SetDisplayOptions(DisplayOptions _display_options) override;
    bool IsInAppBrowserOpened() override;

private:
    platform::JavaValue CallBridge(const std::string& method, const std::vector<platform::JavaValue>& args);
    /// Calls `method` with the arguments followed by a Java copy of the options.
    void CallWithOptions(const std::string& method, std::vector<platform::JavaValue> args, DisplayOptions options);

    IPlumInAppBrowserListener* listener_;
    std::shared_ptr<platform::IJavaBridge> java_;
    platform::JavaObject proxy_;
};

}  // namespace Plumora::IABrowser

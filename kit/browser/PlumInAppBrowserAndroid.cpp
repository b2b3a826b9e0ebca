/*
 * Translates browser commands into static Java calls, and Java callbacks into listener calls. The
 * constructor registers a proxy with the plug-in; commands without options go through CallBridge,
 * those with options through CallWithOptions, which builds a Java object for them. While
 * IsAuthoring() holds, no proxy is registered and no bridge call is made.
 */
#include "kit/browser/PlumInAppBrowserAndroid.h"

#include "platform/SystemInfo.h"

namespace Plumora::IABrowser {
namespace {

// A callback with fewer arguments than expected yields empty text instead of a read past the end.
std::string Arg(const std::vector<platform::JavaValue>& args, size_t index) {
    return index < args.size() ? platform::JavaString(args[index]) : std::string();
}

}  // namespace

PlumInAppBrowserAndroid::PlumInAppBrowserAndroid(IPlumInAppBrowserListener* listener,
                                                 std::shared_ptr<platform::IJavaBridge> java)
    : listener_(listener), java_(java ? std::move(java) : platform::JavaBridge::Current()) {
    // Leaves proxy_ in its initial state, which the destructor tests before releasing.
    if (platform::SystemInfo::IsAuthoring()) return;
    // The callback captures this, so the object must stay at its address while the proxy is in
    // use; copying is deleted, and the destructor releases the proxy.
    proxy_ = java_->NewProxy(LISTENER_INTERFACE, [this](const std::string& method, const std::vector<platform::JavaValue>& args) {
        if (!listener_) return platform::JavaValue{};
        // The names must match the Java interface's methods exactly; one not listed here reaches
        // no listener method and gets the same empty answer.
        if (method == "onBrowserJSCallback") listener_->OnBrowserJSCallback(Arg(args, 0));
        else if (method == "onBrowserFinishedLoading") listener_->OnBrowserFinishedLoading(Arg(args, 0));
        else if (method == "onBrowserStartedLoading") listener_->OnBrowserStartedLoading(Arg(args, 0));
        else if (method == "onBrowserHttpResponse") listener_->OnBrowserHttpResponse(Arg(args, 0), Arg(args, 1));
        else if (method == "onBrowserFinishedLoadingWithError")
            listener_->OnBrowserFinishedLoadingWithError(Arg(args, 0), Arg(args, 1));
        else if (method == "onBrowserClosed") listener_->OnBrowserClosed();
        return platform::JavaValue{};
    });
    java_->CallStatic(ANDROID_BRIDGE_CLASS, "setDelegate", {proxy_});
}

PlumInAppBrowserAndroid::~PlumInAppBrowserAndroid() {
    if (proxy_) java_->Release(proxy_);
}

platform::JavaValue PlumInAppBrowserAndroid::CallBridge(const std::string& method,
                                                        const std::vector<platform::JavaValue>& args) {
    if (platform::SystemInfo::IsAuthoring()) return {};
    return java_->CallStatic(ANDROID_BRIDGE_CLASS, method, args);
}

void PlumInAppBrowserAndroid::CallWithOptions(const std::string& method, std::vector<platform::JavaValue> args,
                                              DisplayOptions options) {
    if (platform::SystemInfo::IsAuthoring()) return;
    // The Java object serves this one call: it is created and filled here, passed along, then
    // released.
    platform::JavaObject javaOptions = java_->NewObject(OPTIONS_CLASS, {});
    java_->SetField(javaOptions, "navigation_enabled", options.navigation_enabled);
    java_->SetField(javaOptions, "input_html_tags_enabled", options.input_html_tags_enabled);
    // The options go after the caller's arguments, so openURL receives the URL first and then the
    // options.
    args.emplace_back(javaOptions);
    java_->CallStatic(ANDROID_BRIDGE_CLASS, method, args);
    java_->Release(javaOptions);
}

void PlumInAppBrowserAndroid::OpenURL(const std::string& _url, DisplayOptions _display_options) {
    CallWithOptions("openURL", {_url}, _display_options);
}

void PlumInAppBrowserAndroid::OpenLocalFile(const std::string& _file_name, DisplayOptions _display_options) {
    // The name is appended to the prefix as given: "help/index.html" opens the page in the assets'
    // help folder.
    OpenURL(ASSET_URL_PREFIX + _file_name, _display_options);
}

void PlumInAppBrowserAndroid::LoadHTML(const std::string& _html, DisplayOptions _display_options) {
    CallWithOptions("loadHTML", {_html}, _display_options);
}

void PlumInAppBrowserAndroid::CloseBrowser() { CallBridge("closeBrowser", {}); }
void PlumInAppBrowserAndroid::ExecuteJS(const std::string& _js_command) { CallBridge("executeJS", {_js_command}); }
void PlumInAppBrowserAndroid::ClearCache() { CallBridge("clearCache", {}); }
void PlumInAppBrowserAndroid::SetDisplayOptions(DisplayOptions _display_options) {
    CallWithOptions("setDisplayOptions", {}, _display_options);
}
bool PlumInAppBrowserAndroid::IsInAppBrowserOpened() { return platform::JavaBool(CallBridge("isInAppBrowserOpened", {})); }

}  // namespace Plumora::IABrowser

/*
 * Carries out each SDK operation as one Java call on a bridge object that the Java side hands out.
 * InitNativeBridge has to run first: it fetches the activity, the application context and the
 * bridge object, then registers the callback names that the SDK later sends back. From then on an
 * operation passes through CallBridge, which derives the Java method name from the C++ one.
 * Operations that need the activity or context check for them first, so a missing handle turns the
 * call into nothing.
 */
#include "ads/plumads/PlumAdsAndroid.h"

#include <cctype>

#include "ads/AdOffsetExtensions.h"
#include "ads/plumads/Utils.h"
#include "platform/SystemInfo.h"

namespace Plumora::Ads {

using platform::JavaValue;

// A null argument selects the platform's current bridge. The argument is tested before it is moved
// from, so the order inside the conditional matters.
PlumAdsAndroid::PlumAdsAndroid(std::shared_ptr<platform::IJavaBridge> java)
    : java_(java ? std::move(java) : platform::JavaBridge::Current()) {}

bool PlumAdsAndroid::IsPresent() const { return java_ && java_->IsAvailable(); }

// "LoadPanel" becomes "loadPanel"; an empty name stays empty. The cast to unsigned char is needed
// because tolower is undefined for negative char values.
std::string PlumAdsAndroid::JavaName(const std::string& operation) {
    std::string name = operation;
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

// Without the bridge object the call is dropped and an empty value returned, so a setter called
// before InitNativeBridge is lost, not queued.
JavaValue PlumAdsAndroid::CallBridge(const std::string& operation, const std::vector<JavaValue>& args) {
    if (!nativeBridge) return {};
    return java_->Call(nativeBridge, JavaName(operation), args);
}

// The activity comes first because both the context and the bridge object are obtained through it.
// The caller makes sure beforehand that a Java side exists, as PlumAdsWrapper::Init does.
void PlumAdsAndroid::InitNativeBridge(const std::string& obj_name) {
    // Leaving here fills no handle, so on a fresh object the later operations do nothing while
    // authoring.
    if (platform::SystemInfo::IsAuthoring()) return;
    activity = platform::JavaObjectOf(java_->GetStaticField(Utils::JAVA_CLASS_PLAYER, "currentActivity"));
    if (activity) context = platform::JavaObjectOf(java_->Call(activity, "getApplicationContext", {}));
    if (activity)
        nativeBridge = platform::JavaObjectOf(java_->CallStatic(Utils::JAVA_CLASS_NATIVE_BRIDGE, "getInstance", {activity}));
    if (!nativeBridge || !activity) return;
    const std::string o = obj_name;
    // The names are matched by position, so their order is part of the contract with the Java
    // method. This group has no completed callback and puts clicked before closed, while the video
    // and playable groups use closed, completed, clicked.
    CallBridge("SetStaticEvents", {o, Utils::METHOD_NAME_EVENT_INTERSTITIAL_LOADED, Utils::METHOD_NAME_EVENT_INTERSTITIAL_OPENED,
                                   Utils::METHOD_NAME_EVENT_INTERSTITIAL_CLICKED, Utils::METHOD_NAME_EVENT_INTERSTITIAL_CLOSED,
                                   Utils::METHOD_NAME_EVENT_INTERSTITIAL_NO_FILL, Utils::METHOD_NAME_EVENT_INTERSTITIAL_ERROR});
    CallBridge("SetVideoInterstitialEvents",
               {o, Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_LOADED, Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_OPENED,
                Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLOSED, Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_COMPLETED,
                Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLICKED, Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_NO_FILL,
                Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_ERROR});
    CallBridge("SetVideoEvents",
               {o, Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED, Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_OPENED,
                Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_CLOSED, Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_COMPLETED,
                Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_CLICKED, Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_NO_FILL,
                Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR});
    CallBridge("SetPlayableEvents",
               {o, Utils::METHOD_NAME_EVENT_PLAYABLE_LOADED, Utils::METHOD_NAME_EVENT_PLAYABLE_OPENED,
                Utils::METHOD_NAME_EVENT_PLAYABLE_CLOSED, Utils::METHOD_NAME_EVENT_PLAYABLE_COMPLETED,
                Utils::METHOD_NAME_EVENT_PLAYABLE_CLICKED, Utils::METHOD_NAME_EVENT_PLAYABLE_NO_FILL,
                Utils::METHOD_NAME_EVENT_PLAYABLE_ERROR});
    // Panels register neither a closed nor a completed callback.
    CallBridge("SetPanelEvents", {o, Utils::METHOD_NAME_EVENT_PANEL_LOADED, Utils::METHOD_NAME_EVENT_PANEL_SHOW,
                                  Utils::METHOD_NAME_EVENT_PANEL_CLICK, Utils::METHOD_NAME_EVENT_PANEL_NO_FILL,
                                  Utils::METHOD_NAME_EVENT_PANEL_ERROR});
    CallBridge("SetProductionAppIdRequest", {o, Utils::METHOD_NAME_PRODUCTION_APP_ID_REQUEST});
    // The name is already in Java form, so JavaName is not needed; the bridge object was checked
    // above.
    java_->Call(nativeBridge, "setConversionModelUpdate", {o, Utils::METHOD_NAME_CONVERSION_MODEL_UPDATE});
}

void PlumAdsAndroid::Init() {
    if (context) CallBridge("Init", {context});
}

// The operation's C++ name is turned into text and becomes the Java method name, so renaming an
// operation in the setter lists also changes which Java method is called.
#define PLUMADS_DEFINE_BOOL(name) \
    void PlumAdsAndroid::name(bool value) { CallBridge(#name, {value}); }
#define PLUMADS_DEFINE_INT(name) \
    void PlumAdsAndroid::name(std::int32_t value) { CallBridge(#name, {value}); }
#define PLUMADS_DEFINE_TEXT(name) \
    void PlumAdsAndroid::name(const std::string& value) { CallBridge(#name, {value}); }
// These operations pass the context and are skipped without it, whereas the setters above need
// only the bridge object.
#define PLUMADS_DEFINE_CALL(name) \
    void PlumAdsAndroid::name() {      \
        if (context) CallBridge(#name, {context}); \
    }
PLUMADS_BOOL_SETTERS(PLUMADS_DEFINE_BOOL)
PLUMADS_INT_SETTERS(PLUMADS_DEFINE_INT)
PLUMADS_TEXT_SETTERS(PLUMADS_DEFINE_TEXT)
PLUMADS_CONTEXT_CALLS(PLUMADS_DEFINE_CALL)
#undef PLUMADS_DEFINE_BOOL
#undef PLUMADS_DEFINE_INT
#undef PLUMADS_DEFINE_TEXT
#undef PLUMADS_DEFINE_CALL

void PlumAdsAndroid::SetSpeedTestPacketUrl(const std::string& url) {
    // The activity serves only as a condition here; the URL is the sole argument.
    if (activity) CallBridge("SetSpeedTestPacketUrl", {url});
}

std::vector<std::string> PlumAdsAndroid::GetFilters() {
    std::vector<std::string> filters;
    JavaValue result = CallBridge("GetFilters", {});
    platform::JavaObject array = platform::JavaObjectOf(result);
    // A null result, including the one from a missing bridge object, ends as an empty list.
    if (!array) return filters;
    // The array is read through Java's own reflection, element by element.
    const std::int32_t length = platform::JavaInt(java_->CallStatic(JAVA_CLASS_ARRAY, "getLength", {array}));
    for (std::int32_t i = 0; i < length; ++i)
        filters.push_back(platform::JavaString(java_->CallStatic(JAVA_CLASS_ARRAY, "get", {array, i})));
    // The array handle is released only after the last element is read, since each reflection call
    // takes it as an argument.
    java_->Release(array);
    return filters;
}

std::string PlumAdsAndroid::GetTargetAdCampaign() { return platform::JavaString(CallBridge("GetTargetAdCampaign", {})); }

std::optional<ConversionModel> PlumAdsAndroid::GetConversionModel() {
    if (!nativeBridge) return std::nullopt;
    const JavaValue json = java_->Call(nativeBridge, "getConversionModelJson", {});
    // A null or non-text answer means no model; std::get would throw on it.
    if (!std::holds_alternative<std::string>(json)) return std::nullopt;
    return ConversionModel::FromJson(std::get<std::string>(json));
}

void PlumAdsAndroid::LoadPanel() {
    if (activity && context) CallBridge("LoadPanel", {activity, context});
}

void PlumAdsAndroid::ShowPanel(bool animated, AdOffset offset) {
    // The bridge object is checked here as well as in CallBridge, so that no Java offset object is
    // created for a call that would be dropped.
    if (!activity || !context || !nativeBridge) return;
    const platform::JavaObject javaOffset = AdOffsetExtensions::ToAndroidJavaObject(offset, *java_);
    CallBridge("ShowPanel", {activity, context, animated, javaOffset});
    // The offset object belongs to this method and must outlive the ShowPanel call that uses it.
    if (javaOffset) java_->Release(javaOffset);
}

void PlumAdsAndroid::HidePanel(bool animated) {
    if (activity && context) CallBridge("HidePanel", {activity, context, animated});
}

void PlumAdsAndroid::Print(const std::string& tag, const std::string& message) { CallBridge("Print", {tag, message}); }

void PlumAdsAndroid::SetIsCappingEnabled(bool state) { CallBridge("SetIsCappingEnabled", {state}); }

bool PlumAdsAndroid::GetIsCappingEnabled() {
    // Capping is reported as enabled when there is no bridge object to ask.
    if (!nativeBridge) return true;
    return platform::JavaBool(CallBridge("GetIsCappingEnabled", {}), true);
}

void PlumAdsAndroid::SetProductionAppId(const std::string& id) { CallBridge("SetProductionAppId", {id}); }

void PlumAdsAndroid::SetPlatformName(const std::string& name) { CallBridge("SetPlatformName", {name}); }

}  // namespace Plumora::Ads

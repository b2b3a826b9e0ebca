/*
 * Forwards each operation as a static Java call by method name, through the single gate
 * CallBridge. Init fetches the activity, its context and the bridge object, and until both
 * activity and bridge object are there the gate returns a null value without touching Java.
 * Synchronous reads convert the returned Java value, while the asynchronous calls return nothing
 * and their answers come back as events to the object named in Init.
 */
#include "kit/tools/PlumToolsAndroid.h"

#include "kit/tools/PlumToolsData.h"
#include "platform/SystemInfo.h"

namespace Plumora {

using Tools::Utils::ANDROID_NATIVE_BRIDGE_CLASS;
using Tools::Utils::ENGINE_PLAYER_CLASS;

// A given bridge replaces the current one, which lets a caller supply its own Java side.
PlumToolsAndroid::PlumToolsAndroid(std::shared_ptr<platform::IJavaBridge> java)
    : java_(java ? std::move(java) : platform::JavaBridge::Current()) {}

platform::JavaValue PlumToolsAndroid::CallBridge(const std::string& method, const std::vector<platform::JavaValue>& args) {
    // A call made before a successful Init is dropped and not repeated later, so settings such as
    // the platform name have to be sent after it.
    if (!HasNativeSide()) return {};
    return java_->CallStatic(ANDROID_NATIVE_BRIDGE_CLASS, method, args);
}

void PlumToolsAndroid::Init(const std::string& _event_object_name) {
    if (!set_up_ && !platform::SystemInfo::IsAuthoring()) {
        // Set before the lookups, so a failed set-up is not tried again. A second Init therefore
        // does not pass on a new object name, but still calls "init" when the set-up had
        // succeeded.
        set_up_ = true;
        activity_ = platform::JavaObjectOf(java_->GetStaticField(ENGINE_PLAYER_CLASS, "currentActivity"));
        if (activity_) context_ = platform::JavaObjectOf(java_->Call(activity_, "getApplicationContext", {}));
        // The activity comes first because getInstance takes it as its argument; without it the
        // bridge object stays null and HasNativeSide stays false.
        if (activity_)
            bridge_object_ = platform::JavaObjectOf(java_->CallStatic(ANDROID_NATIVE_BRIDGE_CLASS, "getInstance", {activity_}));
        if (bridge_object_) java_->CallStatic(ANDROID_NATIVE_BRIDGE_CLASS, "setEventObjectName", {_event_object_name});
    }
    // Goes through the gate, so it does nothing in the authoring tools or after a failed set-up.
    CallBridge("init", {activity_, context_});
}

void PlumToolsAndroid::SetDebugMode(bool _enabled) { CallBridge("setDebugMode", {_enabled}); }
void PlumToolsAndroid::SetValue(const std::string& _key, const std::string& _value) { CallBridge("setValue", {_key, _value}); }

std::string PlumToolsAndroid::GetValue(const std::string& _key, const std::string& _default_value) {
    std::string value = platform::JavaString(CallBridge("getValue", {_key, _default_value}));
    // Empty stands for no value here, so both a dropped call and an empty native answer give the
    // caller's default.
    return value.empty() ? _default_value : value;
}

void PlumToolsAndroid::RemoveValue(const std::string& _key) { CallBridge("removeValue", {_key}); }
bool PlumToolsAndroid::ContainsDataInPackage(const std::string& _data) {
    return platform::JavaBool(CallBridge("containsDataInPackage", {_data}));
}
void PlumToolsAndroid::RequestDeviceId() { CallBridge("requestDeviceId", {}); }
void PlumToolsAndroid::SetProductionAppId(const std::string& _production_app_id) {
    CallBridge("setProductionAppId", {_production_app_id});
}
void PlumToolsAndroid::SetPlatformName(const std::string& _platform_name) { CallBridge("setPlatformName", {_platform_name}); }
void PlumToolsAndroid::GetValueAsync(const std::string& _key, const std::string& _default_value) {
    // The default travels with the request because this call has no result in which to substitute
    // it.
    CallBridge("getValueAsync", {_key, _default_value});
}
void PlumToolsAndroid::SetValueAsync(const std::string& _key, const std::string& _value) {
    CallBridge("setValueAsync", {_key, _value});
}
void PlumToolsAndroid::RemoveValueAsync(const std::string& _key) { CallBridge("removeValueAsync", {_key}); }
void PlumToolsAndroid::SaveFile(const std::string& _key, const std::string& _path) { CallBridge("saveFile", {_key, _path}); }
std::string PlumToolsAndroid::GetFileData(const std::string& _key) {
    return platform::JavaString(CallBridge("getFileData", {_key}));
}
void PlumToolsAndroid::DeleteFile(const std::string& _key) { CallBridge("deleteFile", {_key}); }
void PlumToolsAndroid::SaveFileAsync(const std::string& _key, const std::string& _path) {
    CallBridge("saveFileAsync", {_key, _path});
}
void PlumToolsAndroid::GetFileDataAsync(const std::string& _key) { CallBridge("getFileDataAsync", {_key}); }
void PlumToolsAndroid::DeleteFileAsync(const std::string& _key) { CallBridge("deleteFileAsync", {_key}); }

}  // namespace Plumora

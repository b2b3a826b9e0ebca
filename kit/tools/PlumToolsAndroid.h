#pragma once
#include <memory>
#include <vector>

#include "kit/tools/IPlumToolsNativeBridge.h"
#include "platform/sdk/JavaBridge.h"

namespace Plumora {

/// The tools plug-in on Android, over the Java bridge: static calls on the plug-in's bridge class.
/// Without the bridge object or the activity (the desktop, the authoring tools, a failed set-up)
/// every call does nothing and answers neutrally.
class PlumToolsAndroid : public IPlumToolsNativeBridge {
public:
    /// Over the current Java bridge unless one is given.
    explicit PlumToolsAndroid(std::shared_ptr<platform::IJavaBridge> java = nullptr);

    void Init(const std::string& _event_object_name) override;
    void SetDebugMode(bool _enabled) override;
    void SetValue(const std::string& _key, const std::string& _value) override;
    std::string GetValue(const std::string& _key, const std::string& _default_value) override;
    void RemoveValue(const std::string& _key) override;
    bool ContainsDataInPackage(const std::string& _data) override;
    void RequestDeviceId() override;
    void SetProductionAppId(const std::string& _production_app_id) override;
    void SetPlatformName(const std::string& _platform_name) override;
    void GetValueAsync(const std::string& _key, const std::string& _default_value) override;
    void SetValueAsync(const std::string& _key, const std::string& _value) override;
    void RemoveValueAsync(const std::string& _key) override;
    void SaveFile(const std::string& _key, const std::string& _path) override;
    std::string GetFileData(const std::string& _key) override;
    void DeleteFile(const std::string& _key) override;
    void SaveFileAsync(const std::string& _key, const std::string& _path) override;
    void GetFileDataAsync(const std::string& _key) override;
    void DeleteFileAsync(const std::string& _key) override;
    /// Nothing on Android.
    std::string GetSharedStoragePath() override { return {}; }
    /// The empty text, without asking the native side.
    std::string encryptAES256(const std::string&) override { return {}; }
    std::string decryptAES256(const std::string&) override { return {}; }
    bool HasNativeSide() const override { return bridge_object_ && activity_; }

private:
    /// Calls the bridge class's static method when the set-up succeeded; null otherwise.
    platform::JavaValue CallBridge(const std::string& method, const std::vector<platform::JavaValue>& args);

    std::shared_ptr<platform::IJavaBridge> java_;
    platform::JavaObject activity_;
    platform::JavaObject context_;
    platform::JavaObject bridge_object_;
    bool set_up_ = false;
};

}  // namespace Plumora

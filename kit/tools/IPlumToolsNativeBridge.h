#pragma once
#include <string>

namespace Plumora {

/// The native side of the tools plug-in, one implementation per platform.
class IPlumToolsNativeBridge {
public:
    virtual ~IPlumToolsNativeBridge() = default;

    virtual void Init(const std::string& _event_object_name) = 0;
    virtual void SetDebugMode(bool _enabled) = 0;
    virtual void SetValue(const std::string& _key, const std::string& _value) = 0;
    virtual std::string GetValue(const std::string& _key, const std::string& _default_value) = 0;
    virtual void RemoveValue(const std::string& _key) = 0;
    virtual bool ContainsDataInPackage(const std::string& _data) = 0;
    virtual void RequestDeviceId() = 0;
    virtual void SetProductionAppId(const std::string& _production_app_id) = 0;
    virtual void SetPlatformName(const std::string& _platform_name) = 0;
    virtual void GetValueAsync(const std::string& _key, const std::string& _default_value) = 0;
    virtual void SetValueAsync(const std::string& _key, const std::string& _value) = 0;
    virtual void RemoveValueAsync(const std::string& _key) = 0;
    virtual void SaveFile(const std::string& _key, const std::string& _path) = 0;
    virtual std::string GetFileData(const std::string& _key) = 0;
    virtual void DeleteFile(const std::string& _key) = 0;
    virtual void SaveFileAsync(const std::string& _key, const std::string& _path) = 0;
    virtual void GetFileDataAsync(const std::string& _key) = 0;
    virtual void DeleteFileAsync(const std::string& _key) = 0;
    virtual std::string GetSharedStoragePath() = 0;
    virtual std::string encryptAES256(const std::string& _data) = 0;
    virtual std::string decryptAES256(const std::string& _data) = 0;

    /// Whether a native side answers at all; without one, asynchronous operations would wait for
    /// an answer that never comes, so the front finishes them at once with neutral answers.
    virtual bool HasNativeSide() const = 0;
};

}  // namespace Plumora

/*
 * Implements the whole bridge contract with empty bodies and neutral results, so callers can use
 * it without asking which platform they are on. PlumToolsIOS derives from it and changes a single
 * read, so a change here reaches that class as well.
 */
#pragma once
#include <functional>

#include "kit/tools/IPlumToolsNativeBridge.h"

namespace Plumora {

/// The bridge where no plug-in exists: every operation does nothing, text answers are empty.
class PlumToolsDummy : public IPlumToolsNativeBridge {
public:
    /// Declared by the plug-in's contract; nothing raises it.
    std::function<void(const std::string&)> GotDeviceId;

    void Init(const std::string&) override {}
    void SetDebugMode(bool) override {}
    void SetValue(const std::string&, const std::string&) override {}
    // Ignores the default it is given; PlumToolsIOS overrides this to return it.
    std::string GetValue(const std::string&, const std::string&) override { return {}; }
    void RemoveValue(const std::string&) override {}
    bool ContainsDataInPackage(const std::string&) override { return false; }
    void RequestDeviceId() override {}
    void SetProductionAppId(const std::string&) override {}
    void SetPlatformName(const std::string&) override {}
    // No answer event follows any of the asynchronous calls, so a routine waiting for one would
    // not end.
    void GetValueAsync(const std::string&, const std::string&) override {}
    void SetValueAsync(const std::string&, const std::string&) override {}
    void RemoveValueAsync(const std::string&) override {}
    void SaveFile(const std::string&, const std::string&) override {}
    std::string GetFileData(const std::string&) override { return {}; }
    void DeleteFile(const std::string&) override {}
    void SaveFileAsync(const std::string&, const std::string&) override {}
    void GetFileDataAsync(const std::string&) override {}
    void DeleteFileAsync(const std::string&) override {}
    std::string GetSharedStoragePath() override { return {}; }
    std::string encryptAES256(const std::string&) override { return {}; }
    std::string decryptAES256(const std::string&) override { return {}; }
    // This makes PlumTools answer its asynchronous operations at once instead of queuing them for
    // an event.
    bool HasNativeSide() const override { return false; }
};

}  // namespace Plumora

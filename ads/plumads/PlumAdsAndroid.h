#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/plumads/InterfaceNativeBridge.h"
#include "platform/sdk/JavaBridge.h"

namespace Plumora::Ads {

/// The Android bridge of the maker's ad SDK: every operation is one call of a Java method of the
/// ad plug-in's bridge object, named as the operation with a lower-case first letter. A call
/// whose handles are missing is skipped silently; getters then give empty results.
class PlumAdsAndroid : public InterfaceNativeBridge {
public:
    /// The Java side in use (the platform's bridge unless a test gives one).
    explicit PlumAdsAndroid(std::shared_ptr<platform::IJavaBridge> java = nullptr);

    /// Java's array reflection, through which returned arrays are read.
    static constexpr const char* JAVA_CLASS_ARRAY = "java.lang.reflect.Array";

    platform::JavaObject nativeBridge;
    platform::JavaObject activity;
    platform::JavaObject context;

    /// Whether a Java side exists at all.
    bool IsPresent() const;

    void InitNativeBridge(const std::string& obj_name) override;
    void Init() override;
#define PLUMADS_OVERRIDE_BOOL(name) void name(bool value) override;
#define PLUMADS_OVERRIDE_INT(name) void name(std::int32_t value) override;
#define PLUMADS_OVERRIDE_TEXT(name) void name(const std::string& value) override;
#define PLUMADS_OVERRIDE_CALL(name) void name() override;
    PLUMADS_BOOL_SETTERS(PLUMADS_OVERRIDE_BOOL)
    PLUMADS_INT_SETTERS(PLUMADS_OVERRIDE_INT)
    PLUMADS_TEXT_SETTERS(PLUMADS_OVERRIDE_TEXT)
    PLUMADS_CONTEXT_CALLS(PLUMADS_OVERRIDE_CALL)
#undef PLUMADS_OVERRIDE_BOOL
#undef PLUMADS_OVERRIDE_INT
#undef PLUMADS_OVERRIDE_TEXT
#undef PLUMADS_OVERRIDE_CALL
    void SetSpeedTestPacketUrl(const std::string& url) override;
    void InitSharedData(const std::string&) override {}
    std::vector<std::string> GetFilters() override;
    std::string GetTargetAdCampaign() override;
    std::optional<ConversionModel> GetConversionModel() override;
    void LoadPanel() override;
    void ShowPanel(bool animated, AdOffset offset) override;
    void HidePanel(bool animated) override;
    void Print(const std::string& tag, const std::string& message) override;
    void TrackInstall() override {}

    /// Outside the contract (no caller in this game).
    void SetIsCappingEnabled(bool state);
    bool GetIsCappingEnabled();
    void SetProductionAppId(const std::string& id);
    void SetPlatformName(const std::string& name);

    /// The Java method name of an operation: its first letter in lower case.
    static std::string JavaName(const std::string& operation);

private:
    /// Calls a method of the bridge object; null when it is missing.
    platform::JavaValue CallBridge(const std::string& operation, const std::vector<platform::JavaValue>& args);

    std::shared_ptr<platform::IJavaBridge> java_;
};

}  // namespace Plumora::Ads

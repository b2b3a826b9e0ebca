#pragma once
#include <memory>
#include <string>

namespace platform {

/// Why the ad-quality SDK could not start.
enum class AdQualityInitError {
    InvalidAppKey,
    InvalidUserId,
    NoNetwork,
    Timeout,
    AlreadyInitialized,
    InternalError,
};

/// Name of an error code as it appears in logs ("InvalidAppKey"...).
const char* ToString(AdQualityInitError error);

/// Receives the answer of the ad-quality SDK's start: exactly one of the two calls, or none at all.
class IAdQualityInitListener {
public:
    virtual ~IAdQualityInitListener() = default;
    virtual void adQualitySdkInitSuccess() = 0;
    virtual void adQualitySdkInitFailed(AdQualityInitError error, const std::string& errorMessage) = 0;
};

/// What the ad-quality SDK is started with.
struct AdQualityConfig {
    /// The player's ad-quality user id.
    std::string userId;
    /// Told how the start went; shared with the SDK, which may keep it.
    std::shared_ptr<IAdQualityInitListener> listener;
    bool testMode = false;
};

/// The narrow face of the outside ad-quality SDK that the kit's ad-quality start calls.
class IAdQualitySdk {
public:
    virtual ~IAdQualitySdk() = default;
    /// Whether the user agreed to data collection; set before Initialize.
    virtual void SetUserConsent(bool consent) = 0;
    /// Starts the SDK; the listener of `config` is answered later, on the main thread, or never.
    virtual void Initialize(const std::string& appKey, const AdQualityConfig& config) = 0;
};

/// The SDK in use: the absent one (no SDK on this platform) unless a test or tool sets another.
class AdQualitySdk {
public:
    /// The SDK in use; the pointer keeps it alive even if another is set meanwhile.
    static std::shared_ptr<IAdQualitySdk> Current();
    /// Replaces it; nullptr goes back to the absent SDK.
    static void SetCurrent(std::shared_ptr<IAdQualitySdk> sdk);
};

}  // namespace platform

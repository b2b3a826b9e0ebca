#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdQualitySdk.h"

namespace platform {

/// A stand-in SDK for tests: records every call and answers the start when told, on the main thread.
class RecordingAdQualitySdk : public IAdQualitySdk {
public:
    /// One Initialize call as it reached the SDK.
    struct InitCall {
        std::string appKey;
        std::string userId;
        bool testMode = false;
    };

    void SetUserConsent(bool consent) override;
    void Initialize(const std::string& appKey, const AdQualityConfig& config) override;

    /// Every call in order, as text: "SetUserConsent(false)", "Initialize(<app key>)".
    std::vector<std::string> calls() const;
    std::vector<InitCall> initCalls() const;
    /// The last consent given, empty before any.
    std::optional<bool> consent() const;

    /// Posts the success answer of the last start to the main-thread queue (delivered in the next
    /// frame); false when nothing was started.
    bool AnswerInitSuccess();
    /// The same with the failure answer.
    bool AnswerInitFailed(AdQualityInitError error, std::string message);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<InitCall> initCalls_;
    std::optional<bool> consent_;
    std::shared_ptr<IAdQualityInitListener> listener_;
};

}  // namespace platform

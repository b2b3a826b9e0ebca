#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

/// The narrow face of the engine maker's outside analytics service that the kit's wrapper calls.
/// Callbacks may run on any thread, or never.
class IEngineAnalyticsSdk {
public:
    using Done = std::function<void(const std::string& error)>;
    using ConsentsDone = std::function<void(const std::vector<std::string>& consents, const std::string& error)>;

    virtual ~IEngineAnalyticsSdk() = default;
    /// The maker's services are running.
    virtual bool ServicesStarted() const = 0;
    /// Starts the maker's services; `onDone` gets an empty text on success, else the error.
    virtual void StartServices(Done onDone) = 0;
    /// The consent identifiers the analytics service needs before it may collect ("PIPL"...).
    virtual void CheckForRequiredConsents(ConsentsDone onDone) = 0;
    /// Records the player's answer for one required consent.
    virtual void ProvideOptInConsent(const std::string& identifier, bool granted) = 0;
    /// Sends one custom event with its parameters (a JSON object).
    virtual void CustomData(const std::string& name, const nlohmann::json& parameters) = 0;
};

/// The service in use: the absent one (no such service on this platform) unless a test sets one.
class EngineAnalyticsSdk {
public:
    static std::shared_ptr<IEngineAnalyticsSdk> Current();
    /// Replaces it; nullptr goes back to the absent service.
    static void SetCurrent(std::shared_ptr<IEngineAnalyticsSdk> sdk);
};

/// No engine analytics service here: it starts at once, needs no consent, and events go nowhere.
class AbsentEngineAnalyticsSdk : public IEngineAnalyticsSdk {
public:
    bool ServicesStarted() const override { return started_; }
    void StartServices(Done onDone) override;
    void CheckForRequiredConsents(ConsentsDone onDone) override;
    void ProvideOptInConsent(const std::string&, bool) override {}
    void CustomData(const std::string&, const nlohmann::json&) override {}

private:
    bool started_ = false;
};

}  // namespace platform

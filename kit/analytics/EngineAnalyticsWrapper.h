#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Plumora {

/// Front over the engine maker's analytics service (platform::EngineAnalyticsSdk). Made on first
/// use; making it starts the service, and custom events wait until that start-up has finished.
/// Main thread only: the service's answers are handed back to it.
class EngineAnalyticsWrapper {
public:
    /// The single instance, made (and its Init started) on first use.
    static EngineAnalyticsWrapper& instance();

    /// Completion signal of the start-up: true once Init has finished, whatever its errors.
    bool initialized_source() const { return initialized_; }

    /// Sends a custom event once the start-up has finished; an empty name sends nothing.
    void TrackCustomEvent(const std::string& event_name, const nlohmann::json& parameters = nlohmann::json::object());

    /// The instance exists and its source reports itself initialised (asks without making one).
    static bool IsInitialized();
    /// Forgets the instance (between tests).
    static void ResetForTests();

private:
    /// Only instance() makes one.
    struct Key {
        explicit Key() = default;
    };

public:
    explicit EngineAnalyticsWrapper(Key) {}

private:
    /// Opens the debug service, starts the maker's services, answers the required consents.
    void Init();
    void AskForConsents();
    void Finish();
    void Send(const std::string& name, const nlohmann::json& parameters);

    bool initialized_ = false;
    /// Events asked for before the start-up finished, in order.
    std::vector<std::pair<std::string, nlohmann::json>> waiting_;
    /// Answers of a previous instance (after ResetForTests) are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Plumora

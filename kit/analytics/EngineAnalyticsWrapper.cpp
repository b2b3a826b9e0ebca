/*
 * Holds custom events back until the analytics service has started and its consent check has been
 * answered, then sends them in the order they were asked for. The first instance() call builds the
 * wrapper and sets off Init, AskForConsents and Finish, each waiting for the SDK's answer to the
 * step before. A failure in either step still ends in Finish, so held events are released instead
 * of waiting for the rest of the run.
 */
#include "kit/analytics/EngineAnalyticsWrapper.h"

#include "debug/SDKDebug.h"
#include "engine/core/Service.h"
#include "platform/sdk/EngineAnalyticsSdk.h"
#include "platform/Log.h"
#include "platform/tasks/MainThreadQueue.h"

namespace Plumora {
namespace {

// The one consent identifier that AskForConsents answers, with a refusal; other identifiers are
// only logged.
constexpr const char* kConsentNotGiven = "PIPL";

// A function-local static is built on first use, so it does not depend on the order in which
// static objects of different source files are built.
std::unique_ptr<EngineAnalyticsWrapper>& Slot() {
    static std::unique_ptr<EngineAnalyticsWrapper> wrapper;
    return wrapper;
}

}  // namespace

bool EngineAnalyticsWrapper::IsInitialized() { return Slot() && Slot()->initialized_source(); }

EngineAnalyticsWrapper& EngineAnalyticsWrapper::instance() {
    std::unique_ptr<EngineAnalyticsWrapper>& slot = Slot();
    if (!slot) {
        // The object is in the slot before Init runs, so an instance() call made during Init finds
        // it and does not build a second one.
        slot = std::make_unique<EngineAnalyticsWrapper>(Key{});
        slot->Init();
    }
    return *slot;
}

void EngineAnalyticsWrapper::Init() {
    Utils::Debug::SDKDebug::InitDebugService(Utils::Debug::SDKDebug::ServiceName::EngineAnalytics);
    auto sdk = platform::EngineAnalyticsSdk::Current();
    // The service may already be running when a wrapper is made, for instance after ResetForTests
    // dropped an earlier one; then only the consent step remains.
    if (sdk->ServicesStarted()) {
        AskForConsents();
        return;
    }
    // The callbacks hold the token weakly. Its only lasting owner is the wrapper, so an expired
    // token means that the captured this is gone.
    std::weak_ptr<bool> alive = alive_;
    sdk->StartServices([this, alive](const std::string& error) {
        platform::MainThreadQueue::Post([this, alive, error] {
            // Tested inside the posted task, because the wrapper may be destroyed between the
            // SDK's answer and the task's turn. No member may be touched before this line.
            if (alive.expired()) return;
            if (!error.empty()) {
                platform::Log::Error("EngineAnalyticsWrapper: the services did not start: " + error);
                Finish();
                return;
            }
            AskForConsents();
        });
    });
}

void EngineAnalyticsWrapper::AskForConsents() {
    auto sdk = platform::EngineAnalyticsSdk::Current();
    std::weak_ptr<bool> alive = alive_;
    // The answer fetches the service again rather than holding it: the service keeps the callback.
    sdk->CheckForRequiredConsents([this, alive](const std::vector<std::string>& consents, const std::string& error) {
        platform::MainThreadQueue::Post([this, alive, consents, error] {
            if (alive.expired()) return;
            if (!error.empty()) {
                platform::Log::Error("EngineAnalyticsWrapper: " + error);
            } else {
                std::string lines = "EngineAnalyticsWrapper: required consents:";
                for (const std::string& consent : consents) lines += "\n" + consent;
                platform::Log::Info(lines);
                // The refusal is given before Finish, so it reaches the SDK ahead of the held
                // events.
                for (const std::string& consent : consents)
                    if (consent == kConsentNotGiven)
                        platform::EngineAnalyticsSdk::Current()->ProvideOptInConsent(consent, false);
            }
            Finish();
        });
    });
}

void EngineAnalyticsWrapper::Finish() {
    platform::Log::Info("EngineAnalyticsWrapper: SDK initialized");
    // Set before the held events go out, so an event tracked from here on is sent directly and not
    // added to a list that nobody empties again.
    initialized_ = true;
    std::vector<std::pair<std::string, nlohmann::json>> waiting;
    // Swapping leaves the member empty and lets the loop walk a local list that later calls cannot
    // change.
    waiting.swap(waiting_);
    for (const auto& [name, parameters] : waiting) Send(name, parameters);
}

void EngineAnalyticsWrapper::TrackCustomEvent(const std::string& event_name, const nlohmann::json& parameters) {
    if (!initialized_) {
        waiting_.emplace_back(event_name, parameters);
        return;
    }
    Send(event_name, parameters);
}

void EngineAnalyticsWrapper::Send(const std::string& name, const nlohmann::json& parameters) {
    if (name.empty()) return;
    // Parameters that are not a JSON object, such as null or an array, become an empty object, so
    // the event still goes out under its name.
    const nlohmann::json sent = parameters.is_object() ? parameters : nlohmann::json::object();
    // By default dump throws on text that is not valid UTF-8; the replace handler substitutes the
    // bad bytes, so logging cannot stop the event for that reason.
    platform::Log::Info("EngineAnalyticsWrapper: custom event " + name + " " +
                        sent.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
    platform::EngineAnalyticsSdk::Current()->CustomData(name, sent);
}

// Destroying the wrapper discards its waiting events and expires the token held by pending
// answers.
void EngineAnalyticsWrapper::ResetForTests() { Slot().reset(); }

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&EngineAnalyticsWrapper::ResetForTests), true);

}  // namespace Plumora

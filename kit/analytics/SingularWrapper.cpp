/*
 * Passes app events to the attribution SDK behind a single gate. Init runs its setup once and
 * opens the gate only when the SDK is present and both credentials are filled; until then
 * SendIfReady drops events rather than queueing them. Update counts down game time to the delayed
 * first-run event.
 */
#include "kit/analytics/SingularWrapper.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/WholeNumber.h"
#include "foundation/save/SavedData.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/Log.h"

namespace Plumora {
namespace {

// Set before the checks in Init, so an attempt that ends without the SDK or with an empty
// credential also uses up the one try.
bool initAttempted = false;

void SendIfReady(const std::string& name, const platform::IAttributionSdk::EventArgs& args = {}) {
    if (SingularWrapper::initialized) platform::AttributionSdk::Current()->Event(name, args);
}

}  // namespace

void SingularWrapper::Init(const std::string& key, const std::string& secret) {
    if (initAttempted) return;
    initAttempted = true;
    auto sdk = platform::AttributionSdk::Current();
    if (!sdk->HasInstance()) {
        // No attribution SDK in this build (the desktop): nothing is wrong.
        platform::Log::Info("SingularWrapper:Init: Singular SDK instance is null");
        initialized = false;
        return;
    }
    if (key.empty() || secret.empty()) {
        initialized = false;
        sdk->StopAllTracking();
        return;
    }
    sdk->SetSessionTimeout(SESSION_TIMEOUT);
    if (sdk->IsAllTrackingStopped()) sdk->ResumeAllTracking();
    sdk->SetCredentials(key, secret);
    // These limits are set ahead of Initialize, so they are in place when the SDK starts.
    sdk->LimitDataSharing(true);
    sdk->TrackingUnder13();
    sdk->SetConversionValueUpdatedHandler([](int value) {
        platform::Log::Info("Singular updated conversion value to " + std::to_string(value));
    });
    sdk->Initialize();
    // Must be set before AppOpenEvent, whose event SendIfReady would otherwise drop.
    initialized = true;
    platform::Log::Info("Singular initialized");
    AppOpenEvent();
}

void SingularWrapper::AppOpenEvent() { SendIfReady("app_open"); }

void SingularWrapper::FirstAppOpenEvent() {
    SendIfReady("first_open");
    first_open_tracked = true;
}

void SingularWrapper::TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type,
                                             const std::string& count) {
    static constexpr std::array<int, 5> milestones{10, 20, 30, 40, 50};
    if (!initialized) return;
    SendIfReady("ad_finished", {{"ad_network", ad_network}, {"ad_type", ad_type}, {"finished_count", count}});
    // A count that isn't a whole number sends no milestone. "20" sends "ad_finished_20" after the
    // general event; "21" sends the general event alone.
    std::optional<int> number = engine::ParseWholeNumber(count);
    if (number && std::ranges::find(milestones, *number) != milestones.end()) SendIfReady("ad_finished_" + count);
}

void SingularWrapper::TrackAdFirst24hImpressions(int days_since_install, const std::string& ad_impression_count) {
    static constexpr std::array<int, 8> milestones{2, 4, 6, 8, 10, 15, 20, 25};
    // Only a day count above zero ends the call, so day 0 and a negative count both go on.
    if (days_since_install > 0) return;
    std::optional<int> number = engine::ParseWholeNumber(ad_impression_count);
    if (number && std::ranges::find(milestones, *number) != milestones.end())
        SendIfReady("ad_finished_24h_" + ad_impression_count);
}

void SingularWrapper::TrackEvent(const std::string& event) { SendIfReady(event); }

void SingularWrapper::Update() {
    if (!initialized) return;
    // The test is strictly below zero and comes before the subtraction: with 0.5 s frames the
    // timer reads 0 after ten frames and -0.5 after eleven, so the twelfth sends the event.
    if (SavedData::first_run && !first_open_tracked && first_open_timeout < 0) {
        FirstAppOpenEvent();
    } else {
        first_open_timeout -= engine::Time::deltaTime();
    }
}

void SingularWrapper::ResetForTests() {
    initialized = false;
    first_open_tracked = false;
    initAttempted = false;
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&SingularWrapper::ResetForTests), true);

}  // namespace Plumora

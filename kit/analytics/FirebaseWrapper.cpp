/*
 * Starts the event-analytics SDK and translates tracking calls into its named parameters. Start
 * asks for a dependency check; a good answer leads through OnDependencyStatus to
 * InitializeFirebase, which opens the shared outbox, and any other answer makes the outbox refuse.
 * firebase_initialized is a reference to the outbox's own flag, so both share one state.
 * TrackParameterEvent goes through the outbox and may be called early, while the other tracking
 * calls go to the SDK directly and are lost before it is ready.
 */
#include "kit/analytics/FirebaseWrapper.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/WholeNumber.h"
#include "kit/analytics/ImpressionData.h"
#include "engine/core/Service.h"
#include "platform/Log.h"
#include "platform/tasks/MainThreadQueue.h"

namespace Plumora {
namespace {

/// Sends only once the SDK is initialised; earlier calls are dropped.
void SendIfReady(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) {
    if (!FirebaseWrapper::firebase_initialized) return;
    platform::EventAnalyticsSdk::Current()->LogEvent(name, parameters);
}

}  // namespace

void FirebaseWrapper::Start() {
    engine::Engine::Current().KeepAcrossScenes(gameObject());
    platform::Log::Info("Initializing Firebase Analytics");
    // The callback captures a Ref instead of a bare this, so the posted task can tell whether the
    // component still exists when the answer arrives.
    engine::Ref<FirebaseWrapper> self(this);
    platform::EventAnalyticsSdk::Current()->CheckAndFixDependencies([self](platform::AnalyticsDependencyStatus status) {
        // The SDK may answer on any thread; the answer is handled on the main thread.
        platform::MainThreadQueue::Post([self, status] {
            if (FirebaseWrapper* wrapper = self.get()) wrapper->OnDependencyStatus(status);
        });
    });
}

void FirebaseWrapper::OnDependencyStatus(platform::AnalyticsDependencyStatus status) {
    dependency_status = status;
    if (status != platform::AnalyticsDependencyStatus::Available) {
        platform::Log::Error(std::string("Could not resolve all Firebase dependencies: ") + platform::ToString(status));
        // InitializeFirebase is not reached on this path, so collection is not switched on and the
        // outbox has to be told that no opening will follow.
        AnalyticsOutbox::Refuse();
        return;
    }
    InitializeFirebase();
}

void FirebaseWrapper::InitializeFirebase() {
    // A repeated call ends here, so collection is switched on and the outbox opened once per run.
    if (firebase_initialized) return;
    firebase_initialized = true;
    auto sdk = platform::EventAnalyticsSdk::Current();
    // Collection goes on before the outbox opens, so the held events meet an SDK that already
    // collects.
    sdk->SetAnalyticsCollectionEnabled(true);
    platform::Log::Info("Firebase Analytics initialized");
    AnalyticsOutbox::Open();
}

void FirebaseWrapper::TrackParameterEvent(const std::string& name, std::vector<platform::AnalyticsParameter> parameters) {
    AnalyticsOutbox::Track(name, std::move(parameters));
}

void FirebaseWrapper::TrackEvent(const std::string& category, const std::string& action, const std::string& label,
                                 double value) {
    SendIfReady(category, {{"action", action}, {"label", label}, {"value", value}});
}

void FirebaseWrapper::TrackGenericEvent(const std::string& name) { SendIfReady(name, {}); }

void FirebaseWrapper::TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type,
                                             const std::string& count, const ImpressionData* impression_data) {
    // SendIfReady would drop the events anyway; leaving here saves building the parameter list.
    if (!firebase_initialized) return;
    std::vector<platform::AnalyticsParameter> parameters{
        {"ad_network", ad_network}, {"ad_type", ad_type}, {"finished_count", count}};
    // The revenue parameters are added as a group or not at all, so an impression without a record
    // still counts as finished.
    if (impression_data) {
        parameters.push_back({"ad_platform", impression_data->ad_platform});
        parameters.push_back({"ad_source", impression_data->ad_source});
        parameters.push_back({"ad_unit_name", impression_data->ad_unit_name});
        parameters.push_back({"ad_format", impression_data->ad_format});
        // The currency is a fixed text and the value is passed on without conversion, so
        // impression_data->value has to be in US dollars already.
        parameters.push_back({"currency", std::string("USD")});
        parameters.push_back({"revenue", impression_data->value});
    }
    SendIfReady("ad_finished", parameters);
    // A count of "20" sends "ad_finished" first and then "ad_finished_20"; "21" sends only the
    // first.
    TrackAdImpressionMilestoneEvents(count);
}

void FirebaseWrapper::TrackAdImpressionMilestoneEvents(const std::string& count) {
    static constexpr std::array<int, 5> milestones{10, 20, 30, 40, 50};
    // The number serves only for the comparison, while the event name takes the text as passed. A
    // text that does not parse gives no number and so no milestone.
    std::optional<int> number = engine::ParseWholeNumber(count);
    if (number && std::ranges::find(milestones, *number) != milestones.end()) SendIfReady("ad_finished_" + count, {});
}

void FirebaseWrapper::TrackAdImpressionDay(const std::string& day) { SendIfReady("ad_impression_day", {{"day", day}}); }

void FirebaseWrapper::TrackAdFirst24hImpressions(int days_since_install, const std::string& ad_impression_count) {
    static constexpr std::array<int, 8> milestones{2, 4, 6, 8, 10, 15, 20, 25};
    // Day 0 is the first day; a negative day count passes too.
    if (days_since_install > 0) return;
    std::optional<int> number = engine::ParseWholeNumber(ad_impression_count);
    // A count of 10 is in both milestone lists, so it can give "ad_finished_10" here in the class
    // and "ad_finished_24h_10" from this call.
    if (number && std::ranges::find(milestones, *number) != milestones.end())
        SendIfReady("ad_finished_24h_" + ad_impression_count, {});
}

// Resetting the outbox also resets firebase_initialized, which refers to the outbox's flag.
void FirebaseWrapper::ResetForTests() { AnalyticsOutbox::Reset(); }

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&FirebaseWrapper::ResetForTests), true);

}  // namespace Plumora

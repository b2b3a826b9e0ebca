/*
 * Turns log calls into fire-and-forget requests whose query string carries the whole event. Init
 * has to run first: it takes the address, the cap and the sampling decision from the configuration
 * and leaves them in static fields. Log and LogError both end in LogEvent, which checks those
 * fields, counts the event and builds the URL. Init does not touch the counter, so a further
 * configuration parse does not grant a new allowance.
 */
#include "kit/analytics/BrenvoltWrapper.h"

#include <array>
#include <string_view>

#include "engine/core/Service.h"
#include "engine/format/Culture.h"
#include "engine/format/NumberFormat.h"
#include "engine/core/Random.h"
#include "foundation/common/KitSettings.h"
#include "foundation/common/SystemUtils.h"
#include "foundation/save/SavedData.h"
#include "kit/config/AppConfig.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"
#include "platform/Url.h"

namespace Plumora {
namespace {

/// The configuration names the address, but only one under the kit's own in-house service is used:
/// a configuration answer must not be able to send player data elsewhere.
std::string TrustedLoggingUrl(const std::string& configured) {
    if (configured.empty()) return {};
    std::string base = KitSettings::Current().in_house_event_log_base_url;
    // An empty base is a prefix of every string and has no last character for back() below, so it
    // has to be turned away before the comparison.
    if (base.empty()) {
        platform::Log::Info("BrenvoltWrapper: no in-house event log address is set, so no events are sent");
        return {};
    }
    // The base must end at a boundary, so "https://log.example.com" does not admit "https://log.example.com.other.net".
    bool under = configured.starts_with(base) &&
                 (configured.size() == base.size() || base.back() == '/' ||
                  std::string_view("/?#").find(configured[base.size()]) != std::string_view::npos);
    // A base without a trailing slash admits itself, or itself followed by '/', '?' or '#'; a base
    // ending in '/' admits whatever continues it.
    if (!under) {
        platform::Log::Error("BrenvoltWrapper: the configured logging address is not on the in-house event "
                             "service; no events are sent");
        return {};
    }
    return configured;
}

}  // namespace

void BrenvoltWrapper::Init() {
    // Without settings the address becomes empty, the cap 0 and the log disabled, so Init may run
    // before a configuration exists.
    const AppConfigSettings* settings = AppConfig::settings ? &*AppConfig::settings : nullptr;
    logging_url = TrustedLoggingUrl(settings ? settings->brenvolt_url : std::string());
    max_events_per_session = settings ? settings->brenvolt_max_events : 0;

    double draw = 0;
    // The draw is made once and saved, so an installation keeps its place in or out of the sample
    // as long as the configured share stays the same.
    if (SavedData::HasKey(BRENVOLT_TRACK_AMOUNT)) {
        draw = SavedData::GetDouble(BRENVOLT_TRACK_AMOUNT, 0);
    } else {
        draw = engine::Random::NextDouble();
        SavedData::SetDouble(BRENVOLT_TRACK_AMOUNT, draw);
        platform::Log::Info("Initializing brenvolt with track amount " + engine::NumberFormat::RoundTrip(draw));
    }
    // A saved draw of 0.30 is inside a share of 0.5 and outside one of 0.25; a draw equal to the
    // share is inside. The null test comes first because the other two conditions read through the
    // pointer.
    enabled = settings && draw <= settings->brenvolt_init_amount && settings->brenvolt_enabled;
    initialized = true;
}

void BrenvoltWrapper::Log(const std::string& category, const std::string& object, const std::string& type,
                          const std::string& message, double value) {
    // Leaving before LogEvent keeps these events from using up the session allowance.
    if (type == LOG_TYPE_AD_LOADED) return;
    LogEvent(category, object, type, message, value);
}

void BrenvoltWrapper::LogError(const std::string& category, const std::string& object, const std::string& type,
                               const std::string& message) {
    // The 0 makes LogEvent leave the "value" parameter out.
    LogEvent(category, object, type, message, 0);
}

void BrenvoltWrapper::LogEvent(const std::string& category, const std::string& object, const std::string& type,
                               const std::string& message, double value) {
    // A dropped event is not counted. With a cap of 3, events that find the counter at 0, 1 or 2
    // pass and the next is dropped; a cap of 0 lets nothing through.
    if (!enabled || events_logged >= max_events_per_session || logging_url.empty() || !initialized) return;
    // Counted before the request is made, so a request that fails still uses up one place.
    events_logged += 1;

    platform::QueryParams query{{"category", category}, {"object", object}, {"type", type}};
    // The invariant culture fixes the decimal separator whatever the device language: 1.5 goes out
    // as "1.50".
    if (value != 0) query.emplace_back("value", engine::NumberFormat::Format(value, "0.00", engine::Culture::Invariant()));
    query.emplace_back("msg", message);
    // "plaform" is the service's own spelling of the key.
    query.emplace_back("plaform", AppConfig::platform_name);
    query.emplace_back("bundle_id", SystemUtils::GetBundleID());
    query.emplace_back("app_version", platform::SystemInfo::Version());
    query.emplace_back("production_app_id", AppConfig::production_app_id);
    std::string url = platform::AppendQuery(logging_url, query);
    if (auto sent = platform::HttpClient::Default().SendAndForget(url); !sent)
        platform::Log::Warning("Error while requesting url: " + url + " with error: " + sent.errorText());
}

std::string BrenvoltWrapper::GetAdNetworkObjectByServiceID(int ad_network_id) {
    // The order of the names is the mapping, since an id reads position id - 1. A name inserted
    // anywhere but at the end would shift the ids behind it.
    static constexpr std::array<const char*, 20> objects{
        "ads_chartboost", "ads_inmobi",   "ads_superawesome", "ads_kidoz",      "ads_admob",
        "ads_applovin",   "ads_ironsource", "ads_fyber",      "ads_aerserv",    "ads_ad_colony",
        "ads_heyzap",     "ads_ogury",    "ads_flymob",       "ads_revmob",     "ads_vungle",
        "ads_engine_ads", "ads_plumora",  "ads_popjam",       "ads_playable",   "ads_startapp"};
    // Ids below 1 have to be rejected before the cast to size_t, which would turn a negative
    // position into a huge one.
    if (ad_network_id < 1 || ad_network_id > static_cast<int>(objects.size())) return LOG_OBJECT_NONE;
    return objects[static_cast<size_t>(ad_network_id - 1)];
}

// Puts the static fields back to the values they are declared with; the saved sampling draw is not
// touched here.
void BrenvoltWrapper::ResetForTests() {
    logging_url.clear();
    enabled = false;
    max_events_per_session = 3;
    events_logged = 0;
    initialized = false;
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&BrenvoltWrapper::ResetForTests), true);

}  // namespace Plumora

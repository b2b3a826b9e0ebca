/*
 * Builds measurement hits as URLs and decides whether this device sends them. Init loads or draws
 * the device's sampling number and enters INITIALIZING, where hits are queued with placeholders
 * for the property id and the app version. Update waits for the configuration and then settles on
 * SKIPPED, DISABLED or ENABLED; the last replays the queue with the real values, the other two
 * discard it. Once enabled, TrackPageview and TrackEvent go through SendData straight to CallURL.
 */
#include "kit/analytics/GoogleAnalytics.h"

#include <cmath>

#include "engine/core/Service.h"
#include "engine/format/NumberFormat.h"
#include "engine/core/Random.h"
#include "engine/camera/Screen.h"
#include "foundation/common/KitSettings.h"
#include "foundation/common/SystemUtils.h"
#include "foundation/common/TimeUtils.h"
#include "foundation/save/SavedData.h"
#include "foundation/save/SavedDataReader.h"
#include "kit/abtesting/ABTesting.h"
#include "kit/config/AppConfig.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"
#include "platform/Url.h"

namespace Plumora {
namespace {

using platform::UrlEscape;

bool endpointWarningLogged = false;

std::string ScreenSize() { return std::to_string(engine::Screen::width()) + "x" + std::to_string(engine::Screen::height()); }

// INITIALIZING counts as tracking because its hits are queued; in the other states besides ENABLED
// the tracking calls return without building a URL.
bool Tracking() {
    return GoogleAnalytics::state == GoogleAnalytics::STATE_INITIALIZING ||
           GoogleAnalytics::state == GoogleAnalytics::STATE_ENABLED;
}

/// While INITIALIZING a hit carries the placeholder; afterwards the real value, encoded.
std::string AppVersionParameter() {
    if (GoogleAnalytics::state == GoogleAnalytics::STATE_INITIALIZING) return GoogleAnalytics::APP_VERSION_PLACEHOLDER;
    return UrlEscape(platform::SystemInfo::Version());
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since it would match everywhere and the
// loop would not end.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

/// Fire and forget; an endpoint that is not set is reported once, not per hit.
void Send(const std::string& url) {
    // The setting is tested and not the URL, because URL_BASE appends its path even to an empty
    // base.
    if (KitSettings::Current().measurement_base_url.empty()) {
        if (!endpointWarningLogged)
            platform::Log::Info("GoogleAnalytics: no measurement endpoint is set, so hits are not sent");
        endpointWarningLogged = true;
        return;
    }
    if (auto sent = platform::HttpClient::Default().SendAndForget(url); !sent)
        platform::Log::Warning("GoogleAnalytics: a hit could not be sent: " + sent.errorText());
}

void SetState(std::int32_t state) {
    GoogleAnalytics::state = state;
    // The queue exists only while INITIALIZING, so Update has to move the hits out before it
    // switches to ENABLED.
    if (state != GoogleAnalytics::STATE_INITIALIZING) GoogleAnalytics::url_stack.reset();
}

}  // namespace

std::string GoogleAnalytics::URL_BASE() {
    // Trailing slashes come off, so a base written with or without them gives the same URL.
    // SendData appends the property id directly to the result.
    std::string base = KitSettings::Current().measurement_base_url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + URL_PATH;
}

void GoogleAnalytics::Init() {
    if (SavedData::HasKey(GA_TRACK_AMOUNT)) {
        device_track_amount = SavedData::GetDouble(GA_TRACK_AMOUNT, 0);
    } else {
        device_track_amount = engine::Random::NextDouble();
        SavedData::SetDouble(GA_TRACK_AMOUNT, device_track_amount);
        // Written only together with a new draw. Writing it on each start would undo the 0 that
        // Update saves for a device outside the sample.
        SavedData::SetInt(GA_TRACK_ENABLED, 1);
        platform::Log::Info("Initializing google analytics with track amount " +
                            engine::NumberFormat::RoundTrip(device_track_amount));
    }
    state = STATE_INITIALIZING;
    time_from_last_call = 0;
}

void GoogleAnalytics::TrackPageview(const std::string& _page) {
    if (!Tracking()) return;
    SendData("screenview", "cd=" + UrlEscape(_page) + "&an=app&av=" + AppVersionParameter());
}

void GoogleAnalytics::TrackEvent(const std::string& _category, const std::optional<std::string>& _action,
                                 const std::optional<std::string>& _label, int _value) {
    if (!Tracking()) return;
    std::string params = "ec=" + UrlEscape(_category);
    // A missing action or label leaves its parameter out, while an empty text sends the parameter
    // with nothing in it.
    if (_action) params += "&ea=" + UrlEscape(*_action);
    if (_label) params += "&el=" + UrlEscape(*_label);
    if (_value != NO_VALUE) params += "&ev=" + std::to_string(_value);
    SendData("event", params);
}

void GoogleAnalytics::SendData(const std::string& _type, const std::string& _params) {
    // Queued hits keep the placeholder, which no encoded value can contain ("*" is encoded).
    std::string id = state == STATE_INITIALIZING ? std::string(GA_ID_PLACEHOLDER) : UrlEscape(ga_id);
    // _params is inserted as it is, so callers have to escape their values first.
    std::string url = URL_BASE() + id + "&t=" + UrlEscape(_type) + "&cid=" + UrlEscape(SavedData::player_id) + "&" +
                      _params + "&ua=" + UrlEscape(GenerateUserAgent()) + "&sr=" + ScreenSize() + "&vp=" + ScreenSize();
    if (state == STATE_ENABLED) {
        CallURL(std::move(url));
    } else if (state == STATE_INITIALIZING) {
        // The list is made with the first queued hit; an absent list means that nothing is
        // waiting.
        if (!url_stack) url_stack.emplace();
        url_stack->emplace_back(std::move(url));
    }
}

void GoogleAnalytics::CallURL(std::string _url) {
    // The test parameters are added on sending, so a queued hit carries the test state of the
    // moment it is replayed, not of the moment it was tracked.
    if (ABTesting::state() == ABTesting::STATE_ENABLED)
        _url += "&xid=" + std::to_string(ABTesting::test_id) + "&xvar=" + std::to_string(ABTesting::variant_id);
    Send(_url);
    // Restarted whether or not Send succeeded; FPSTracker compares this time with its idle limit.
    time_from_last_call = 0;
}

std::string GoogleAnalytics::GenerateUserAgent() {
    return "Plumora/1 (Android; " + platform::SystemInfo::DeviceModel() + ")";
}

void GoogleAnalytics::TrackGlobalSession() {
    // Does not depend on the sampling state, only on a configured global id.
    if (!AppConfig::settings || AppConfig::settings->global_ga_id.empty()) return;
    std::string label = std::string(ENGINE_NAME) + "_" + KIT_VERSION;
    // Straight to the global property: no A/B parameters, and it does not count as a hit of ours.
    Send(URL_BASE() + UrlEscape(AppConfig::settings->global_ga_id) + "&ds=app&t=event&cid=" +
         UrlEscape(SavedData::player_id) + "&ec=App&ea=Version&el=" + UrlEscape(label) +
         "&an=" + UrlEscape(SystemUtils::GetBundleID()) + "&sr=" + ScreenSize());
}

void GoogleAnalytics::Update() {
    double dt = Utils::TimeUtils::capped_unscaled_delta_time();
    // Advanced in every state, so it stands before the early return.
    time_from_last_call += dt;
    if (state != STATE_INITIALIZING) return;

    // Queued hits age in milliseconds: a frame of 0.02 seconds adds 20.
    if (url_stack)
        for (URLStackItem& item : *url_stack) item.time += dt * 1000;
    // Until the configuration is loaded the state stays INITIALIZING and hits go on collecting.
    if (AppConfig::state.load() != AppConfig::STATE_LOADED) return;

    std::string country = AppConfig::info ? AppConfig::info->country : std::string();
    // Comes before the global session hit, so an excluded country does not send that one either.
    // The saved flag is left alone, so the next run decides again by its own country.
    if (excluded_countries.contains(country)) {
        SetState(STATE_SKIPPED);
        return;
    }
    // Stands before the sampling checks, so a first run is reported even when the device then
    // falls outside the sample.
    if (SavedData::first_run) TrackGlobalSession();
    // A 0 was saved by a run that found the device outside the sample; a missing key reads as 0
    // too.
    if (SavedDataReader::GetInt(GA_TRACK_ENABLED, 0) == 0) {
        SetState(STATE_SKIPPED);
        return;
    }
    // A draw of 0.4 is skipped with an amount of 0.25 and goes on with 0.5. Without settings the
    // amount is 1.0, which excludes no draw up to 1.
    double trackAmount = AppConfig::settings ? AppConfig::settings->ga_track_amount : 1.0;
    if (device_track_amount > trackAmount) {
        // Outside the sample for good: raising the amount later does not bring the device back.
        SetState(STATE_SKIPPED);
        SavedData::SetInt(GA_TRACK_ENABLED, 0);
        return;
    }

    platform::Log::Info("Google analytics enabled");
    std::string id = AppConfig::settings ? AppConfig::settings->ga_id : std::string();
    // Without a property id the queued hits are discarded, but the saved flag stays as it is, so a
    // later run with an id can still be enabled.
    if (id.empty()) {
        SetState(STATE_DISABLED);
        return;
    }
    ga_id = id;
    // Moved into a local list first, because SetState clears url_stack on the way to ENABLED.
    std::vector<URLStackItem> queued = url_stack ? std::move(*url_stack) : std::vector<URLStackItem>{};
    SetState(STATE_ENABLED);
    const std::string encodedId = UrlEscape(ga_id);
    const std::string encodedVersion = UrlEscape(platform::SystemInfo::Version());
    for (URLStackItem& item : queued) {
        // The placeholders were put in unescaped, so they are found literally, and the values
        // going in have to be escaped here.
        ReplaceAll(item.url, GA_ID_PLACEHOLDER, encodedId);
        ReplaceAll(item.url, APP_VERSION_PLACEHOLDER, encodedVersion);
        // The waiting time is cut to whole milliseconds: 1250.7 is sent as "&qt=1250".
        CallURL(item.url + "&qt=" + std::to_string(static_cast<long long>(std::trunc(item.time))));
    }
}

// Also restores the default list of excluded countries and lets the missing-endpoint message
// appear again. The saved draw and flag are not touched here.
void GoogleAnalytics::ResetForTests() {
    time_from_last_call = 0;
    state = STATE_DISABLED;
    ga_id = GA_ID_PLACEHOLDER;
    url_stack.reset();
    device_track_amount = 0;
    excluded_countries = {"AT", "IT", "FR"};
    endpointWarningLogged = false;
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&GoogleAnalytics::ResetForTests), true);

}  // namespace Plumora

/*
 * Builds the debug console's "Ads" and "Stats" pages. The ads page polls AppConfig and AdServices
 * until both are ready, then makes one row per ad slot, and each row repaints itself every frame
 * from the slot it shares with the ad services. The stats page copies timers and counters from
 * AdServices every frame. The last-ad text is the exception to the polling: it is pushed in
 * through a sink on DebugConsole. Both page builders are registered during static initialisation.
 */
#include "ads/console/ContentAds.h"

#include <algorithm>
#include <cmath>

#include "ads/AdData.h"
#include "ads/AdService.h"
#include "ads/AdServices.h"
#include "debug/ConsolePages.h"
#include "debug/ConsoleParts.h"
#include "debug/ContentText.h"
#include "debug/DebugConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/format/Culture.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/config/AppConfig.h"

namespace Plumora::Utils::Debug::Console {

using engine::GameObject;
using namespace consoleparts;

namespace {

// The invariant culture keeps the decimal point the same whatever the device's language.
std::string Number(double value, const char* format) {
    return engine::NumberFormat::Format(value, format, engine::Culture::Invariant());
}
const char* Flag(bool value) { return value ? "True" : "False"; }

constexpr float kLineHeight = 26;

}  // namespace

// ---- slot rows ----

std::string AdServiceData::Title(const AdData& ad) {
    // Describes one slot as text. A negative max_attempts means no limit. With a limit of 3,
    // attempt 1 leaves 2 loads, and a negative attempt leaves all 3.
    std::string max, left;
    if (ad.max_attempts < 0) {
        max = left = "unlimited";
    } else {
        max = std::to_string(ad.max_attempts);
        left = std::to_string(ad.attempt < 0 ? ad.max_attempts : ad.max_attempts - ad.attempt);
    }
    std::string next;
    // A slot that is loading or loaded has no wait left. Otherwise the wait is shown while loads
    // remain, so 7.5 reads "7.5s", and a slot that has used them all up waits for the next
    // session.
    if (ad.state == AdData::STATE_LOADING || ad.state == AdData::STATE_LOADED)
        next = "0.00s";
    else if (ad.max_attempts < 0 || ad.max_attempts - ad.attempt > 0)
        // The facade counts the wait down past zero until it next looks at the slot: overdue is now.
        next = Number(std::max(0.0, ad.preload_timeout), "0.##") + "s";
    else
        next = "next session";
    const std::string service = ad.ad_service ? ad.ad_service->title : std::string();
    return service + ", type: " + ad.type + ", max load attempts: " + max + ", loads left: " + left +
           ", next load: " + next + ".";
}

// Shares ownership of the slot, so the row can go on reading it. Paints at once, so the widgets
// must be assigned before this call.
void AdServiceData::Init(std::shared_ptr<AdData> _ad_data) {
    ad_data = std::move(_ad_data);
    Paint();
}

void AdServiceData::Update() { Paint(); }

// Title and button are handled separately: a row without its button parts still gets its title.
// The slot's state picks the button's text and colour, and states other than LOADING and LOADED
// read "Empty".
void AdServiceData::Paint() {
    if (!ad_data) return;
    if (title_obj) title_obj->SetText(Title(*ad_data));
    if (!button_image || !button_text) return;
    switch (ad_data->state) {
        case AdData::STATE_LOADING:
            button_text->SetText("Loading");
            button_image->SetColor({1, 0.92f, 0.016f, 1});
            break;
        case AdData::STATE_LOADED:
            button_text->SetText("Loaded");
            button_image->SetColor({0, 1, 0, 1});
            break;
        default:
            button_text->SetText("Empty");
            button_image->SetColor({1, 1, 1, 1});
            break;
    }
    // Dark letters read on the light button colours.
    button_text->SetColor({0.1f, 0.1f, 0.1f, 1});
}

// Shows this very slot by asking its service directly instead of going through AdServices::ShowAd.
// That is why the active service and the showing location are recorded here, and only after the
// service has accepted the show.
void AdServiceData::ShowAd() {
    if (!ad_data || ad_data->state != AdData::STATE_LOADED || !ad_data->ad_service) return;
    AdService* service = ad_data->ad_service;
    if (!service->ShowAd(*ad_data)) return;
    // The slot holds a plain pointer, while active_service needs the shared one, so the owner is
    // looked up in the list.
    for (const auto& shared : AdServices::ad_services)
        if (shared.get() == service) AdServices::active_service = shared;
    service->location_showing = ad_data->ad_location;
}

// ---- the ads page ----

void ContentAds::Init() {
    // The latest page to be initialised receives the texts. The sink captures nothing and looks
    // the page up on each call, so it does not hold on to a particular page.
    instance = this;
    DebugConsole::lastAdInfoSink = [](const std::string& text) {
        if (instance) instance->UpdateLastAdInfo(text);
    };
}

void ContentAds::OnDestroy() {
    // Only the current page unhooks the sink; when a newer page has taken over, destroying the old
    // one must not cut the new one off.
    if (instance.get() == this) {
        instance.reset();
        DebugConsole::lastAdInfoSink = nullptr;
    }
}

// Can be called at any time; without a page it does nothing.
void ContentAds::RefreshInfo() {
    if (instance) instance->UpdateInfo();
}

void ContentAds::UpdateLastAdInfo(const std::string& _text) {
    if (last_ad_info) last_ad_info->SetText(_text);
}

void ContentAds::UpdateInfo() {
    if (consent_age_info)
        consent_age_info->SetText(std::string("Age over kids protection limit: ") +
                                  Flag(AdServices::age_over_kids_protection_limit) + "\n" +
                                  "Consent to collect data: " + Flag(AdServices::consent_to_collect_data));
}

// Only writes the state, whatever it was before. The rows come later, when Update sees the
// services enabled.
void ContentAds::EnableAds() { AdServices::state = AdServices::STATE_LOADING_CONFIG; }

// The configuration is judged first, and the ad services count only once it is loaded. Two results
// are signals for Update and not text to show: an empty string means everything is ready, and "?"
// means an unknown configuration state.
std::string ContentAds::Status(int appConfigState, int adServicesState) {
    switch (appConfigState) {
        case AppConfig::STATE_LOADING: return "Loading AppConfig...";
        case AppConfig::STATE_FAILED: return "Failed to load AppConfig.";
        case AppConfig::STATE_DISABLED: return "AppConfig is disabled.";
        case AppConfig::STATE_LOADED:
            if (adServicesState == AdServices::STATE_ENABLED) return {};
            if (adServicesState == AdServices::STATE_DISABLED) return "Ad services are disabled.";
            return "Loading ad services";
        default: return "?";
    }
}

void ContentAds::Update() {
    // Once the rows exist this flag stays false, so they are built a single time and later frames
    // cost nothing here.
    if (!waiting_for_app_config) return;
    // Read once, because other threads may change the configuration state; the whole decision
    // rests on one value.
    const int config = AppConfig::state.load();
    const std::string status = Status(config, AdServices::state);
    if (status == "?") return;  // an unknown configuration state leaves the status as it was
    if (!status.empty()) {
        if (loading_app_config) loading_app_config->SetText(status);
        return;
    }
    // The status line has done its work. Clearing the reference after the destroy keeps later code
    // from using the label.
    if (loading_app_config) {
        engine::Destroy(loading_app_config->gameObject());
        loading_app_config.reset();
    }
    UpdateInfo();
    CreateRows();
    waiting_for_app_config = false;
}

void ContentAds::CreateRows() {
    if (!scroll_panel) return;
    // Offsets run downwards as negative numbers. Each row takes 40 plus a gap of 4, so three ads
    // end at -4 - 3 * 44 = -136, and the content height is set to 136. Null entries take up no
    // space.
    float y = -4;
    for (const auto& ad : AdServices::unique_ads) {
        if (!ad) continue;
        GameObject* row = GameObject::Create("AdServiceData", scroll_panel->transform());
        TopLeft(row, {4, y}, {1100, 40});
        auto* data = row->AddComponent<AdServiceData>();
        // The click handler checks this reference before use, as the click may come after the row
        // has gone.
        engine::Ref<AdServiceData> ref(data);
        engine::Button* button = Button("button_obj", row->transform(), "Empty", [ref] {
            if (ref) ref->ShowAd();
        });
        TopLeft(button->gameObject(), {0, 0}, {110, 36});
        GameObject* title = GameObject::Create("title_obj", row->transform());
        Stretch(title, {0, 0}, {1, 1}, {118, 0}, {0, 0});
        data->title_obj = Label("Text", title->transform(), "", 15);
        data->button_image = button->gameObject()->GetComponent<engine::Image>();
        data->button_text = ButtonLabel(button);
        // Last, because Init paints straight into the widgets assigned above.
        data->Init(ad);
        ad_service_data.emplace_back(data);
        y -= 44;
    }
    scroll_panel->SetSizeDelta({scroll_panel->sizeDelta().x, -y});
}

// Initialises the component before making its labels. Texts or updates that arrive in between are
// dropped by the null checks in the methods above.
ContentAds* BuildAdsPage(GameObject* page) {
    Panel("Background", page->transform(), kField);
    auto* ads = page->AddComponent<ContentAds>();
    ads->Init();
    engine::Ref<ContentAds> ref(ads);
    auto line = [&](const char* name, engine::Vec2 at, engine::Vec2 size) {
        GameObject* object = GameObject::Create(name, page->transform());
        TopLeft(object, at, size);
        return Label("Text", object->transform(), "", 16);
    };
    ads->loading_app_config = line("Status", {8, -8}, {400, kLineHeight});
    engine::Button* enable = Button("EnableAds", page->transform(), "Enable Ads", [ref] {
        if (ref) ref->EnableAds();
    });
    TopLeft(enable->gameObject(), {420, -8}, {140, 32});
    // Starts at -42 and is 52 high, so it ends at -94, below the status line.
    ads->consent_age_info = line("ConsentAgeInfo", {8, -8 - kLineHeight - 8}, {560, 2 * kLineHeight});
    // Four lines and 10 spare make 114, so this ends at -122, just short of the -130 given to the
    // scroll list.
    ads->last_ad_info = line("LastAdInfo", {580, -8}, {560, 4 * kLineHeight + 10});
    // The rows scroll inside the page, clipped to it.
    ads->scroll_panel = MakeScrollList(page->transform(), {4, 0}, {0, -130}, false).content;
    return ads;
}

// ---- the stats page ----

std::string ContentStats::Timeout(double seconds) { return seconds > 0 ? Number(seconds, ".##") : "Ready To Show"; }

// Placeholders that stay until Update first finds the configuration loaded and the services
// enabled.
void ContentStats::Start() {
    const char* kNotUp = ": AdServices Not Initialized";
    auto set = [kNotUp](engine::Ref<engine::Text>& text, const char* label) {
        if (text) text->SetText(std::string(label) + kNotUp);
    };
    set(text_forced_ads_timeout, "Forced Ads Timeout");
    set(text_forced_ads_branch_end_timeout, "Forced Ads Branch End Timeout");
    set(text_interstitial_show_counter, "Interstitials Shown");
    set(text_interstitial_video_show_counter, "Interstitial Videos Shown");
    set(text_rewarded_show_counter, "Rewarded Videos Shown");
    set(text_total_ads_shown_counter, "Total Ads Shown");
}

void ContentStats::Update() {
    // When either condition stops holding, the page keeps the last numbers and does not return to
    // the placeholders.
    if (AppConfig::state.load() != AppConfig::STATE_LOADED || AdServices::state != AdServices::STATE_ENABLED) return;
    auto set = [](engine::Ref<engine::Text>& text, const std::string& value) {
        if (text) text->SetText(value);
    };
    set(text_forced_ads_timeout, "Forced Ads Timeout: " + Timeout(AdServices::forced_ads_timeout));
    set(text_forced_ads_branch_end_timeout,
        "Forced Ads Branch End Timeout: " + Timeout(AdServices::forced_location_branch_end_timeout));
    set(text_interstitial_show_counter, "Interstitials Shown: " + std::to_string(AdServices::interstitials_shown));
    set(text_interstitial_video_show_counter,
        "Interstitial Videos Shown: " + std::to_string(AdServices::interstitial_videos_shown));
    set(text_rewarded_show_counter, "Rewarded Videos Shown: " + std::to_string(AdServices::rewarded_videos_shown));
    set(text_total_ads_shown_counter, "Total Ads Shown: " + std::to_string(AdServices::total_shown));
}

ContentStats* BuildStatsPage(GameObject* page) {
    Panel("Background", page->transform(), kField);
    auto* stats = page->AddComponent<ContentStats>();
    // Pointers to the component's own references, so the loop below can fill the members. Their
    // order here is the order on the page.
    engine::Ref<engine::Text>* texts[] = {&stats->text_forced_ads_timeout,
                                          &stats->text_forced_ads_branch_end_timeout,
                                          &stats->text_interstitial_show_counter,
                                          &stats->text_interstitial_video_show_counter,
                                          &stats->text_rewarded_show_counter,
                                          &stats->text_total_ads_shown_counter};
    // Lines are 26 high with a gap of 4, so the six start at -8, -38, -68 and so on down to -158.
    float y = -8;
    for (engine::Ref<engine::Text>* text : texts) {
        GameObject* object = GameObject::Create("Stat", page->transform());
        TopLeft(object, {8, y}, {700, kLineHeight});
        *text = Label("Text", object->transform(), "", 17);
        y -= kLineHeight + 4;
    }
    return stats;
}

namespace {

// The initialiser runs the registrations as a side effect, before the console is built. They are
// chained, so each one runs only if the one before it returned true.
const bool pagesRegistered =
    ConsolePageBuilders::Register("Ads", [](GameObject* page) { BuildAdsPage(page); }) &&
    ConsolePageBuilders::Register("Stats", [](GameObject* page) { BuildStatsPage(page); }) &&
    ConsoleStartHooks::Register([] {
        // The state report the log text begins with: what the console itself cannot see.
        ContentText::stateReport = [] {
            // Built afresh for each report. Without settings the three configuration lines are
            // missing, but the AdServices state is still reported.
            std::vector<std::string> lines;
            if (AppConfig::settings) {
                lines.push_back(std::string("AppConfig.settings.ads_enabled: ") + Flag(AppConfig::settings->ads_enabled));
                lines.push_back(std::string("AppConfig.settings.rewarded_ads_enabled: ") +
                                Flag(AppConfig::settings->rewarded_ads_enabled));
                lines.push_back(std::string("AppConfig.settings.interstitial_ads_enabled: ") +
                                Flag(AppConfig::settings->interstitial_ads_enabled));
            }
            lines.push_back("AdServices.state: " + std::to_string(AdServices::state));
            return lines;
        };
    });

}  // namespace

}  // namespace Plumora::Utils::Debug::Console

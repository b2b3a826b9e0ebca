// The configuration step of the ads facade: adapters, locations, slots and timers.
#include <exception>
#include <map>
#include <string>

#include "ads/AdData.h"
#include "ads/AdService.h"
#include "ads/AdServiceRegistry.h"
#include "ads/AdServices.h"
#include "ads/plumads/PlumAds.h"
#include "ads/testads/TestAdsWrapper.h"
#include "kit/config/AppConfig.h"
#include "kit/analytics/BrenvoltWrapper.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"

namespace Plumora {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

/// Class words of the networks the facade can make adapters for, by network id.
const std::map<std::int32_t, const char*>& ClassWords() {
    static const std::map<std::int32_t, const char*> words{
        {1, "Chartboost"}, {3, "SuperAwesome"}, {4, "Kidoz"},       {5, "AdMob"},
        {6, "ApplovinMax"}, {7, "IronSource"},  {16, "EngineMediation"}, {17, "Ads.PlumAds"},
        {20, "StartApp"},   {22, "AddApptrMediation"}, {23, "Mintegral"}, {24, "OdeeoPlayOn"},
        {25, "Playwire"},
    };
    return words;
}

// Null when no adapter has that id, which is how the callers tell a network to be created from one
// that an earlier entry or run already added.
std::shared_ptr<AdService> FindService(std::int32_t id) {
    std::shared_ptr<AdService> found;
    for (const auto& service : AdServices::ad_services)
        if (service->service_id == id) found = service;  // the last match wins
    return found;
}

/// SetData, then Init for a new adapter; a failed Init drops it with a report.
void AddAdapter(const AppConfigAdNetwork& entry, const std::shared_ptr<AdService>& existing,
                std::shared_ptr<AdService> created) {
    // The caller passes created as null when existing is set, so existing has to be looked at
    // first. SetData comes before Init so that a new adapter starts with its entry in place, while
    // an existing one takes the new data and is not initialised again.
    AdService& service = existing ? *existing : *created;
    service.SetData(entry);
    if (existing) return;
    try {
        created->Init();
        // Added only after Init has returned: an Init that throws leaves the list unchanged, and
        // the adapter is released when created goes out of scope.
        AdServices::ad_services.push_back(std::move(created));
    } catch (const std::exception& error) {
        BrenvoltWrapper::LogError(BrenvoltWrapper::LOG_CATEGORY_ADS,
                                  BrenvoltWrapper::GetAdNetworkObjectByServiceID(entry.ad_network_id),
                                  BrenvoltWrapper::LOG_TYPE_ADS_FAILED_INIT, error.what());
        platform::Log::Error("Failed to add ad service ID: " + entry.title + " with error: " + error.what());
    }
}

}  // namespace

// The order matters. The privacy flags are settled first because CreateAdapters filters by the age
// flag, adapters come before BuildLocations because a slot without an adapter is dropped there,
// and the final state depends on both resulting lists.
void AdServices::ReadAppConfig() {
    ad_services_initialized = true;
    const AppConfigSettings* settings = AppConfig::settings ? &*AppConfig::settings : nullptr;
    if (settings && settings->override_privacy_comp) {
        // Clearing the age flag here also triggers the check below, so consent that was true ends
        // up false even when override_data_settings is off.
        if (settings->override_age_settings) {
            age_over_kids_protection_limit = false;
            user_age = 1;
        }
        if (settings->override_data_settings) consent_to_collect_data = false;
    }
    // Consent never stands for a player under the age limit.
    if (!age_over_kids_protection_limit && consent_to_collect_data) {
        consent_to_collect_data = false;
        SetDataCollectionConsent(false);
    }
    platform::Log::Info(std::string("Initializing AdServices with age over ") + TrueFalse(age_over_kids_protection_limit) +
                        ", age " + std::to_string(user_age) + ", data " + TrueFalse(consent_to_collect_data));
    if (!settings || !settings->ads_enabled) {
        state = STATE_DISABLED;
        Ads::PlumAds::NetworkNotEnabled();
        return;
    }

    // Replaces the whole order of a type named in the settings; a type they don't name keeps the
    // order from an earlier run.
    for (const AppConfigAdPriorities& entry : settings->ad_priorities) ad_priorities[entry.type] = entry.ad_networks;

    // With no adapters in the list, BuildLocations removes every slot and the step ends in
    // STATE_DISABLED.
    if (!platform::SystemInfo::IsAuthoring()) CreateAdapters();
    BuildLocations();

    // These are plain assignments, so a second run restarts both countdowns even if that shortens
    // them. forced_video_ad_interval serves twice: as the gap after later shows and as the first
    // wait.
    forced_ads_timeout = settings->first_ad_delay;
    next_ad_delay = settings->next_ad_delay;
    forced_location_delay = settings->forced_video_ad_interval;
    forced_location_branch_end_timeout = settings->forced_video_ad_interval;

    // Targeting calls waiting for the maker's SDK would otherwise wait for the rest of the run.
    if (!FindService(AdService::SERVICE_PLUMADS) || !Ads::PlumAds::is_initialized) Ads::PlumAds::NetworkNotEnabled();

    // Both lists are needed: adapters without placements have nothing to load, and placements
    // without adapters have lost their slots. A state of STATE_DISABLED is left as it is, so the
    // caller must have moved it on before this step for ads to become enabled.
    if (!ad_services.empty() && !unique_ads.empty()) {
        // An ad on screen keeps the facade showing, so its end still reaches the caller.
        if (state != STATE_DISABLED && state != STATE_SHOWING_AD) {
            platform::Log::Info("AdServices.ReadAppConfig 3");
            state = STATE_ENABLED;
        }
    } else {
        state = STATE_DISABLED;
    }
}

void AdServices::CreateAdapters() {
    for (const AppConfigAdNetwork& entry : AppConfig::ad_networks) {
        if (!entry.settings.enabled) continue;
        // A network listed twice, or met again on a second run, reuses its adapter, so ad_services
        // gets no second one for that id.
        std::shared_ptr<AdService> existing = FindService(entry.ad_network_id);
        std::shared_ptr<AdService> created;
        if (!existing) {
            auto word = ClassWords().find(entry.ad_network_id);
            // An id outside the table is skipped without a log line.
            if (word == ClassWords().end()) continue;
            try {
                // The registry name is built from the class word: id 5 gives
                // "Plumora.AdMobWrapper" and id 17 gives "Plumora.Ads.PlumAdsWrapper".
                created = AdServiceRegistry::Create(std::string("Plumora.") + word->second + "Wrapper");
            } catch (const std::exception& error) {
                platform::Log::Error("Failed to create ad service ID: " + entry.title + " with error: " + error.what());
            }
            // Covers both a Create that threw and one that returned null; AddAdapter would
            // dereference the null pointer.
            if (!created) continue;
        }
        // An adapter kept from an earlier run stays in ad_services when skipped here, but its data
        // is not refreshed.
        if (age_over_kids_protection_limit && !entry.settings.allow_no_comp) continue;
        AddAdapter(entry, existing, std::move(created));
    }
    // A test set-up: the test network beside the configured ones.
    if (TestAdsEnabled()) {
        std::shared_ptr<AdService> existing = FindService(AdService::SERVICE_TEST_ADS);
        AddAdapter(TestAdsWrapper::GetAdnetworkParameters(), existing,
                   existing ? nullptr : std::make_shared<TestAdsWrapper>());
    }
}

// Works in two passes. The first makes one location per enabled placement and lets placements with
// the same network, key and type share a slot; the second ties each slot to its adapter and drops
// those that have none.
void AdServices::BuildLocations() {
    // A second run (the console's re-enable) rebuilds the lists instead of adding duplicates.
    bool showing = false;
    for (const auto& service : ad_services) showing = showing || service->state == AdService::STATE_SHOWING_AD;
    if (showing) {
        // Copying the shared pointers keeps the old objects alive through the clears below. They
        // are appended, not swapped in, because several rebuilds can happen during one show.
        retired_ad_locations.insert(retired_ad_locations.end(), ad_locations.begin(), ad_locations.end());
        retired_unique_ads.insert(retired_unique_ads.end(), unique_ads.begin(), unique_ads.end());
    } else {
        retired_ad_locations.clear();
        retired_unique_ads.clear();
    }
    ad_locations.clear();
    unique_ads.clear();
    for (const auto& service : ad_services) service->ads.clear();

    // A copy, so the test placements never enter AppConfig::ads and can't pile up there over
    // repeated runs.
    std::vector<AppConfigLocation> locations = AppConfig::ads;
    if (TestAdsEnabled()) TestAdsWrapper::AddTestPlacements(locations);

    for (const AppConfigLocation& configured : locations) {
        for (const AppConfigAd& ad : configured.ad) {
            if (!ad.enabled) continue;
            auto location = std::make_shared<AdLocation>(AdLocationKeyword(configured.keyword));
            location->location_id = configured.location_id;
            location->campaign_id = ad.campaign_id;
            location->ad_id = ad.ad_id;
            location->fill_rate = ad.fill_rate;
            location->priority = ad.priority;
            ad_locations.push_back(location);

            std::shared_ptr<AdData> slot;
            for (const auto& existing : unique_ads) {
                // Two keywords that both use network 5 with the same key and type give two
                // locations but one slot, so the ad is loaded once for both. key_no_comp is not
                // compared; the slot keeps the one from the first placement.
                if (existing->ad_network_id == ad.ad_network_id && existing->key == ad.key && existing->type == ad.type) {
                    slot = existing;
                    break;
                }
            }
            if (slot) {
                // A raw pointer to the latest location sharing the slot; ad_locations or the
                // retired list must keep that location alive.
                slot->ad_location = location.get();
            } else {
                slot = std::make_shared<AdData>(ad.ad_network_id, ad.key, ad.key_no_comp, ad.type, location.get());
                unique_ads.push_back(slot);
            }
            location->ad = slot;
        }
    }

    // erase already returns the next element, so the iterator is advanced by hand only when the
    // slot is kept.
    for (auto it = unique_ads.begin(); it != unique_ads.end();) {
        AdData& slot = **it;
        std::shared_ptr<AdService> service;
        for (const auto& candidate : ad_services) {
            if (candidate->service_id == slot.ad_network_id) {
                service = candidate;
                break;
            }
        }
        if (!service) {
            // Its locations still point at it, but it never loads, so they are never ready.
            it = unique_ads.erase(it);
            continue;
        }
        // The slot gets a raw pointer, so the adapter has to stay in ad_services as long as the
        // slot is in use.
        slot.SetAdService(service.get());
        service->ads.push_back(*it);
        ++it;
    }
}

}  // namespace Plumora

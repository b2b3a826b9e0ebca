#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdData.h"
#include "ads/AdLocation.h"
#include "ads/AdService.h"
#include "ads/AdServiceRegistry.h"
#include "ads/AdServices.h"
#include "kit/config/AppConfigData.h"
#include "tests/support/KitTest.h"

namespace adstest {

/// A scripted network adapter: loads wait for Answer, shows need `ready`, closes come from Close.
class FakeAdService : public Plumora::AdService {
public:
    explicit FakeAdService(int id) { service_id = id; }

    void Init() override {
        if (throwOnInit) throw std::runtime_error("bridge unreachable");
        state = STATE_ENABLED;
    }
    bool LoadAd(Plumora::AdData& ad, const Plumora::AdPreferences*) override {
        if (ad.state != Plumora::AdData::STATE_EMPTY) return false;
        loads.push_back(ad.key);
        ad.SetStartedLoading();
        return true;
    }
    bool ShowAd(Plumora::AdData& ad) override {
        AdService::ShowAd(ad);
        if (!ready) return false;
        shows.push_back(ad.key);
        ad.SetEmpty();
        state = STATE_SHOWING_AD;
        return true;
    }
    void Close(bool completed) { AdCompleted(completed); }

    bool ready = true;
    bool throwOnInit = false;
    std::vector<std::string> loads;
    std::vector<std::string> shows;
};

/// Every adapter the facade makes for ids 3, 4, 7 and 17 is a FakeAdService, kept in `made`.
inline std::vector<std::shared_ptr<FakeAdService>>& Made() {
    static std::vector<std::shared_ptr<FakeAdService>> made;
    return made;
}

inline void UseFakeAdapters() {
    const std::pair<int, const char*> names[] = {{3, "Plumora.SuperAwesomeWrapper"},
                                                 {4, "Plumora.KidozWrapper"},
                                                 {7, "Plumora.IronSourceWrapper"},
                                                 {17, "Plumora.Ads.PlumAdsWrapper"}};
    Made().clear();
    for (auto [id, name] : names) {
        Plumora::AdServiceRegistry::Register(name, [id = id] {
            auto service = std::make_shared<FakeAdService>(id);
            Made().push_back(service);
            return service;
        });
    }
}

/// A network entry of the configuration.
inline nlohmann::json Network(int id, const std::string& title, nlohmann::json settings = nlohmann::json::object()) {
    settings["enabled"] = settings.value("enabled", true);
    settings["key1"] = settings.value("key1", std::string("key-") + std::to_string(id));
    settings["allow_no_comp"] = settings.value("allow_no_comp", true);
    return {{"ad_network_id", id}, {"keyword", title}, {"title", title}, {"settings", settings}};
}

/// A placement of a location.
inline nlohmann::json Placement(int network, const std::string& key, const std::string& type, int fillRate = 100,
                                int priority = 0, int adId = 1, int campaign = 1) {
    return {{"campaign_id", campaign}, {"ad_id", adId},        {"ad_network_id", network}, {"fill_rate", fillRate},
            {"priority", priority},    {"enabled", true},      {"key", key},               {"key_no_comp", key + "_nc"},
            {"type", type}};
}

/// Kit fixture with the facade configured from a document and stepped frame by frame.
class AdsTest : public testsupport::KitTest {
protected:
    AdsTest() {
        SavedData::Init();
        UseFakeAdapters();
    }

    /// Settings that make ads run, with no spacing unless the test gives some.
    static nlohmann::json BaseSettings() {
        return {{"ads_enabled", true},       {"rewarded_ads_enabled", true}, {"interstitial_ads_enabled", true},
                {"first_ad_delay", 0},       {"next_ad_delay", 0},           {"forced_video_ad_interval", 0},
                {"ad_reward_time", 10.0}};
    }

    /// Publishes the document and runs the facade up to its configuration step.
    void Configure(nlohmann::json settings, const nlohmann::json& networks, const nlohmann::json& locations) {
        nlohmann::json document{{"settings", settings}, {"ad_networks", networks}, {"ads", locations}};
        Plumora::AppConfigData data;
        from_json(document, data);
        Plumora::AppConfig::info = data.info;
        Plumora::AppConfig::settings = data.settings;
        Plumora::AppConfig::ads = data.ads;
        Plumora::AppConfig::ad_networks = data.ad_networks;
        Plumora::AppConfig::state = Plumora::AppConfig::STATE_LOADED;
        Plumora::AdServices::Init();
        Frame();
    }

    /// One engine frame, then the facade's step (as the kit start-up runs it).
    void Frame(float dt = kFrame) {
        StepFrames(1, dt);
        Plumora::AdServices::Update();
    }
    /// Frames until `seconds` of unscaled time have passed.
    void Seconds(double seconds, float dt = kFrame) {
        for (double t = 0; t < seconds - 1e-6; t += dt) Frame(dt);
    }

    /// Sends the in-house event log to `server` ("/log"), uncapped.
    static void UseEventLog(const testsupport::LoopbackServer& server) {
        Plumora::BrenvoltWrapper::logging_url = server.Url("/log");
        Plumora::BrenvoltWrapper::enabled = true;
        Plumora::BrenvoltWrapper::initialized = true;
        Plumora::BrenvoltWrapper::max_events_per_session = 1000;
    }
    /// The "type" values of the event-log requests received so far.
    static std::vector<std::string> EventLogTypes(const testsupport::LoopbackServer& server) {
        std::vector<std::string> types;
        for (const auto& request : server.Requests())
            if (request.path == "/log") types.push_back(Param(request, "type"));
        // Fire-and-forget requests may arrive in any order.
        std::sort(types.begin(), types.end());
        return types;
    }

    FakeAdService& Adapter(int id) {
        for (auto& service : Made())
            if (service->service_id == id) return *service;
        throw std::runtime_error("no adapter " + std::to_string(id));
    }
    /// Answers every loading slot of an adapter as loaded.
    static void LoadAll(FakeAdService& service) {
        for (auto& slot : service.ads)
            if (slot->state == Plumora::AdData::STATE_LOADING) slot->SetLoaded();
    }
};

}  // namespace adstest

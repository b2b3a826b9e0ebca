#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Plumora {
class AdData;
}

namespace Plumora::Utils::Debug::Console {

/// One ad slot on the "Ads" page: its load state, retry budget and a button that shows it now.
class AdServiceData : public engine::Behaviour {
public:
    engine::Ref<engine::Text> title_obj;
    engine::Ref<engine::Image> button_image;
    engine::Ref<engine::Text> button_text;
    std::shared_ptr<AdData> ad_data;

    void Init(std::shared_ptr<AdData> _ad_data);
    /// Asks the slot's adapter to show it, only when it is loaded.
    void ShowAd();
    /// "<title>, type: <type>, max load attempts: M, loads left: L, next load: N."
    static std::string Title(const AdData& ad);

    void Update() override;

private:
    void Paint();
};

/// The "Ads" page: where the mediation stands (configuration, facade, privacy flags, the last
/// completed ad) and one row per ad slot once the facade is up.
class ContentAds : public engine::Behaviour {
public:
    static inline engine::Ref<ContentAds> instance;

    engine::Ref<engine::RectTransform> scroll_panel;
    engine::Ref<engine::Text> last_ad_info;
    engine::Ref<engine::Text> consent_age_info;
    engine::Ref<engine::Text> loading_app_config;
    std::vector<engine::Ref<AdServiceData>> ad_service_data;
    bool waiting_for_app_config = true;

    void UpdateLastAdInfo(const std::string& _text);
    void UpdateInfo();
    /// Puts the facade back to loading its configuration, which runs its set-up again.
    void EnableAds();
    /// The live page's UpdateInfo, when there is one.
    static void RefreshInfo();
    /// The status while waiting, for the configuration and facade states; empty once the rows come.
    static std::string Status(int appConfigState, int adServicesState);

    /// Becomes the live page and takes the last-ad reports, when it is made (its window may be hidden).
    void Init();
    void Update() override;
    void OnDestroy() override;

private:
    void CreateRows();
};

/// The "Stats" page: the facade's forced-ad timers and show counters.
class ContentStats : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text_forced_ads_timeout;
    engine::Ref<engine::Text> text_forced_ads_branch_end_timeout;
    engine::Ref<engine::Text> text_interstitial_show_counter;
    engine::Ref<engine::Text> text_interstitial_video_show_counter;
    engine::Ref<engine::Text> text_rewarded_show_counter;
    engine::Ref<engine::Text> text_total_ads_shown_counter;

    /// A timer as the page shows it: ".##" when above 0, else "Ready To Show".
    static std::string Timeout(double seconds);

    void Start() override;
    void Update() override;
};

ContentAds* BuildAdsPage(engine::GameObject* page);
ContentStats* BuildStatsPage(engine::GameObject* page);

}  // namespace Plumora::Utils::Debug::Console

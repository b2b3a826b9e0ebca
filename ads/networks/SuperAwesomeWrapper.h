#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/AdService.h"
#include "platform/sdk/SuperAwesomeSdk.h"

namespace Plumora {

/// The adapter of network 3 over the SuperAwesome SDK: interstitials and rewarded videos. A
/// slot's key lists placement ids separated by ";": a load picks one at random, a show the first
/// that holds an ad. With no SDK on the platform it logs one line and stays disabled.
class SuperAwesomeWrapper : public AdService, public platform::ISuperAwesomeListener {
public:
    /// The current ad counts as watched.
    bool completed = false;
    std::string app_key;

    SuperAwesomeWrapper() { service_id = SERVICE_SUPER_AWESOME; }

    void SetData(const AppConfigAdNetwork& _data) override;
    void Init() override;
    bool LoadAd(AdData& _ad, const AdPreferences* _ad_load_preferences) override;
    bool ShowAd(AdData& _ad) override;

    /// The slot's placement ids (its no-comp key for a player over the age limit).
    std::vector<int> PlacementIds(const AdData& _ad) const;
    int SelectKeyForLoad(const AdData& _ad) const;
    int SelectKeyForShow(const AdData& _ad) const;
    /// Each text as a whole number; text that is not one gives 0.
    static std::vector<int> ParseStringArrToIntArr(const std::vector<std::string>& _strings_array);

    void InterstitialEvent(int _placement_id, platform::SAEvent _event) override;
    void RewardedVideoEvent(int _placement_id, platform::SAEvent _event) override;

private:
    void HandleEvent(const char* kind, const std::string& type, int placementId, platform::SAEvent event);
    void Log(const std::string& message) const;

    std::shared_ptr<platform::ISuperAwesomeSdk> sdk_;
};

}  // namespace Plumora

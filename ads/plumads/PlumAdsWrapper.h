#pragma once
#include <memory>
#include <string>

#include "ads/AdService.h"
#include "ads/plumads/ConversionModel.h"
#include "ads/plumads/PlumAdsEvent.h"
#include "engine/core/Event.h"

namespace Plumora::Ads {

/// The maker's own ad SDK as network 17 of the mediation: configures the SDK from the app
/// configuration, starts it, turns load and show requests of five ad types into SDK calls and the
/// SDK's events into slot states, completion and tracking. Without a native side it logs one line
/// and stays disabled.
class PlumAdsWrapper : public AdService {
public:
    /// Whether the full-screen ad on screen counts as completed.
    bool completed = false;
    /// The shared-data suite handed to the SDK (an app-group identifier of the maker; a build setting).
    static inline std::string shared_data_name = "group.com.plumora.shared";
    /// Raised with the SDK's model (or none) when it reports a new conversion model.
    static inline engine::Event<const std::optional<ConversionModel>&> ConversionModelUpdatedEvent{true};

    PlumAdsWrapper();

    void Init() override;
    bool LoadAd(AdData& ad, const AdPreferences* preferences) override;
    void HidePanelAd(bool show_animation) override;
    bool ShowAd(AdData& ad) override;
    void Update() override { AdService::Update(); }

    /// The handlers of the SDK's events.
    void HandleEvent(const PlumAdsEvent& event);

private:
    void Log(const std::string& message) const;
    void Track(const std::string& event, const std::string& type) { TrackEvent(event, location_showing, type, nullptr); }
    /// Error events: anything but a time-out ends the show as not completed.
    void ErrorRule(const char* what, const PlumAdsEvent& event);
    void Subscribe();
};

}  // namespace Plumora::Ads

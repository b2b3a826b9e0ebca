/*
 * Checks how the ad facade behaves when the networks it is configured with have no SDK. The test
 * registers the adapters, configures networks and placements, and lets a minute pass. It then
 * looks at the service states, the log, the ad slots and the answers to show requests.
 */
#include <gtest/gtest.h>

#include "ads/networks/IronSourceWrapper.h"
#include "ads/networks/KidozWrapper.h"
#include "ads/networks/SuperAwesomeWrapper.h"
#include "ads/plumads/PlumAds.h"
#include "ads/plumads/PlumAdsWrapper.h"
#include "engine/core/GameObject.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using Plumora::AdLocation;
using Plumora::AdServices;

namespace {

class AbsentSdksTest : public AdsTest {};

TEST_F(AbsentSdksTest, EveryNetworkLogsOneLineStaysOffAndNoLocationAnswers) {
    // The real adapters over this platform's absent SDKs and Java side.
    Plumora::AdServiceRegistry::Register("Plumora.IronSourceWrapper", [] { return std::make_shared<Plumora::IronSourceWrapper>(); });
    Plumora::AdServiceRegistry::Register("Plumora.KidozWrapper", [] { return std::make_shared<Plumora::KidozWrapper>(); });
    Plumora::AdServiceRegistry::Register("Plumora.SuperAwesomeWrapper", [] { return std::make_shared<Plumora::SuperAwesomeWrapper>(); });
    Plumora::AdServiceRegistry::Register("Plumora.Ads.PlumAdsWrapper", [] { return std::make_shared<Plumora::Ads::PlumAdsWrapper>(); });
    engine::GameObject::Create("Plumora")->AddComponent<Plumora::Ads::PlumAds>();
    // The first number of a placement names its network: 7 ties "a" and "e" to IronSource. The
    // first location draws on all four networks, the second on two, so both a full and a partial
    // mix are covered.
    Configure(BaseSettings(),
              {Network(7, "IronSource"), Network(4, "Kidoz", {{"key2", "token"}}), Network(3, "SuperAwesome"),
               Network(17, "PlumAds")},
              {{{"keyword", "between_scenes"},
                {"ad", {Placement(7, "a", "interstitial"), Placement(4, "b", "interstitial"), Placement(3, "1", "interstitial"),
                        Placement(17, "d", "interstitial")}}},
               {{"keyword", "purchase_live"}, {"ad", {Placement(7, "e", "video"), Placement(17, "f", "video")}}}});
    // A long wait, so that a network that tried to start again would show up in the states or as a
    // repeated log line.
    Seconds(60);
    // Stops the test here if a service was not made; the loop below would pass on an empty list.
    ASSERT_EQ(AdServices::ad_services.size(), 4u);
    for (const auto& service : AdServices::ad_services) EXPECT_EQ(service->state, Plumora::AdService::STATE_DISABLED) << service->title;
    // The count must be exactly one: zero means a silent failure, more means the line is repeated.
    for (const char* line : {"IronSource Mediation: no SDK on this platform; the network stays off",
                             "Kidoz: no SDK on this platform; the network stays off",
                             "SuperAwesome: no SDK on this platform; the network stays off",
                             "PlumAds: no native SDK on this platform; the network stays off"})
        EXPECT_EQ(log.Count(line), 1) << line << "\n" << log.Dump();
    for (const auto& slot : AdServices::unique_ads) EXPECT_EQ(slot->state, Plumora::AdData::STATE_EMPTY) << slot->key;
    int calls = 0;
    // A false result means the callback is not called, so the caller has to carry on by itself.
    EXPECT_FALSE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES, [&](bool) { ++calls; }));
    EXPECT_FALSE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool) { ++calls; }));
    // Gives a late callback time to arrive before the count is checked.
    Seconds(2);
    EXPECT_EQ(calls, 0);
}

}  // namespace

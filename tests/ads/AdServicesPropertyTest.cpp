#include <gtest/gtest.h>

#include <random>

#include "engine/audio/AudioListener.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using Plumora::AdData;
using Plumora::AdLocation;
using Plumora::AdService;
using Plumora::AdServices;

namespace {

/// Network 4 has no show lock, so only the facade's watchdog can end its silent shows.
class LocklessAdService : public FakeAdService {
public:
    LocklessAdService() : FakeAdService(4) {}
    void Update() override {}
};

class AdServicesPropertyTest : public AdsTest {};

TEST_F(AdServicesPropertyTest, RandomSessionsAnswerEveryShowOnceAndRestoreSoundAndTouches) {
    Plumora::AdServiceRegistry::Register("Plumora.KidozWrapper", [] {
        auto service = std::make_shared<LocklessAdService>();
        Made().push_back(service);
        return service;
    });
    nlohmann::json settings = BaseSettings();
    settings["first_ad_delay"] = 2;
    settings["next_ad_delay"] = 3;
    Configure(settings, {Network(7, "IronSource"), Network(4, "Kidoz")},
              {{{"keyword", "between_scenes"},
                {"ad", {Placement(7, "i7", "interstitial", 50), Placement(4, "i4", "interstitial", 50)}}},
               {{"keyword", "purchase_live"}, {"ad", {Placement(7, "v7", "video", 30), Placement(4, "v4", "video", 70)}}}});

    int totalStarted = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        int started = 0;
        std::vector<int> answers;  // calls per started show
        int touchesOff = 0;        // as the scene change does: off while its show runs

        for (int step = 0; step < 400; ++step) {
            switch (pick(7)) {
                case 0: {  // a caller asks for an ad
                    const auto& keyword = pick(2) ? AdLocation::KEYWORD_BETWEEN_SCENES : AdLocation::KEYWORD_PURCHASE_LIVE;
                    const int index = static_cast<int>(answers.size());
                    answers.push_back(0);
                    ++touchesOff;
                    const bool shown = AdServices::ShowAd(keyword, [&answers, &touchesOff, index](bool) {
                        ++answers[static_cast<size_t>(index)];
                        --touchesOff;
                    });
                    if (shown) {
                        ++started;
                    } else {
                        --touchesOff;
                        answers[static_cast<size_t>(index)] = 1;  // never called: counts as its one answer
                    }
                    break;
                }
                case 1:  // the SDKs answer loads
                    for (auto& service : Made())
                        for (auto& slot : service->ads)
                            if (slot->state == AdData::STATE_LOADING) pick(3) ? slot->SetLoaded() : slot->SetEmpty();
                    break;
                case 2:  // an SDK closes its ad (sometimes twice, or when nothing shows)
                    for (auto& service : Made())
                        if (pick(2)) service->Close(pick(2) == 0);
                    break;
                case 3:
                    for (auto& service : Made()) service->ready = pick(4) != 0;
                    break;
                case 4:
                    AdServices::OnApllicationPause(true);
                    AdServices::OnApllicationPause(false);
                    break;
                case 5:
                    clock->Advance(pick(15));
                    Frame(0.5f);
                    break;
                default:
                    Frame();
                    break;
            }
            // The show runs, for the game, from ShowAd's true until the facade sees it end.
            const bool showing = AdServices::state == AdServices::STATE_SHOWING_AD;
            ASSERT_EQ(engine::AudioListener::volume(), showing ? 0.0f : 1.0f) << "step " << step;
            for (int calls : answers) ASSERT_LE(calls, 1) << "step " << step;
        }
        // Let every show end, through its SDK, show lock or the watchdog.
        Seconds(65, 0.25f);
        for (size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i], 1) << "show " << i;
        EXPECT_EQ(touchesOff, 0);
        EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
        EXPECT_NE(AdServices::state, AdServices::STATE_SHOWING_AD);
        totalStarted += started;
    }
    EXPECT_GT(totalStarted, 100) << "the sessions must really show ads";
}

}  // namespace

/*
 * Drives the AdServices state machine by hand, with no ad networks configured. A test publishes
 * settings, marks AppConfig as loaded and calls Update or ReadAppConfig, then reads the static
 * fields and the log line that states the privacy values in effect. Saved values have to be
 * written before Init, which reads them.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/KitTest.h"
#include "ads/AdServices.h"
#include "engine/audio/AudioListener.h"

using Plumora::AdServices;
using Plumora::AppConfig;

namespace {

class AdServicesTest : public testsupport::KitTest {
protected:
    AdServicesTest() { SavedData::Init(); }

    // Publishes settings without any networks and sets the loaded state directly; AdServices stays
    // in STATE_LOADING_CONFIG until it sees that state.
    void LoadConfig(const nlohmann::json& settings) {
        PublishConfig({{"settings", settings}});
        AppConfig::state = AppConfig::STATE_LOADED;
    }
};

TEST_F(AdServicesTest, WaitsForTheConfigurationThenSettlesDisabledWithoutAdapters) {
    SavedData::SetInt(AdServices::AGE_OVER_KIDS_PROTECTION_LIMIT_KEY, 1);
    SavedData::SetInt(AdServices::DATA_COLLECTION_CONSENT_KEY, 1);
    SavedData::SetInt(AdServices::USER_AGE_KEY, 9);
    AdServices::Init();
    EXPECT_EQ(AdServices::state, AdServices::STATE_LOADING_CONFIG);
    EXPECT_TRUE(AdServices::age_over_kids_protection_limit);
    EXPECT_TRUE(AdServices::consent_to_collect_data);
    EXPECT_EQ(AdServices::user_age, 9);

    StepFrames(1);
    AdServices::Update();
    EXPECT_EQ(AdServices::state, AdServices::STATE_LOADING_CONFIG);
    EXPECT_FALSE(AdServices::ad_services_initialized);

    LoadConfig({{"ads_enabled", true}, {"first_ad_delay", 120}, {"next_ad_delay", 45}, {"forced_video_ad_interval", 300}});
    StepFrames(1);
    AdServices::Update();
    EXPECT_TRUE(log.Has("Initializing AdServices with age over True, age 9, data True")) << log.Dump();
    // ads_enabled is true, yet without an adapter there is nothing to serve, so the state settles
    // on disabled.
    EXPECT_EQ(AdServices::state, AdServices::STATE_DISABLED);
    // Exactly 120, because the Update that reads the configuration only sets the countdown; the
    // next one starts to lower it.
    EXPECT_EQ(AdServices::forced_ads_timeout, 120);
    EXPECT_EQ(AdServices::next_ad_delay, 45);
    EXPECT_EQ(AdServices::forced_location_delay, 300);

    // The forced-ad countdowns keep running, without a floor, in every state.
    StepFrames(1);
    AdServices::Update();
    EXPECT_LT(AdServices::forced_ads_timeout, 120);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(AdServicesTest, PrivacyOverridesAndConsentUnderTheAgeLimit) {
    struct Case {
        const char* name;
        bool ageOver;
        bool consent;
        nlohmann::json settings;
        const char* expectedLog;
    };
    const Case cases[] = {
        {"consent never stands under the age limit", false, true, {{"ads_enabled", false}},
         "Initializing AdServices with age over False, age 1, data False"},
        {"age override", true, true,
         {{"override_privacy_comp", true}, {"override_age_settings", true}},
         "Initializing AdServices with age over False, age 1, data False"},
        {"data override", true, true,
         {{"override_privacy_comp", true}, {"override_data_settings", true}},
         "Initializing AdServices with age over True, age 1, data False"},
        {"no override without the main switch", true, true, {{"override_data_settings", true}},
         "Initializing AdServices with age over True, age 1, data True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes before the fields are set, or it would wipe them.
        AdServices::ResetForTests();
        // The first two cases expect the same text, so without clearing the log the second could
        // pass on the line left by the first.
        log.Clear();
        // Consent depends on the age flag: the age override turns the flag off and so drops the
        // consent too, while the data override drops the consent alone.
        AdServices::age_over_kids_protection_limit = c.ageOver;
        AdServices::consent_to_collect_data = c.consent;
        LoadConfig(c.settings);
        AdServices::ReadAppConfig();
        EXPECT_TRUE(log.Has(c.expectedLog)) << log.Dump();
        EXPECT_EQ(AdServices::state, AdServices::STATE_DISABLED);
    }
}

TEST_F(AdServicesTest, PendingCallbackIsAnsweredOnceWhenDisabled) {
    int calls = 0;
    bool outcome = true;
    AdServices::ad_completed = false;
    AdServices::m_onAdFinishedCallback = [&](bool success) {
        ++calls;
        outcome = success;
    };
    // Neither Init nor a configuration has run, yet Update still has to answer the waiting caller
    // with false and forget the callback, so that the second Update stays silent.
    AdServices::Update();
    AdServices::Update();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(outcome);
}

}  // namespace

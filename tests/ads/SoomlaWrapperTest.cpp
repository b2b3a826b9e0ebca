/*
 * Checks how the start of the ad-quality SDK holds back the app configuration. Without a key the
 * configuration is loaded as soon as it is parsed; with one it stays loading until the SDK answers
 * or the init timeout runs out. The tests pass a small JSON text to AppConfig::InitData and read
 * the outcome from the configuration state, the recorder and the saved data. The SDK starts inside
 * that call, so the timeout and a saved user id have to be set before it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/EngineTest.h"
#include "ads/KitAds.h"
#include "ads/SoomlaWrapper.h"
#include "engine/core/Random.h"
#include "foundation/common/KitSettings.h"
#include "foundation/common/TimeUtils.h"
#include "foundation/save/SavedData.h"
#include "kit/config/AppConfig.h"
#include "platform/sdk/AdQualitySdk.h"
#include "platform/sdk/recording/RecordingAdQualitySdk.h"

using Plumora::AppConfig;
using Plumora::SoomlaWrapper;

namespace {

using namespace std::chrono_literals;

// The key is pasted in without escaping, so a quote or backslash in it would break the JSON.
std::string ConfigWithKey(const std::string& key) {
    return R"({"info":{"bundle_id":"com.plumora.app.pets"},"settings":{"soomla_app_key":")" + key + R"("}})";
}

class SoomlaWrapperTest : public testsupport::EngineTest {
protected:
    SoomlaWrapperTest() {
        Plumora::KitAds::Register();  // the configuration starts the ad-quality SDK through the kit's ads
        platform::AdQualitySdk::SetCurrent(sdk);
        SavedData::Init();
    }
    ~SoomlaWrapperTest() override {
        platform::AdQualitySdk::SetCurrent(nullptr);
        // The factory is static; a scripted one left in place would feed later tests.
        engine::Random::SetFreshFactory(nullptr);
    }
    /// As a new test starts, for a test that runs several starts.
    static void ResetStatics() {
        // The sdk recorder is not replaced here, so it serves all the starts of one test.
        AppConfig::ResetForTests();
        SoomlaWrapper::ResetForTests();
        Plumora::KitSettings::ResetForTests();
        Plumora::Utils::TimeUtils::SetPublishedUnscaledDeltaTimeCap(std::nullopt);
    }

    static bool Loading() { return AppConfig::state == AppConfig::STATE_LOADING; }

    std::shared_ptr<platform::RecordingAdQualitySdk> sdk = std::make_shared<platform::RecordingAdQualitySdk>();
};

TEST_F(SoomlaWrapperTest, WithoutAKeyTheConfigurationIsLoadedInItsParse) {
    ASSERT_TRUE(AppConfig::InitData(ConfigWithKey("")));
    EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADED);
    EXPECT_TRUE(log.Has("SoomlaWrapper:Init Soomla app key is null or empty, app key: "));
    EXPECT_FALSE(SoomlaWrapper::is_initialized());
    EXPECT_TRUE(sdk->calls().empty());
    EXPECT_FALSE(SavedData::HasKey(SoomlaWrapper::SOOMLA_UID_KEY));
}

TEST_F(SoomlaWrapperTest, ASilentSdkLeavesTheConfigurationLoadingUntilTheTimeOut) {
    SoomlaWrapper::SetInitTimeoutForTests(500ms);
    ASSERT_TRUE(AppConfig::InitData(ConfigWithKey("app-key-1")));
    EXPECT_TRUE(Loading());
    EXPECT_TRUE(AppConfig::initializing_app_config_data);
    EXPECT_TRUE(SoomlaWrapper::is_initialized());
    // Consent has to be passed before the SDK is initialised.
    EXPECT_EQ(sdk->calls(), (std::vector<std::string>{"SetUserConsent(false)", "Initialize(app-key-1)"}));

    ASSERT_EQ(sdk->initCalls().size(), 1u);
    const auto call = sdk->initCalls()[0];
    EXPECT_FALSE(call.testMode);
    ASSERT_EQ(call.userId.size(), 10u);
    // npos means that no character lies outside the alphabet.
    EXPECT_EQ(call.userId.find_first_not_of(SoomlaWrapper::UID_ALPHABET), std::string::npos);
    EXPECT_EQ(SavedData::GetString(SoomlaWrapper::SOOMLA_UID_KEY, ""), call.userId);

    std::this_thread::sleep_for(100ms);
    StepFrames(1);
    EXPECT_TRUE(Loading());
    // The loop sleeps without stepping frames, so the timeout has to finish the loading without
    // help from the main-thread queue. The five seconds keep a failure from hanging the run.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (Loading() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADED);
    EXPECT_FALSE(AppConfig::initializing_app_config_data);
}

TEST_F(SoomlaWrapperTest, EitherAnswerOfTheSdkMarksTheConfigurationLoaded) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success ? "success" : "failure");
        ResetStatics();
        // An hour keeps the timeout out of the way, so the change of state can come from the
        // answer alone.
        SoomlaWrapper::SetInitTimeoutForTests(1h);
        ASSERT_TRUE(AppConfig::InitData(ConfigWithKey("app-key-2")));
        ASSERT_TRUE(success ? sdk->AnswerInitSuccess()
                            : sdk->AnswerInitFailed(platform::AdQualityInitError::NoNetwork, "no route"));
        // The answer comes through the main-thread queue, in the next frame.
        EXPECT_TRUE(Loading());
        StepFrames(1);
        EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADED);
        EXPECT_FALSE(AppConfig::initializing_app_config_data);
        // The log is not cleared between passes. Success runs first and finds no failure line; the
        // other order would leave one behind.
        EXPECT_EQ(log.Count("Ad Quality Sdk Init Failed: NoNetwork, error: no route"), success ? 0 : 1);
    }
}

TEST_F(SoomlaWrapperTest, ASavedUserIdIsReusedAndTheSdkStartsOnce) {
    SoomlaWrapper::SetInitTimeoutForTests(1h);
    SavedData::SetString(SoomlaWrapper::SOOMLA_UID_KEY, "Q1W2E3R4T5");
    ASSERT_TRUE(AppConfig::InitData(ConfigWithKey("app-key-3")));
    // A second direct start must not reach the SDK again.
    SoomlaWrapper::Init();
    ASSERT_EQ(sdk->initCalls().size(), 1u);
    EXPECT_EQ(sdk->initCalls()[0].userId, "Q1W2E3R4T5");
}

TEST_F(SoomlaWrapperTest, RandomStringDrawsEachCharacterFromTheAlphabet) {
    engine::Random::SetFreshFactory([] {
        auto scripted = std::make_unique<engine::ScriptedRandom>();
        // The values are indexes into the alphabet, letters first and digits after: 0 is A, 25 is
        // Z, 26 is 0 and 35 is 9.
        for (int value : {0, 25, 26, 35}) scripted->PushInt(value);
        return scripted;
    });
    EXPECT_EQ(SoomlaWrapper::RandomString(4), "AZ09");
}

}  // namespace

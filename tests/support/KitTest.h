#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"
#include "ads/AdServices.h"
#include "ads/AdsOverTimeTracker.h"
#include "ads/KitAds.h"
#include "ads/SoomlaWrapper.h"
#include "ads/plumads/PlumAds.h"
#include "debug/ContentSDKDebugging.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/camera/Screen.h"
#include "foundation/common/KitSettings.h"
#include "foundation/common/TimeUtils.h"
#include "foundation/save/SavedData.h"
#include "kit/abtesting/ABTesting.h"
#include "kit/abtesting/ABTestingWrapper.h"
#include "kit/config/AppConfig.h"
#include "kit/config/AppConfigData.h"
#include "kit/analytics/BrenvoltWrapper.h"
#include "kit/analytics/FirebaseWrapper.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "kit/Plumora.h"
#include "kit/utils/ZipSnapshotArchives.h"
#include "kit/analytics/SingularWrapper.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/EventAnalyticsSdk.h"
#include "platform/tasks/MainThreadQueue.h"
#include "platform/PreferenceStore.h"
#include "platform/sdk/recording/RecordingAttributionSdk.h"
#include "platform/sdk/recording/RecordingEventAnalyticsSdk.h"
#include "platform/SystemInfo.h"
#include "platform/Url.h"

namespace testsupport {

/// Hands the draws of "fresh" generators to the test's scripted random source.
class ForwardingRandom : public engine::IRandom {
public:
    explicit ForwardingRandom(std::shared_ptr<engine::IRandom> target) : target_(std::move(target)) {}
    int Range(int minInclusive, int maxExclusive) override { return target_->Range(minInclusive, maxExclusive); }
    float Range(float min, float max) override { return target_->Range(min, max); }
    double NextDouble() override { return target_->NextDouble(); }

private:
    std::shared_ptr<engine::IRandom> target_;
};

/// Recording analytics and attribution SDKs, kit settings of the test's choosing and fresh
/// generators that draw from `random`. (The kit's static services are back at their start values
/// after every test through the test base.)
class KitTest : public EngineTest {
protected:
    KitTest() {
        Plumora::KitAds::Register();
        Plumora::Utils::ZipSnapshotArchives::Register();
        platform::EventAnalyticsSdk::SetCurrent(analytics);
        platform::AttributionSdk::SetCurrent(attribution);
        engine::Random::SetFreshFactory([target = random] { return std::make_unique<ForwardingRandom>(target); });
        UseKitSettings(nlohmann::json::object());
    }
    ~KitTest() override {
        platform::EventAnalyticsSdk::SetCurrent(nullptr);
        platform::AttributionSdk::SetCurrent(nullptr);
        engine::Random::SetFreshFactory(nullptr);
    }

    /// Kit settings from `values` (the other keys at their defaults).
    void UseKitSettings(const nlohmann::json& values) {
        auto asset = std::make_shared<engine::TextAsset>();
        asset->text = values.dump();
        engine::Resources::Register(Plumora::KitSettings::RESOURCE_PATH, asset);
        Plumora::KitSettings::Reload();
    }

    /// Publishes a configuration document as a parse would, without its follow-up steps.
    static void PublishConfig(const nlohmann::json& document) {
        Plumora::AppConfigData data;
        from_json(document, data);
        Plumora::AppConfig::info = data.info;
        Plumora::AppConfig::settings = data.settings;
        Plumora::AppConfig::production_app_id = data.info.production_app_id;
    }

    /// Ends this run as the app quits (its last save written) and starts again over the same
    /// folder: the saved data is read back from disk.
    void Relaunch() {
        SavedData::Save();
        ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
        SavedData::ResetForTests();
        platform::PreferenceStore::Init(dataDir);
        SavedData::Init();
    }

    /// Ends this run as a killed process ends: no last save (writes already under way finish, as
    /// their atomic rename leaves one whole file either way); then a new engine and fresh kit
    /// statics over the same folder, as the next start of the app.
    void KillAndRestart() {
        ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
        engine.reset();
        engine::EventRegistry::ClearAll();
        platform::MainThreadQueue::Clear();
        ResetKit();
        UseKitSettings(nlohmann::json::object());
        platform::PreferenceStore::Init(dataDir);
        engine = std::make_unique<engine::Engine>();
    }

    /// The decoded value of `key` in a URL's query; "<absent>" when it has none.
    static std::string QueryValue(const std::string& url, const std::string& key) {
        size_t start = url.find('?');
        while (start != std::string::npos) {
            size_t end = url.find('&', start + 1);
            std::string item = url.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
            size_t eq = item.find('=');
            if (item.substr(0, eq) == key) return platform::UrlUnescape(eq == std::string::npos ? "" : item.substr(eq + 1));
            start = end;
        }
        return "<absent>";
    }

    /// The value of `key` in a request the loopback server received; "<absent>" when it has none.
    static std::string Param(const RecordedRequest& request, const std::string& key) {
        for (const auto& [name, value] : request.query)
            if (name == key) return value;
        return "<absent>";
    }

    std::shared_ptr<platform::RecordingEventAnalyticsSdk> analytics =
        std::make_shared<platform::RecordingEventAnalyticsSdk>();
    std::shared_ptr<platform::RecordingAttributionSdk> attribution =
        std::make_shared<platform::RecordingAttributionSdk>();

private:
    /// The kit's statics as the next start of the app finds them, within one test.
    static void ResetKit() {
        SavedData::ResetForTests();
        Plumora::AppConfig::ResetForTests();
        Plumora::SoomlaWrapper::ResetForTests();
        Plumora::ABTesting::ResetForTests();
        ABTestingWrapper::ResetForTests();
        Plumora::AdServices::ResetForTests();
        Plumora::Ads::PlumAds::ResetForTests();
        Plumora::AdsOverTimeTracker::ResetForTests();
        Plumora::GoogleAnalytics::ResetForTests();
        Plumora::FirebaseWrapper::ResetForTests();
        Plumora::SingularWrapper::ResetForTests();
        Plumora::BrenvoltWrapper::ResetForTests();
        Plumora::Plumora::ResetForTests();
        Plumora::Utils::Debug::Console::ContentSDKDebugging::ResetForTests();
        Plumora::Utils::TimeUtils::SetPublishedUnscaledDeltaTimeCap(std::nullopt);
        platform::SystemInfo::Reset();
        engine::Screen::Reset();
    }
};

}  // namespace testsupport

#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/EngineTest.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "foundation/common/KitSettings.h"
#include "foundation/save/SavedData.h"
#include "kit/analytics/FirebaseWrapper.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"
#include "platform/sdk/recording/RecordingEventAnalyticsSdk.h"

/// A fresh saved-data store over the test's temporary data folder, with a recording analytics SDK
/// and kit settings of the test's choosing (no event service unless a test sets one).
class SavedDataFixture : public testsupport::EngineTest {
protected:
    SavedDataFixture() {
        platform::EventAnalyticsSdk::SetCurrent(analytics);
        UseEventService("");
    }
    ~SavedDataFixture() override {
        platform::EventAnalyticsSdk::SetCurrent(nullptr);
        engine::Random::SetFreshFactory(nullptr);
    }

    /// Points error reports at `baseUrl` (empty: none are sent).
    void UseEventService(const std::string& baseUrl) {
        auto settings = std::make_shared<engine::TextAsset>();
        settings->text = R"({"event_service_base_url": ")" + baseUrl + R"("})";
        engine::Resources::Register(Plumora::KitSettings::RESOURCE_PATH, settings);
        Plumora::KitSettings::Reload();
    }

    /// Waits for the background writes, then runs a frame so their completions and log lines arrive.
    void Flush() {
        ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
        StepFrames(1);
    }

    /// Ends this run and starts the program again over the same folder: the store and the
    /// preference store are read back from disk.
    void Relaunch() {
        Flush();
        SavedData::ResetForTests();
        platform::PreferenceStore::Init(dataDir);
        SavedData::Init();
    }

    std::filesystem::path File(const std::string& name) const { return dataDir / name; }
    std::string ReadFile(const std::string& name) const {
        auto text = platform::DataFolder::ReadAllText(File(name));
        return text ? text.value() : std::string("<missing>");
    }
    void WriteFile(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(platform::DataFolder::WriteAllText(File(name), text));
    }
    bool Exists(const std::string& name) const { return platform::DataFolder::FileExists(File(name)); }

    /// Events that reached the SDK (the wrapper is initialised first, as the kit start-up would).
    std::vector<platform::RecordingEventAnalyticsSdk::Event> AnalyticsEvents() {
        Plumora::FirebaseWrapper::InitializeFirebase();
        return analytics->events();
    }

    std::shared_ptr<platform::RecordingEventAnalyticsSdk> analytics =
        std::make_shared<platform::RecordingEventAnalyticsSdk>();
};

/*
 * Starts the whole kit from its intro scene and checks the order of its calls, its behavior as a
 * single instance, the ad overlay, and what pause, quit and an offline start do. RecordingServices
 * sits between the start-up component and the real services: it notes a call's name and then
 * forwards it, so order and real effects can be checked in the same run. The fixture registers the
 * scene and an embedded configuration, and a test that needs the recorder installs it before
 * loading the scene. Later steps are driven by engine frames, with waits where saves or hits
 * finish in the background.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/KitTest.h"
#include "ads/IntroSceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "platform/DataFolder.h"

using Plumora::KitServices;

namespace {

using namespace std::chrono_literals;

const std::string kBundleLine = "Bundle ID: com.plumora.fluffins, platform: Android, package version: 2021-02-25";

/// The real services, with every call the start-up makes written down first.
class RecordingServices : public KitServices {
public:
    explicit RecordingServices(testsupport::LogCapture& log) : log_(log) {}

    std::vector<std::string> calls;
    /// The ads state the overlay is shown for; the real one when empty.
    std::optional<int> adState;
    // Taken at the moment of the first call, because the finished log alone could not show that
    // the line came before it.
    bool bundleLineBeforeFirstInit = false;

    void InitSavedData() override {
        // This is read before forwarding, so nothing that the real initialization logs can affect
        // the answer.
        bundleLineBeforeFirstInit = log_.Has(kBundleLine);
        Call("SavedData.Init", [this] { KitServices::InitSavedData(); });
    }
    void InitAppConfig() override { Call("AppConfig.Init", [this] { KitServices::InitAppConfig(); }); }
    void InitABTesting() override { Call("ABTesting.Init", [this] { KitServices::InitABTesting(); }); }
    void InitAdServices() override { Call("AdServices.Init", [this] { KitServices::InitAdServices(); }); }
    void InitGoogleAnalytics() override { Call("GoogleAnalytics.Init", [this] { KitServices::InitGoogleAnalytics(); }); }
    void InitFPSTracker(Plumora::FPSTracker& t) override { Call("FPSTracker.Init", [&] { KitServices::InitFPSTracker(t); }); }
    void TrackLoaderPageview() override { Call("TrackPageview(Loader)", [this] { KitServices::TrackLoaderPageview(); }); }
    void InitStatsTrackerDebugService() override {
        Call("SDKDebug.InitDebugService(StatsTracker)", [this] { KitServices::InitStatsTrackerDebugService(); });
    }
    void UpdateSavedData() override { Call("SavedData.Update", [this] { KitServices::UpdateSavedData(); }); }
    void UpdateAppConfig() override { Call("AppConfig.Update", [this] { KitServices::UpdateAppConfig(); }); }
    void UpdateAdServices() override { Call("AdServices.Update", [this] { KitServices::UpdateAdServices(); }); }
    void UpdateGoogleAnalytics() override { Call("GoogleAnalytics.Update", [this] { KitServices::UpdateGoogleAnalytics(); }); }
    void UpdateFPSTracker(Plumora::FPSTracker& t) override { Call("FPSTracker.Update", [&] { KitServices::UpdateFPSTracker(t); }); }
    // This query is forwarded without being recorded, so reading the ads state does not show up in
    // the expected call lists.
    int AdServicesState() override { return adState ? *adState : KitServices::AdServicesState(); }
    void PauseAdServices(bool paused) override {
        Call(paused ? "AdServices.Pause(true)" : "AdServices.Pause(false)", [&] { KitServices::PauseAdServices(paused); });
    }
    void SaveSavedData() override { Call("SavedData.Save", [this] { KitServices::SaveSavedData(); }); }

private:
    template <class F> void Call(const char* name, F&& real) {
        // The name is stored before the real call runs, so a call made from inside another one
        // would be listed after it.
        calls.emplace_back(name);
        real();
    }
    testsupport::LogCapture& log_;
};

class PlumoraTest : public testsupport::KitTest {
protected:
    PlumoraTest() {
        // The scene is known by name, which lets a test load it a second time through the scene
        // manager.
        engine::SceneList::Register("Plumora_Intro", [] { Plumora::BuildKitStartup(); });
        // No configuration servers: the embedded document is used, at once and without its ad-quality wait.
        auto embedded = std::make_shared<engine::TextAsset>();
        // A track amount of 1 lets the tests here get analytics enabled without scripting a
        // sampling draw.
        embedded->text = R"({"info": {"bundle_id": "com.plumora.fluffins", "production_app_id": "2714", "country": "DE"},
                            "settings": {"ads_enabled": true, "ga_id": "UA-5-5", "ga_track_amount": 1}})";
        engine::Resources::Register(Plumora::AppConfig::CONFIG_FILE_NAME_ANDROID, embedded);
    }
    // The scene list is static, so it is emptied to keep the intro scene out of later tests.
    ~PlumoraTest() override { engine::SceneList::Clear(); }

    /// Records the start-up's calls from here on.
    RecordingServices& Record() {
        recorder = std::make_shared<RecordingServices>(log);
        Plumora::Plumora::SetServices(recorder);
        return *recorder;
    }

    void LoadIntro() { engine->LoadFirstScene(0); }

    int LiveStartups() const { return static_cast<int>(engine::FindObjectsOfType<Plumora::Plumora>(true).size()); }

    std::shared_ptr<RecordingServices> recorder;
};

// The complete list is compared, so a missing, repeated or extra call fails as well as a wrong
// order.
const std::vector<std::string> kInitOrder{"SavedData.Init",  "AppConfig.Init",       "ABTesting.Init",
                                          "AdServices.Init", "GoogleAnalytics.Init", "FPSTracker.Init",
                                          "TrackPageview(Loader)", "SDKDebug.InitDebugService(StatsTracker)"};
const std::vector<std::string> kFrameOrder{"SavedData.Update", "AppConfig.Update", "AdServices.Update",
                                           "GoogleAnalytics.Update", "FPSTracker.Update"};

TEST_F(PlumoraTest, IntroSceneStartsTheKitInOrderAndDrivesItEveryFrame) {
    RecordingServices& services = Record();
    LoadIntro();
    EXPECT_EQ(services.calls, kInitOrder);
    EXPECT_TRUE(services.bundleLineBeforeFirstInit) << log.Dump();
    EXPECT_EQ(log.Count(kBundleLine), 1);

    // The real services ran behind the recorder.
    EXPECT_TRUE(SavedData::initialized);
    // No frame has run yet, so the services that depend on the configuration are still in their
    // waiting states and the loader page is still queued.
    EXPECT_EQ(Plumora::ABTesting::state(), Plumora::ABTesting::STATE_INITIALIZING);
    EXPECT_EQ(Plumora::AdServices::state, Plumora::AdServices::STATE_LOADING_CONFIG);
    ASSERT_TRUE(Plumora::GoogleAnalytics::url_stack.has_value());
    EXPECT_EQ(QueryValue(Plumora::GoogleAnalytics::url_stack->at(0).url, "cd"), "Loader");
    EXPECT_EQ(Plumora::Utils::Debug::Console::ContentSDKDebugging::activated_debug_services,
              (std::vector{Plumora::Utils::Debug::SDKDebug::ServiceName::StatsTracker,
                           Plumora::Utils::Debug::SDKDebug::ServiceName::DeepLinking}));

    // Dropping the initialization calls leaves just the frame calls to compare: three frames of
    // five updates make 15 entries.
    services.calls.clear();
    StepFrames(3);
    std::vector<std::string> expected;
    for (int frame = 0; frame < 3; ++frame) expected.insert(expected.end(), kFrameOrder.begin(), kFrameOrder.end());
    EXPECT_EQ(services.calls, expected);
    EXPECT_EQ(Plumora::Plumora::instance->ExecutionOrder(), Plumora::Plumora::EXECUTION_ORDER);
    // The kit has to come before the analytics wrapper in the frame order.
    EXPECT_LT(Plumora::Plumora::EXECUTION_ORDER, AnalyticsWrapper().ExecutionOrder());
}

TEST_F(PlumoraTest, SecondCopyDestroysItselfAndNothingRunsTwice) {
    RecordingServices& services = Record();
    LoadIntro();
    StepFrames(1);
    // The raw pointer serves as an identity to compare later, showing that the first copy survived
    // and was not replaced.
    Plumora::Plumora* first = Plumora::Plumora::instance.get();
    ASSERT_NE(first, nullptr);

    auto load = engine::SceneManager::LoadSceneAsync("Plumora_Intro");
    ASSERT_TRUE(StepUntil([&] { return load->isDone(); }));
    // One more frame gives the second copy's removal time to take effect before the objects are
    // counted.
    StepFrames(1);
    EXPECT_EQ(Plumora::Plumora::instance.get(), first);
    EXPECT_EQ(LiveStartups(), 1);
    EXPECT_EQ(engine::FindObjectsOfType<AnalyticsWrapper>(true).size(), 1u);
    EXPECT_EQ(log.Count(kBundleLine), 1);

    services.calls.clear();
    StepFrames(1);
    // A surviving second copy would add its own updates and double the five entries to ten.
    EXPECT_EQ(services.calls, kFrameOrder);
}

TEST_F(PlumoraTest, OverlayIsShownExactlyWhileAnAdIsOnScreen) {
    RecordingServices& services = Record();
    LoadIntro();
    ASSERT_TRUE(Plumora::Plumora::adOverlay);
    engine::GameObject* overlay = Plumora::Plumora::adOverlay->gameObject();
    EXPECT_FALSE(overlay->activeSelf());
    // States 3 and 4 come up twice and the walk returns to 0, so the overlay has to follow the
    // current state and not just react to its first appearance.
    for (int state : {0, 1, 2, 3, 4, 3, 4, 0}) {
        SCOPED_TRACE(state);
        // Overriding the reported state avoids having to bring the real ad service through a whole
        // ad.
        services.adState = state;
        StepFrames(1);
        EXPECT_EQ(overlay->activeSelf(), state == Plumora::AdServices::STATE_SHOWING_AD);
    }
}

TEST_F(PlumoraTest, StartUpWithoutAnOverlayChildGoesOn) {
    platform::SystemInfoSettings device = platform::SystemInfo::Settings();
    // The identifier carries an "air." prefix that the logged bundle ID lacks:
    // "air.com.plumora.app.pets" becomes "com.plumora.app.pets".
    device.applicationIdentifier = "air.com.plumora.app.pets";
    platform::SystemInfo::SetSettings(device);
    // The component is added to a bare object, without the intro scene's children. Its start-up
    // runs inside AddComponent, since the log line is expected before any frame.
    engine::GameObject::Create("Plumora")->AddComponent<Plumora::Plumora>();
    EXPECT_TRUE(log.Has("Bundle ID: com.plumora.app.pets, platform: Android, package version: 2021-02-25"));
    StepFrames(2);
    EXPECT_FALSE(Plumora::Plumora::adOverlay);
    // With no overlay present this call has nothing to switch and must simply return.
    Plumora::Plumora::SetOverlay(true);
    EXPECT_TRUE(SavedData::initialized);
}

TEST_F(PlumoraTest, PauseOnlyInformsTheAdsAndQuitWritesTheStore) {
    RecordingServices& services = Record();
    LoadIntro();
    StepFrames(2);
    // A save still running in the background could recreate the file after it is removed, and the
    // checks below would then prove nothing.
    ASSERT_TRUE(SavedData::WaitForPendingSaves(20s));
    const auto file = dataDir / SavedData::SAVED_DATA_FILE;
    ASSERT_TRUE(platform::DataFolder::FileExists(file));
    // With the file gone, its later presence shows that a new write took place.
    std::filesystem::remove(file);

    services.calls.clear();
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    // Pausing and resuming lead to these two calls alone, so going to the background does not
    // trigger a save.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"AdServices.Pause(true)", "AdServices.Pause(false)"}));
    EXPECT_FALSE(platform::DataFolder::FileExists(file));

    // Nothing was modified since the last save; quitting still writes the whole store.
    engine->SendApplicationQuit();
    EXPECT_EQ(services.calls.back(), "SavedData.Save");
    EXPECT_TRUE(platform::DataFolder::FileExists(file));
}

TEST_F(PlumoraTest, AQuitSaveIntoAReadOnlyFolderIsLoggedAsAnErrorBeforeTheProgramEnds) {
    LoadIntro();
    StepFrames(2);
    ASSERT_TRUE(SavedData::WaitForPendingSaves(20s));
    StepFrames(1);
    // The content is kept so the end of the test can show that a failed save leaves the old file
    // intact.
    const std::string before = platform::DataFolder::ReadAllText(dataDir / SavedData::SAVED_DATA_FILE).value();
    // The guard object is a named local so that the folder stays read-only through the quit; it
    // tests false when the restriction could not be applied.
    testsupport::ReadOnlyFolder readOnly(dataDir);
    if (!readOnly) GTEST_SKIP() << "this file system cannot make a folder read-only";
    log.Clear();
    // The new value gives the quit something to write that the kept content does not contain.
    SavedData::SetInt("coins", 3);

    // No frame runs after the quit: what the write task logged must arrive during it.
    engine->SendApplicationQuit();
    EXPECT_TRUE(log.HasContaining("SavedData::SaveToFile: ")) << log.Dump();
    EXPECT_TRUE(log.HasContaining("PreferenceStore: could not save")) << log.Dump();
    // The final message is counted, so the failure must be reported at quit exactly once, besides
    // the two lines from the layers below.
    EXPECT_EQ(log.CountContaining("the saved data could not be written when the app quit"), 1) << log.Dump();
    EXPECT_EQ(platform::DataFolder::ReadAllText(dataDir / SavedData::SAVED_DATA_FILE).value(), before);
}

TEST_F(PlumoraTest, OfflineStartComesUpFromTheEmbeddedConfiguration) {
    testsupport::LoopbackServer server;
    // The address must be set before the scene loads, because analytics start with it.
    UseKitSettings({{"measurement_base_url", server.Url("")}});
    LoadIntro();
    ASSERT_TRUE(StepUntil([] { return Plumora::AppConfig::state.load() == Plumora::AppConfig::STATE_LOADED; }, 20));
    EXPECT_TRUE(Plumora::AppConfig::using_embeded_config);
    EXPECT_NE(Plumora::ABTesting::state(), Plumora::ABTesting::STATE_INITIALIZING);
    // These frames let the other services react to the configuration that has just been loaded.
    StepFrames(2);
    // The embedded document has ads_enabled set to true, yet in this offline start the ads end up
    // disabled while analytics are enabled.
    EXPECT_EQ(Plumora::AdServices::state, Plumora::AdServices::STATE_DISABLED);
    EXPECT_EQ(Plumora::GoogleAnalytics::state, Plumora::GoogleAnalytics::STATE_ENABLED);

    ASSERT_TRUE(server.WaitForRequests(3, 5s));
    // The extra wait gives an unexpected fourth hit time to arrive, so the full comparison below
    // can catch it.
    std::this_thread::sleep_for(100ms);
    std::vector<std::string> hits;
    for (const auto& request : server.Requests()) {
        EXPECT_EQ(Param(request, "tid"), "UA-5-5");
        // Each hit is reduced to a short text: a page by its name, an event by its category and
        // action.
        hits.push_back(Param(request, "t") == "screenview" ? "page " + Param(request, "cd")
                                                           : Param(request, "ec") + " " + Param(request, "ea"));
    }
    // Hits may arrive in a different order from run to run, so they are sorted before comparing.
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits,
              (std::vector<std::string>{"Ads Watched Over Time Minute 0", "Config Loaded embedded", "page Loader"}));
}

}  // namespace

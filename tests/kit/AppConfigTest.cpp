/*
 * Checks how the app configuration is found and applied: two server addresses are tried in turn,
 * then the cached file, then the embedded document, and when all of them fail the chain starts
 * again after thirty seconds. AppConfig::Init begins a load and AppConfig::Update carries it on,
 * so most tests call Init and then step frames. Bundle id, kit settings, cache file and server
 * answers all have to be in place before Init. The parsing, store record and host label checks
 * call their AppConfig methods directly, without a load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"
#include "ads/KitAds.h"
#include "ads/SoomlaWrapper.h"
#include "engine/core/Resources.h"
#include "foundation/common/KitSettings.h"
#include "foundation/common/TimeUtils.h"
#include "foundation/save/SavedData.h"
#include "kit/config/AppConfig.h"
#include "kit/FileWrapper.h"
#include "platform/sdk/AdQualitySdk.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"
#include "platform/codec/Json.h"
#include "platform/sdk/recording/RecordingAdQualitySdk.h"
#include "platform/SystemInfo.h"

using Plumora::AppConfig;

namespace {

using namespace std::chrono_literals;

/// Drives the configuration every frame, as the kit start-up behaviour does.
class ConfigDriver : public engine::Behaviour {
public:
    void Update() override { AppConfig::Update(); }
};

/// A small configuration document; without an ad-quality key it is LOADED in its parse frame.
std::string ConfigDoc(const std::string& country, const std::string& productionId = "2714") {
    // The same arguments give the same text, which lets the tests compare the cache file with a
    // second call character by character.
    return R"({"info":{"bundle_id":"com.plumora.app.pets","production_app_id":")" + productionId +
           R"(","country":")" + country + R"("},"settings":{"ads_enabled":true,"ga_id":"UA-1-1"}})";
}

class AppConfigTest : public testsupport::EngineTest {
protected:
    AppConfigTest() {
        Plumora::KitAds::Register();
        // The embedded document has an ad-quality key; its fallback timer must not fire into later tests.
        Plumora::SoomlaWrapper::SetInitTimeoutForTests(1h);
        platform::AdQualitySdk::SetCurrent(sdk);
        SetBundleId("com.plumora.app.pets");
        // With both addresses empty, a test that does not call UseServers contacts no server and
        // falls through to the cache or the embedded document.
        UseKitSettings(R"({"config_url_1": "", "config_url_2": ""})");
        engine->CreateObject("Kit", nullptr)->AddComponent<ConfigDriver>();
        // Collects the source reported for each applied configuration: "cached", "embedded" or the
        // first host label of the server.
        AppConfig::OnConfigInitData.Add([this](const std::string& source, double) { sources.push_back(source); });
    }
    ~AppConfigTest() override {
        // Cache files are written in the background. Waiting here keeps a late write from running
        // into the next test.
        Plumora::FileWrapper::WaitUntilIdle(5s);
        // The current SDK is global, while the recorder belongs to this fixture, so it is taken
        // out again.
        platform::AdQualitySdk::SetCurrent(nullptr);
    }

    static void SetBundleId(const std::string& id, int language = static_cast<int>(platform::SystemLanguage::English)) {
        // Works on a copy of the current settings, so the values not named here stay as they were.
        auto info = platform::SystemInfo::Settings();
        info.applicationIdentifier = id;
        info.language = language;
        platform::SystemInfo::SetSettings(info);
    }

    static void UseKitSettings(const std::string& json) {
        engine::Resources::Register(Plumora::KitSettings::RESOURCE_PATH,
                                    std::make_shared<engine::TextAsset>(engine::TextAsset{"kit_settings", json}));
        // Makes the next KitSettings::Current() read the text just registered instead of settings
        // taken up earlier.
        Plumora::KitSettings::ResetForTests();
    }

    void UseServers(const testsupport::LoopbackServer& server) {
        // One loopback server plays both configuration servers, told apart by the first part of
        // the path. The file name is appended directly to these addresses, so they have to end in
        // a slash.
        UseKitSettings(R"({"config_url_1": ")" + server.Url("/one/") + R"(", "config_url_2": ")" +
                       server.Url("/two/") + R"("})");
    }

    /// Request paths of the two servers for the bundle id in use.
    static std::string PathOne() { return "/one/com.plumora.app.pets.android.json"; }
    // Holds only the path. The real address also has a query with the language and production id,
    // which the recorded request does not include in its path.
    static std::string PathTwo() { return "/two/com.plumora.app.pets.android.json"; }

    /// Hides the content folder, so the embedded document is missing.
    void WithoutContent() {
        auto empty = dataDir / "no-content";
        std::filesystem::create_directories(empty);
        engine::Resources::SetContentRoot(empty.string());
    }

    void WriteCache(const std::string& text) {
        // A failed ASSERT_TRUE returns from this helper only. The test is marked as failed, but
        // its body goes on.
        ASSERT_TRUE(platform::DataFolder::WriteAllText(dataDir / "app_config.json", text));
    }
    std::string ReadFile(const std::string& name) {
        // The marker tells a file that does not exist from one that is empty.
        return platform::DataFolder::ReadAllText(dataDir / name).valueOr("<missing>");
    }

    /// Steps frames with a little real time between them, so that loopback answers arrive well before
    /// the stepped clock reaches the load time-out.
    bool StepPaced(const std::function<bool()>& done, int maxFrames = 1500, float dt = kFrame) {
        for (int i = 0; i < maxFrames; ++i) {
            // Asked before each step, so a condition that already holds costs no frame. The check
            // after the loop covers the last step.
            if (done()) return true;
            engine->Step(dt);
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }

    static bool Loaded() { return AppConfig::state == AppConfig::STATE_LOADED; }
    static bool Failed() { return AppConfig::state == AppConfig::STATE_FAILED; }

    std::shared_ptr<platform::RecordingAdQualitySdk> sdk = std::make_shared<platform::RecordingAdQualitySdk>();
    std::vector<std::string> sources;
};

TEST_F(AppConfigTest, AccountAndPostfixFromTheBundleId) {
    struct Case {
        std::string bundleId;
        std::int32_t account;
        std::string postfix;
        std::string kitSettings = "{}";
    };
    // The account follows from the owner part of the bundle id and is 0 when none matches; a
    // leading "air." does not get in the way. The postfix is the last part with its dot, so
    // com.partnerplay.zoo.full gives .full, and an id without dots gives .free.
    const std::vector<Case> cases = {
        {"com.plumora.app.pets", 0, ".pets"},
        {"games.cinderfig.kitchen", 3, ".kitchen"},
        {"com.brambleberry.farm", 1, ".farm"},
        {"com.partnerplay.zoo.full", 2, ".full"},
        {"org.elsewhere.game", 0, ".game"},
        {"nodots", 0, ".free"},
        {"air.games.cinderfig.x", 3, ".x"},
        // An unset prefix setting must not claim every bundle id.
        {"org.elsewhere.game", 0, ".game", R"({"bundle_id_sister_label": "", "bundle_id_partner": ""})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundleId + " " + c.kitSettings);
        AppConfig::ResetForTests();
        log.Clear();
        // Init works out account and postfix from these settings and the bundle id, so both have
        // to be set first.
        UseKitSettings(c.kitSettings);
        SetBundleId(c.bundleId);
        AppConfig::Init();
        EXPECT_EQ(AppConfig::account, c.account);
        EXPECT_EQ(AppConfig::bundle_id_postfix, c.postfix);
        // The default .free is used without a log line, so none is expected for the id without
        // dots.
        EXPECT_EQ(log.Count("Bundle ID postfix: " + c.postfix), c.postfix == ".free" ? 0 : 1);
    }
}

TEST_F(AppConfigTest, UrlsCarryTheLanguageAndTheProductionId) {
    SetBundleId("com.plumora.app.pets", static_cast<int>(platform::SystemLanguage::German));
    UseKitSettings(R"({"config_url_1": "https://one.example/", "config_url_2": "https://two.example/cfg/"})");
    AppConfig::Init();
    EXPECT_EQ(AppConfig::platform_name, "android");
    EXPECT_EQ(AppConfig::production_app_id, "2714");
    EXPECT_EQ(AppConfig::config_urls,
              (std::vector<std::string>{
                  "https://one.example/com.plumora.app.pets.android.json?lang=de&production_app_id=2714",
                  "https://two.example/cfg/com.plumora.app.pets.android.json?lang=de&production_app_id=2714"}));
    EXPECT_TRUE(log.Has("Loading config: " + AppConfig::config_urls[0]));

    AppConfig::ResetForTests();
    SetBundleId("com.plumora.app.pets", static_cast<int>(platform::SystemLanguage::ChineseSimplified));
    // A production id of "0" counts as not set, and its parameter is left out of the address. The
    // language of this half, simplified Chinese, is requested as "en".
    UseKitSettings(R"({"config_url_1": "https://one.example/", "production_app_id": "0"})");
    AppConfig::Init();
    EXPECT_EQ(AppConfig::config_urls[0], "https://one.example/com.plumora.app.pets.android.json?lang=en");
}

TEST_F(AppConfigTest, NoNetworkWithAValidCacheFailsEachServerInTurnThenUsesTheCache) {
    testsupport::LoopbackServer server;
    UseServers(server);
    WriteCache(ConfigDoc("DE"));
    // SystemInfo and the HTTP client each hold their own reachability, so both are told that there
    // is no network.
    platform::SystemInfo::SetReachability(platform::NetworkReachability::NotReachable);
    platform::HttpClient::Default().SetReachability(platform::Reachability::None);

    AppConfig::Init();
    // Each frame fails one address. After the first there is one failure and the cache is
    // untouched; the second brings the other failure and the cached document in the same frame.
    StepFrames(1);
    EXPECT_EQ(log.Count("Config failed to load"), 1);
    EXPECT_FALSE(log.Has("Config loaded from: cached"));
    StepFrames(1);
    EXPECT_EQ(log.Count("Config failed to load"), 2);
    EXPECT_TRUE(log.Has("Config loaded from: cached")) << log.Dump();
    EXPECT_EQ(sources, std::vector<std::string>{"cached"});
    EXPECT_TRUE(Loaded());
    EXPECT_EQ(AppConfig::info->country, "DE");
    EXPECT_FALSE(AppConfig::using_embeded_config);
    EXPECT_TRUE(AppConfig::settings->ads_enabled);

    // Applied once: later frames neither request nor parse again, and the cache stays as it was.
    StepFrames(120);
    EXPECT_EQ(log.Count("Config loaded: com.plumora.app.pets"), 1);
    EXPECT_EQ(ReadFile("app_config.json"), ConfigDoc("DE"));
    // Without a network the attempts fail before anything is sent, so the server sees no request
    // even though it is running.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AppConfigTest, WithNothingButTheEmbeddedDocumentTheCountryIsXX) {
    AppConfig::Init();
    // With neither a server address nor a cache file, the chain reaches the embedded document
    // within two frames.
    StepFrames(2);
    EXPECT_TRUE(log.Has("Config loaded from: embedded")) << log.Dump();
    EXPECT_EQ(sources, std::vector<std::string>{"embedded"});
    EXPECT_EQ(AppConfig::info->country, "XX");
    EXPECT_TRUE(AppConfig::using_embeded_config);
    EXPECT_EQ(AppConfig::production_app_id, Plumora::KitSettings::Current().production_app_id);
    EXPECT_FALSE(AppConfig::ads.empty());
    EXPECT_FALSE(AppConfig::ad_networks.empty());
    // Both are optionals, so the outer one has to be checked before the inner one is reached, and
    // both before the list is read below.
    ASSERT_TRUE(AppConfig::settings->ab_tests && AppConfig::settings->ab_tests->tests);
    EXPECT_FALSE(AppConfig::settings->ab_tests->tests->empty());
    EXPECT_FALSE(AppConfig::settings->ga_id.empty());
    // No address was set, so nothing is cached from the embedded document.
    EXPECT_FALSE(platform::DataFolder::FileExists(dataDir / "app_config.json"));
}

TEST_F(AppConfigTest, EmbeddedDocumentCarriesEverySettingsKey) {
    auto asset = engine::Resources::Load<engine::TextAsset>(AppConfig::CONFIG_FILE_NAME_ANDROID);
    ASSERT_TRUE(asset);
    auto parsed = platform::Json::Parse(asset->text);
    ASSERT_TRUE(parsed) << parsed.errorText();
    const nlohmann::json& settings = parsed.value().at("settings");
    std::vector<std::string> missing;
// PLUMORA_APP_CONFIG_SETTINGS applies this macro to each setting it lists, so a setting added
// there is looked for in the embedded document without a change here. Only the key is used, turned
// into text by #key.
#define EXPECT_SETTINGS_KEY(type, key, defaultValue) \
    if (!settings.contains(#key)) missing.push_back(#key);
    PLUMORA_APP_CONFIG_SETTINGS(EXPECT_SETTINGS_KEY)
#undef EXPECT_SETTINGS_KEY
    for (const char* key : {"ad_priorities", "ab_tests"})
        if (!settings.contains(key)) missing.push_back(key);
    EXPECT_TRUE(missing.empty()) << "missing: " << testing::PrintToString(missing);
    EXPECT_EQ(parsed.value().at("info").at("country"), "XX");
    // The production id is written in both the embedded document and the kit settings. This line
    // fails when one is changed without the other.
    EXPECT_EQ(parsed.value().at("info").at("production_app_id"), Plumora::KitSettings::Current().production_app_id);
}

TEST_F(AppConfigTest, DamagedCacheFallsThroughToTheEmbeddedDocumentOnce) {
    // The text breaks off before its closing braces, so the cache file exists and can be read but
    // does not parse.
    WriteCache("{\"info\": {\"country\": \"DE\"");
    AppConfig::Init();
    StepFrames(2);
    // Counted by its beginning, because the parser's own message follows the colon.
    EXPECT_EQ(log.CountContaining("AppConfig: Failed to initialize AppConfig with error: "), 1);
    EXPECT_EQ(log.Count("Config loaded from: embedded"), 1);
    // The log names the bundle id inside the document, which for the embedded one differs from the
    // id the fixture sets for the app.
    EXPECT_EQ(log.Count("Config loaded: com.plumora.fluffins"), 1);
    EXPECT_EQ(AppConfig::info->country, "XX");
}

TEST_F(AppConfigTest, MissingKeysKeepTheirDefaults) {
    // Applies a document directly, with no load around it. "yes" for a flag and 7 for a text have
    // the wrong type and are treated like missing keys, and the 3 among the networks is skipped
    // because it is not an object.
    ASSERT_TRUE(AppConfig::InitData(
        R"({"info":{"country":"FR"},"settings":{"ads_enabled":"yes","ga_id":7},"ad_networks":[{"ad_network_id":7,"settings":{"enabled":true}},3]})"));
    const auto& settings = *AppConfig::settings;
    EXPECT_EQ(settings.ad_reward_time, 10.0f);
    EXPECT_EQ(settings.unscaled_delta_time_cap, 5.0f);
    EXPECT_EQ(settings.ga_track_amount, 1.0);
    EXPECT_FALSE(settings.ads_enabled);
    EXPECT_EQ(settings.ga_id, "");
    EXPECT_EQ(settings.first_ad_delay, 0);
    EXPECT_FALSE(settings.ab_tests.has_value());
    ASSERT_EQ(AppConfig::ad_networks.size(), 1u);
    const auto& network = AppConfig::ad_networks[0].settings;
    EXPECT_TRUE(network.enabled);
    // Attempt limits that the document does not give are -1, not 0.
    for (int limit : {network.max_interstitial_attempts, network.max_interstitial_video_attempts,
                      network.max_rewarded_video_attempts, network.max_panel_attempts, network.max_banner_attempts})
        EXPECT_EQ(limit, -1);
    // Applying a document also hands the cap on to TimeUtils, even when the value is only the
    // default.
    EXPECT_EQ(Plumora::Utils::TimeUtils::PublishedUnscaledDeltaTimeCap(), 5.0f);
}

TEST_F(AppConfigTest, EverythingFailingGivesFailedThenANewChainAfterThirtySeconds) {
    WithoutContent();
    testsupport::LoopbackServer server;
    // The body would be a valid configuration, so only the status 500 can be the reason for
    // turning it down.
    server.Answer(PathOne(), 500, ConfigDoc("DE"), "application/json");
    server.Answer(PathTwo(), 500, ConfigDoc("DE"), "application/json");
    UseServers(server);

    AppConfig::Init();
    ASSERT_TRUE(StepPaced(Failed)) << log.Dump();
    EXPECT_EQ(server.Requests().size(), 2u);
    // Back at the first address, where the chain after the pause has to begin.
    EXPECT_EQ(AppConfig::url_index, 0);
    EXPECT_TRUE(log.HasContaining("AppConfig: the embedded configuration \"app_config.android\" is missing"));
    EXPECT_FALSE(AppConfig::info.has_value());
    EXPECT_FALSE(platform::DataFolder::FileExists(dataDir / "app_config.json"));

    // The steps add up to 29.5 s and then 30.25 s, so the new chain has to start between the two
    // checks. Quarter-second frames keep this to 118 steps and then 3.
    StepSeconds(29.5, 0.25f);
    EXPECT_TRUE(Failed());
    EXPECT_EQ(log.Count("Loading config: " + AppConfig::config_urls[0]), 1);
    StepSeconds(0.75, 0.25f);
    EXPECT_EQ(AppConfig::state, AppConfig::STATE_LOADING);
    EXPECT_EQ(log.Count("Loading config: " + AppConfig::config_urls[0]), 2);
    ASSERT_TRUE(StepPaced([&] { return server.Requests().size() >= 3; }));
    // The first two requests belong to the failed chain, so index 2 is the first request of the
    // new one.
    EXPECT_EQ(server.Requests()[2].path, PathOne());
}

TEST_F(AppConfigTest, BadServerAnswersNeverReplaceTheLastGoodCache) {
    struct Case {
        std::string name;
        // Sets up one path of the server to answer badly; it is called for both paths, so neither
        // address can succeed.
        std::function<void(testsupport::LoopbackServer&, const std::string&)> misbehave;
        // Text that has to appear once for each of the two servers, or null when the row does not
        // check for any.
        const char* logged = nullptr;
    };
    const std::vector<Case> cases = {
        {"error status with a JSON body",
         [](auto& s, const std::string& p) { s.Answer(p, 500, ConfigDoc("US"), "application/json"); }},
        {"closed connection", [](auto& s, const std::string& p) { s.CloseConnection(p); }},
        {"truncated body", [](auto& s, const std::string& p) { s.TruncateBody(p, R"({"info":{"country":"US"})", 400); }},
        {"not JSON", [](auto& s, const std::string& p) { s.Answer(p, 200, "<html>maintenance</html>", "text/html"); }},
        {"broken JSON", [](auto& s, const std::string& p) { s.Answer(p, 200, R"({"info": {"country": "US")"); }},
        {"a good document past the size limit",
         [](auto& s, const std::string& p) {
             // Spaces after a JSON document are allowed, so this would parse. It is longer than
             // MAX_CONFIG_BYTES by the length of the document itself, and only the size can make
             // it fail.
             s.Answer(p, 200, ConfigDoc("US") + std::string(AppConfig::MAX_CONFIG_BYTES, ' '), "application/json");
         },
         "bytes this request accepts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppConfig::ResetForTests();
        log.Clear();
        sources.clear();
        testsupport::LoopbackServer server;
        c.misbehave(server, PathOne());
        c.misbehave(server, PathTwo());
        UseServers(server);
        WriteCache(ConfigDoc("DE"));
        // Removes the file an earlier row or run may have left, so that its absence below says
        // something about this row.
        ASSERT_TRUE(platform::DataFolder::Delete(dataDir / "app_config.xml"));

        AppConfig::Init();
        ASSERT_TRUE(StepPaced([] { return AppConfig::info.has_value(); })) << log.Dump();
        EXPECT_EQ(sources, std::vector<std::string>{"cached"});
        EXPECT_EQ(AppConfig::info->country, "DE");
        // An answer with status 200 whose body does not parse counts as a failed load, just like
        // an error status or a closed connection.
        EXPECT_EQ(log.Count("Config failed to load"), 2);
        if (c.logged) {
            EXPECT_EQ(log.CountContaining(c.logged), 2) << log.Dump();
        }
        EXPECT_TRUE(Loaded());
        // Writes still under way have to finish before the files are compared, or a wrong
        // overwrite could come too late to be noticed.
        ASSERT_TRUE(Plumora::FileWrapper::WaitUntilIdle(5s));
        StepFrames(3);
        EXPECT_EQ(ReadFile("app_config.json"), ConfigDoc("DE"));
        EXPECT_FALSE(platform::DataFolder::FileExists(dataDir / "app_config.xml"));
    }
}

TEST_F(AppConfigTest, SecondServerAnsweringAfterTheFirstStalledIsCachedAndReported) {
    testsupport::LoopbackServer server;
    // These 20 s are real time, whereas the load time-out runs on the stepped clock. About 120
    // steps with a 1 ms sleep each reach it long before the stalled answer could arrive.
    server.Stall(PathOne(), 20s);
    // Country and production id both differ from the cached document and from the kit settings, so
    // the checks below can tell which source was used.
    server.Answer(PathTwo(), 200, ConfigDoc("US", "3190"), "application/json");
    UseServers(server);
    WriteCache(ConfigDoc("DE"));

    AppConfig::Init();
    // Quarter-second frames: the stalled server's 30 s run out in about 120 frames.
    ASSERT_TRUE(StepPaced(Loaded, 400, 0.25f)) << log.Dump();
    EXPECT_EQ(log.Count("Config failed to load"), 1);
    EXPECT_TRUE(log.Has("Config loaded from: " + AppConfig::config_urls[1]));
    // The first host label of http://127.0.0.1:port/...
    EXPECT_EQ(sources, std::vector<std::string>{"127"});
    EXPECT_EQ(AppConfig::info->country, "US");
    EXPECT_EQ(AppConfig::production_app_id, "3190");

    // The xml file is written after the configuration has loaded, so frames go on until it exists.
    // Waiting for idle then makes sure that both files are complete before they are read.
    ASSERT_TRUE(StepPaced([this] { return ReadFile("app_config.xml") != "<missing>"; }));
    ASSERT_TRUE(Plumora::FileWrapper::WaitUntilIdle(5s));
    // The server's text is stored unchanged and replaces the earlier DE cache.
    EXPECT_EQ(ReadFile("app_config.json"), ConfigDoc("US", "3190"));
    EXPECT_EQ(ReadFile("app_config.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><settings><production_app_id>3190</production_app_id>"
              "</settings></data>");
}

TEST_F(AppConfigTest, ShippedKitSettingsHaveNoServerAddressesAndKeepDefaultsOnBadValues) {
    // The fixture has put its own settings in place. They have to be removed and the settings
    // reset, or Current() would not read the shipped file.
    engine::Resources::Unregister(Plumora::KitSettings::RESOURCE_PATH);
    Plumora::KitSettings::ResetForTests();
    Plumora::KitSettings shipped = Plumora::KitSettings::Current();
    EXPECT_EQ(shipped.config_url_1, "");
    EXPECT_EQ(shipped.config_url_2, "");
    Plumora::KitSettings defaults;
    EXPECT_EQ(shipped.production_app_id, defaults.production_app_id);
    EXPECT_EQ(shipped.bundle_id_sister_label, defaults.bundle_id_sister_label);
    EXPECT_EQ(shipped.bundle_id_partner, defaults.bundle_id_partner);
    // A value of the wrong type is logged with this prefix, so its absence means the shipped file
    // was read without complaint.
    EXPECT_FALSE(log.HasContaining("KitSettings:")) << log.Dump();

    // A bad value affects only its own key: the number 5 is replaced by the default, and the
    // address after it is still read.
    auto read = Plumora::KitSettings::FromJson(R"({"config_url_1": 5, "config_url_2": "https://two.example/"})", "test");
    EXPECT_EQ(read.config_url_1, "");
    EXPECT_EQ(read.config_url_2, "https://two.example/");
    EXPECT_EQ(read.production_app_id, defaults.production_app_id);
    EXPECT_TRUE(log.Has("KitSettings: \"test\": \"config_url_1\" must be a text; using the default"));
}

TEST_F(AppConfigTest, StoreRecordSetsThePlatformName) {
    UseKitSettings(R"({"cloud_project_id": "project-7"})");
    // UdpSandbox becomes "udp", the other known stores appear in lower case, and a store that is
    // not known gives "android".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Huawei", "huawei"}, {"UdpSandbox", "udp"},           {"Tpay", "tpay"},
        {"XiaomiStore", "xiaomistore"}, {"SamsungGalaxyStore", "samsunggalaxystore"}, {"SomeOtherStore", "android"},
    };
    // The record is looked up in a folder named after cloud_project_id, so this path and the
    // setting above have to agree.
    auto folder = dataDir / "project-7" / "udp";
    std::filesystem::create_directories(folder);
    for (const auto& [store, expected] : cases) {
        SCOPED_TRACE(store);
        // Set back for each row, so that the name left by the previous store cannot pass for the
        // result of this one.
        AppConfig::platform_name = AppConfig::PLATFORM_NAME_ANDROID;
        ASSERT_TRUE(platform::DataFolder::WriteAllText(folder / "udp.json", R"({"udpStore": ")" + store + R"("})"));
        AppConfig::UpdatePlafromNameFromUDP();
        EXPECT_EQ(AppConfig::platform_name, expected);
        // The record keeps the store name as it was written; only platform_name is converted.
        EXPECT_EQ(AppConfig::udp_store_data.udpStore, store);
    }
}

TEST_F(AppConfigTest, SubdomainIsTheFirstHostLabel) {
    EXPECT_EQ(AppConfig::GetURLSubdomain("https://config2.plumora.com/apps/x.json?lang=en"), "config2");
    // A host without a dot is returned whole.
    EXPECT_EQ(AppConfig::GetURLSubdomain("https://cdn/x.json"), "cdn");
    EXPECT_EQ(AppConfig::GetURLSubdomain("not a url"), "undefined");
    // Capital letters in the host label are not accepted, so this gives the same "undefined" as a
    // text that is no address.
    EXPECT_EQ(AppConfig::GetURLSubdomain("https://Upper.example/"), "undefined");
}

}  // namespace

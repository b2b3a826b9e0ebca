#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "kit/config/AppConfigAdNetwork.h"
#include "kit/config/AppConfigInfo.h"
#include "kit/config/AppConfigLocation.h"
#include "kit/config/AppConfigSettings.h"
#include "kit/UDPData.h"
#include "platform/HttpClient.h"

namespace Plumora {

/// The app's remote configuration: fetched from the maker's two configuration servers, kept as a
/// cache file after every good answer, with an embedded default behind it, and published to the
/// rest of the kit through the static fields below. Readers wait for `state == STATE_LOADED`,
/// which the ad-quality start sets once a configuration has been parsed. Main thread only, except
/// `state` and `initializing_app_config_data`, which the ad-quality start may set from its timer.
class AppConfig {
public:
    /// Version of the configuration format.
    static constexpr std::int32_t version = 1;
    /// Kit base version, also in the start-up log line.
    static constexpr const char* PACKAGE_VERSION = "2021-02-25";

    /// Bundle-id postfixes of the free and the paid build (the paid one shows only soft ad locations).
    static constexpr const char* BUNDLE_ID_POSTFIX_FREE = ".free";
    static constexpr const char* BUNDLE_ID_POSTFIX_FULL = ".full";

    /// Platform names as the servers know them.
    static constexpr const char* PLATFORM_NAME_ANDROID = "android";
    static constexpr const char* PLATFORM_NAME_IOS = "ios";
    static constexpr const char* PLATFORM_NAME_AMAZON = "amazon";
    static constexpr const char* PLATFORM_NAME_UDP = "udp";
    static constexpr const char* PLATFORM_NAME_HUAWEI = "huawei";
    static constexpr const char* PLATFORM_NAME_TPAY = "tpay";

    /// Store names of the alternative-store distribution record.
    static constexpr const char* PLATFORM_NAME_UDP_SANDBOX = "UdpSandbox";
    static constexpr const char* PLATFORM_NAME_UDP_ONE_STORE = "OneStore";
    static constexpr const char* PLATFORM_NAME_UDP_APPTUTTI = "Apptutti";
    static constexpr const char* PLATFORM_NAME_UDP_VIVEPORT = "Htc";
    static constexpr const char* PLATFORM_NAME_UDP_MI_GETAPPS = "XiaomiStore";
    static constexpr const char* PLATFORM_NAME_UDP_HUAWEI_APP_GALLERY = "Huawei";
    static constexpr const char* PLATFORM_NAME_UDP_SAMSUNG_GALAXY_STORE = "SamsungGalaxyStore";
    static constexpr const char* PLATFORM_NAME_UDP_QOOAPP_GAME_STORE = "QooApp";
    static constexpr const char* PLATFORM_NAME_UDP_TPAY_MOBILE_STORE = "Tpay";
    static constexpr const char* PLATFORM_NAME_UDP_UPTODOWN = "Uptodown";
    static constexpr const char* PLATFORM_NAME_UDP_JIOGAMES = "JioGamesStore";

    /// Publisher accounts by bundle-id prefix. The prefixes of accounts 1 and 2 are kit settings
    /// (`KitSettings::bundle_id_sister_label`, `bundle_id_partner`), as are the server addresses
    /// (`KitSettings::config_url_1`, `config_url_2`).
    static constexpr const char* BUNDLE_ID_PLUMORA = "com.plumora.app";
    static constexpr const char* BUNDLE_ID_CINDERFIG = "games.cinderfig";
    static constexpr std::int32_t ACCOUNT_PLUMORA = 0;
    static constexpr std::int32_t ACCOUNT_SISTER_LABEL = 1;
    static constexpr std::int32_t ACCOUNT_PARTNER = 2;
    static constexpr std::int32_t ACCOUNT_CINDERFIG = 3;

    /// Base name of the configuration files.
    static constexpr const char* CONFIG_FILE_NAME = "app_config";
    /// Embedded documents by platform, as resource paths; this build loads the Android one.
    static constexpr const char* CONFIG_FILE_NAME_ANDROID = "app_config.android";
    static constexpr const char* CONFIG_FILE_NAME_AMAZON = "app_config.amazon";
    static constexpr const char* CONFIG_FILE_NAME_IOS = "app_config.ios";
    static constexpr const char* CONFIG_FILE_NAME_HUAWEI = "app_config.huawei";
    static constexpr const char* CONFIG_FILE_NAME_TPAY = "app_config.tpay";
    /// Cache files in the private data folder.
    static constexpr const char* CONFIG_FILE_NAME_JSON = "app_config.json";
    static constexpr const char* CONFIG_FILE_NAME_XML = "app_config.xml";

    /// Seconds a server may take before the next source is tried; also the wait before a retry.
    static constexpr double CONFIG_LOAD_TIMEOUT = 30;
    /// Failure steps allowed between two requests.
    static constexpr std::int32_t MAX_APP_CONFIG_LOAD_FAILS = 10;
    /// Largest configuration answer taken from a server; real documents are a few kilobytes.
    static constexpr std::size_t MAX_CONFIG_BYTES = 4u << 20;

    /// Values of `state`.
    static constexpr std::int32_t STATE_LOADING = 0;
    static constexpr std::int32_t STATE_LOADED = 1;
    static constexpr std::int32_t STATE_FAILED = 2;
    /// Shown by the debug console; nothing sets it.
    static constexpr std::int32_t STATE_DISABLED = 3;

    /// The published configuration; empty until the first successful parse.
    static inline std::optional<AppConfigInfo> info;
    static inline std::vector<AppConfigLocation> ads;
    static inline std::optional<AppConfigSettings> settings;
    static inline std::vector<AppConfigAdNetwork> ad_networks;

    /// Platform name sent to the servers ("android").
    static inline std::string platform_name = PLATFORM_NAME_ANDROID;
    /// The alternative-store distribution record, when one was read.
    static inline UDPData udp_store_data;
    /// The app's id at the maker's servers: the kit setting until a configuration gives its own.
    static inline std::string production_app_id;
    /// The bundle id's last part from its final "." (".free" when it has no dot).
    static inline std::string bundle_id_postfix = BUNDLE_ID_POSTFIX_FREE;
    /// Publisher account, one of the ACCOUNT_ values.
    static inline std::int32_t account = ACCOUNT_PLUMORA;

    /// One of the STATE_ values; written whole, readable from any thread.
    static inline std::atomic<std::int32_t> state{STATE_LOADING};
    /// Seconds since the current request was sent.
    static inline double load_time = 0;
    /// The request in flight or last finished; empty when the current server has no address.
    static inline platform::HttpRequestPtr config_loader;
    /// The two request URLs, server 1 then server 2.
    static inline std::vector<std::string> config_urls;
    /// The server being tried (0 or 1; 2 once both failed).
    static inline std::int32_t url_index = 0;
    /// Seconds left before a new attempt after everything failed.
    static inline double retry_timeout = 0;
    static inline std::int32_t app_config_fail_counter = 0;
    /// The embedded document is in use.
    static inline bool using_embeded_config = false;
    /// Set while a parsed configuration waits for the ad-quality start (and during a parse).
    static inline std::atomic<bool> initializing_app_config_data{false};

    /// Raised right after a configuration has been published, before the ad-quality start: the
    /// A/B assignment, the in-house event log and the attribution SDK start here, in that order.
    static inline engine::Event<> OnConfigPublished{true};
    /// Raised once a configuration is in use, with its source (the server's first host label,
    /// "cached" or "embedded") and the seconds the load took: the in-house event log
    /// ("config_loaded") and the analytics event "Config Loaded" are sent from here.
    static inline engine::Event<const std::string&, double> OnConfigInitData{true};

    /// Builds the request URLs from the bundle id and sends the first request. Once per run.
    static void Init();
    /// Per frame: polls the request, moves down the fallback chain, counts down the retry.
    static void Update();
    /// Sends the request for `config_urls[url_index]`.
    static void LoadConfig();
    /// Parses and publishes one configuration text; false (with the failure step for a server's
    /// text) when it is not a JSON object. `fromServer` marks the answer of a request.
    static bool InitData(std::string_view data, bool fromServer = false);
    /// The failure step: the next server, then the cache, then the embedded document, then FAILED.
    static void FailedToLoad();
    /// Writes a parsed text as the cache files "app_config.json" and "app_config.xml" (in the background).
    static void WriteConfigToFile(const std::string& data);
    /// The one-line XML form of the cache: the production id of the document; "" when it does not parse.
    static std::string GenerateAppConfigXML(std::string_view json_data);
    /// Reports that a configuration is in use (OnConfigInitData).
    static void LogConfigInitData(const std::string& source);
    /// The first host label after "//" ("config" for "https://config.example.com/"), or "undefined".
    static std::string GetURLSubdomain(std::string_view url);
    /// Sets `platform_name` from the alternative-store record, when the store service left one.
    static void UpdatePlafromNameFromUDP();

    /// Forgets everything (between tests); a request in flight is aborted.
    static void ResetForTests();

private:
    static void HandleAnswer(const platform::HttpRequest& request);
    static bool TryCache();
    /// Writes the cache files of a text already applied, whose production id is known.
    static void WriteCacheFiles(const std::string& data, const std::string& productionAppId);
    static bool TryEmbedded();

    /// Server base addresses in request order.
    static inline std::vector<std::string> server_bases_;
    static inline bool started_ = false;
    /// A configuration has been parsed in this run; nothing is requested after that.
    static inline bool config_applied_ = false;
};

}  // namespace Plumora

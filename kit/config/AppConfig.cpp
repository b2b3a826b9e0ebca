/*
 * Finds the app's configuration and publishes it as shared static state. Init builds one address
 * per configuration server and starts the first request; Update polls it each frame and passes the
 * result to HandleAnswer or FailedToLoad. Failures move from server to server, then to the cached
 * file, then to the embedded asset, and finally to a timed retry from the first server. Every
 * source goes through InitData, which accepts one configuration and then raises OnConfigPublished.
 * Only a server's answer is written to the cache.
 */
#include "kit/config/AppConfig.h"

#include <regex>
#include <utility>

#include "engine/core/Resources.h"
#include "engine/core/Service.h"
#include "foundation/common/KitSettings.h"
#include "foundation/common/SystemUtils.h"
#include "foundation/common/TimeUtils.h"
#include "kit/config/AppConfigData.h"
#include "kit/FileWrapper.h"
#include "kit/IKitAds.h"
#include "kit/PlatformUtils.h"
#include "platform/DataFolder.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"
#include "platform/Url.h"

namespace Plumora {
namespace {

using platform::Log;

/// An empty prefix is an unset setting, not a prefix of every bundle id.
bool HasPrefix(std::string_view bundleId, std::string_view prefix) {
    return !prefix.empty() && bundleId.starts_with(prefix);
}

// The first matching prefix wins, so the order matters if one prefix begins with another. A bundle
// id that matches none gets the same account as the first test.
std::int32_t AccountFor(std::string_view bundleId, const KitSettings& kit) {
    if (HasPrefix(bundleId, AppConfig::BUNDLE_ID_PLUMORA)) return AppConfig::ACCOUNT_PLUMORA;
    if (HasPrefix(bundleId, kit.bundle_id_sister_label)) return AppConfig::ACCOUNT_SISTER_LABEL;
    if (HasPrefix(bundleId, kit.bundle_id_partner)) return AppConfig::ACCOUNT_PARTNER;
    if (HasPrefix(bundleId, AppConfig::BUNDLE_ID_CINDERFIG)) return AppConfig::ACCOUNT_CINDERFIG;
    return AppConfig::ACCOUNT_PLUMORA;
}

// Works character by character, so the ampersand of an inserted entity is not escaped again.
// Quotes are left alone, since the result is used as element text and not inside an attribute.
std::string XmlEscape(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

/// The cache's XML form: only the production id.
std::string AppConfigXml(const std::string& productionAppId) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><settings><production_app_id>" +
           XmlEscape(productionAppId) + "</production_app_id></settings></data>";
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

void WriteCacheFile(const std::filesystem::path& path, const std::string& text) {
    std::string name = path.filename().string();
    // The name is captured by value because the write may finish after this function has returned.
    FileWrapper::WriteFileAsync(path.string(), text, [name](FileTaskCode code) {
        if (code != FileTaskCode::Success) Log::Error("AppConfig: the cache file \"" + name + "\" could not be written");
    });
}

}  // namespace

void AppConfig::Init() {
    platform_name = Utils::PlatformUtils::GetCurrentPlatformName(PLATFORM_NAME_ANDROID);
    KitSettings kit = KitSettings::Current();
    production_app_id = kit.production_app_id;

    std::string bundleId = SystemUtils::GetBundleID();
    account = AccountFor(bundleId, kit);
    // The postfix keeps its dot: "com.studio.game.free" gives ".free". An id without a dot leaves
    // the previous value in place.
    if (auto dot = bundleId.rfind('.'); dot != std::string::npos) {
        bundle_id_postfix = bundleId.substr(dot);
        Log::Info("Bundle ID postfix: " + bundle_id_postfix);
    }

    server_bases_ = {kit.config_url_1, kit.config_url_2};
    config_urls.clear();
    // config_urls and server_bases_ must stay the same length and order, since LoadConfig uses one
    // index for both. A base that is empty still gets an entry here and is recognised later by its
    // base.
    for (const std::string& base : server_bases_) {
        std::string url = base + bundleId + "." + platform_name + ".json" + "?lang=" +
                          platform::UrlEscape(SystemUtils::GetSystemLanguageISOCode());
        // An id of "0" is left out of the address. The addresses are built once, so the id that
        // InitData stores later does not change them.
        if (production_app_id != "0") url += "&production_app_id=" + platform::UrlEscape(production_app_id);
        config_urls.push_back(std::move(url));
    }
    url_index = 0;
    started_ = true;
    LoadConfig();
}

// Starts one attempt at the server that url_index points to, with the clock back at zero. It
// serves the first load, the step to the next server and the retry after a full failure.
void AppConfig::LoadConfig() {
    state = STATE_LOADING;
    load_time = 0;
    app_config_fail_counter = 0;
    // A request given up on (time-out, no network) must not linger on the connection.
    if (config_loader) config_loader->Abort();
    config_loader.reset();
    // Keeps the index valid for both lists; anything outside them starts again at the first
    // server.
    if (url_index < 0 || url_index >= static_cast<std::int32_t>(config_urls.size())) url_index = 0;
    if (config_urls.empty()) return;

    const std::string& url = config_urls[url_index];
    if (server_bases_[url_index].empty()) {
        // No address configured for this server: the next Update counts it as failed.
        Log::Info("AppConfig: configuration server " + std::to_string(url_index + 1) + " has no address");
        return;
    }
    Log::Info("Loading config: " + url);
    platform::HttpRequestDef request;
    request.url = url;
    request.maxBodyBytes = MAX_CONFIG_BYTES;
    config_loader = platform::HttpClient::Default().Send(std::move(request));
}

void AppConfig::Update() {
    if (!started_) return;
    double dt = Utils::TimeUtils::capped_unscaled_delta_time();
    std::int32_t current = state.load();
    if (current == STATE_FAILED) {
        retry_timeout -= dt;
        if (retry_timeout <= 0) LoadConfig();
        return;
    }
    // InitData does not change `state`, so config_applied_ is what stops a finished request from
    // being handled again on every frame.
    if (current != STATE_LOADING || config_applied_) return;

    load_time += dt;
    // LoadConfig made no request, so this server fails now, without waiting for the time-out.
    if (!config_loader) {
        FailedToLoad();
        return;
    }
    if (config_loader->isDone()) {
        // A failure inside HandleAnswer can reach LoadConfig, which resets config_loader. This
        // copy keeps the request alive while HandleAnswer still refers to it.
        platform::HttpRequestPtr request = config_loader;
        HandleAnswer(*request);
        return;
    }
    // Tested after isDone, so an answer that arrives in the very frame the time runs out is still
    // used.
    bool timedOut = load_time >= CONFIG_LOAD_TIMEOUT;
    bool offline = platform::SystemInfo::Reachability() == platform::NetworkReachability::NotReachable;
    if (timedOut || offline) {
        Log::Warning("AppConfig: " + config_loader->url() +
                     (timedOut ? " did not answer in time" : " cannot be reached without a network"));
        config_loader->Abort();
        FailedToLoad();
    }
}

void AppConfig::HandleAnswer(const platform::HttpRequest& request) {
    // An error status or a broken transfer never reaches the parser or the cache, even with a JSON body.
    bool statusOk = request.statusCode() >= 200 && request.statusCode() < 300;
    if (request.errorKind() != platform::HttpErrorKind::None || !statusOk) {
        std::string reason = request.errorText().empty() ? "HTTP status " + std::to_string(request.statusCode())
                                                         : request.errorText();
        Log::Warning("AppConfig: " + request.url() + " failed: " + reason);
        FailedToLoad();
        return;
    }
    const std::string& text = request.bodyText();
    // On a bad document InitData has already called FailedToLoad, so calling it here too would
    // skip a server.
    if (!InitData(text, true)) return;
    // The text was parsed once by InitData; the cache needs nothing more from it.
    WriteCacheFiles(text, info->production_app_id);
    Log::Info("Config loaded from: " + request.url());
    LogConfigInitData(GetURLSubdomain(request.url()));
}

// Moves to the next source. With two servers, the first failure takes url_index from 0 to 1 and
// loads again; the second takes it to 2, past the end, and the local copies are tried.
void AppConfig::FailedToLoad() {
    if (app_config_fail_counter >= MAX_APP_CONFIG_LOAD_FAILS) {
        state = STATE_FAILED;
        return;
    }
    app_config_fail_counter += 1;
    Log::Info("Config failed to load");
    url_index += 1;
    if (url_index < static_cast<std::int32_t>(config_urls.size())) {
        LoadConfig();
        return;
    }
    if (TryCache() || TryEmbedded()) return;
    // Nothing could be loaded: Update counts retry_timeout down and then calls LoadConfig, which
    // begins again at the first server.
    state = STATE_FAILED;
    url_index = 0;
    retry_timeout = CONFIG_LOAD_TIMEOUT;
}

bool AppConfig::TryCache() {
    auto path = platform::DataFolder::File(CONFIG_FILE_NAME_JSON);
    if (!platform::DataFolder::FileExists(path)) return false;
    auto text = platform::DataFolder::ReadAllText(path);
    if (!text) {
        Log::Error("AppConfig: the cached configuration cannot be read: " + text.error().message);
        return false;
    }
    // A cached text that no longer parses only gives false here, and FailedToLoad goes on to the
    // embedded copy.
    if (!InitData(text.value())) return false;
    Log::Info("Config loaded from: cached");
    LogConfigInitData("cached");
    return true;
}

bool AppConfig::TryEmbedded() {
    auto asset = engine::Resources::Load<engine::TextAsset>(CONFIG_FILE_NAME_ANDROID);
    if (!asset) {
        Log::Error(std::string("AppConfig: the embedded configuration \"") + CONFIG_FILE_NAME_ANDROID + "\" is missing");
        return false;
    }
    if (!InitData(asset->text)) return false;
    Log::Info("Config loaded from: embedded");
    // After the parse's follow-up steps, so that the A/B assignment saw the document's own country.
    info->country = "XX";
    LogConfigInitData("embedded");
    using_embeded_config = true;
    return true;
}

// Parses a configuration and makes it the current one. It returns false when the text is unusable
// or when another call holds or has used up the flag; `fromServer` decides whether an unusable
// text also moves on to the next source.
bool AppConfig::InitData(std::string_view data, bool fromServer) {
    bool idle = false;
    // The exchange lets one caller in. The flag is cleared on failure but stays set after success,
    // so later calls return false until ResetForTests.
    if (!initializing_app_config_data.compare_exchange_strong(idle, true)) return false;

    auto fail = [fromServer] {
        // Cleared before FailedToLoad, which may come back here through TryCache or TryEmbedded;
        // with the flag still set, those would be turned away.
        initializing_app_config_data = false;
        if (fromServer) FailedToLoad();
        return false;
    };
    if (data.empty() || data.front() != '{') {
        Log::Warning("AppConfig: the configuration text is not a JSON object");
        return fail();
    }
    auto parsed = platform::Json::Parse(data);
    if (!parsed) {
        Log::Error("AppConfig: Failed to initialize AppConfig with error: " + parsed.error().message);
        return fail();
    }

    AppConfigData root;
    from_json(parsed.value(), root);
    // The new values are all in place before the event below is raised, so its handlers can read
    // them from the static members.
    info = std::move(root.info);
    ads = std::move(root.ads);
    settings = std::move(root.settings);
    ad_networks = std::move(root.ad_networks);
    production_app_id = info->production_app_id;
    config_applied_ = true;

    // A cap of 0 or less is not used; passing nullopt also removes a cap published earlier.
    if (settings->unscaled_delta_time_cap > 0) {
        Utils::TimeUtils::SetPublishedUnscaledDeltaTimeCap(settings->unscaled_delta_time_cap);
    } else {
        Log::Warning("AppConfig: unscaled_delta_time_cap must be above 0; keeping the default cap");
        Utils::TimeUtils::SetPublishedUnscaledDeltaTimeCap(std::nullopt);
    }

    OnConfigPublished.InvokeGuarded("AppConfig.InitData");
    Log::Info("Config loaded: " + info->bundle_id);
    Log::Info(std::string("App config rewarded_ads_enabled: ") + TrueFalse(settings->rewarded_ads_enabled));
    Log::Info(std::string("App config interstitial_ads_enabled: ") + TrueFalse(settings->interstitial_ads_enabled));
    if (IKitAds* ads = engine::Service<IKitAds>::Get()) ads->OnConfigPublished();
    return true;
}

// For callers that have only the text: the id for the XML file is parsed out of it again, while
// WriteCacheFiles takes an id already known. Text that does not start with a brace leaves both
// files untouched.
void AppConfig::WriteConfigToFile(const std::string& data) {
    if (data.empty() || data.front() != '{') return;
    WriteCacheFile(platform::DataFolder::File(CONFIG_FILE_NAME_JSON), data);
    WriteCacheFile(platform::DataFolder::File(CONFIG_FILE_NAME_XML), GenerateAppConfigXML(data));
}

void AppConfig::WriteCacheFiles(const std::string& data, const std::string& productionAppId) {
    if (data.empty() || data.front() != '{') return;
    WriteCacheFile(platform::DataFolder::File(CONFIG_FILE_NAME_JSON), data);
    WriteCacheFile(platform::DataFolder::File(CONFIG_FILE_NAME_XML), AppConfigXml(productionAppId));
}

// Reads the id from the given text and not from `info`, so it works before a configuration is
// applied. Text that does not parse gives an empty string.
std::string AppConfig::GenerateAppConfigXML(std::string_view json_data) {
    auto parsed = platform::Json::Parse(json_data);
    if (!parsed) {
        Log::Error("AppConfig: Failed to generate AppConfig with error: " + parsed.error().message);
        return {};
    }
    AppConfigData root;
    from_json(parsed.value(), root);
    return AppConfigXml(root.info.production_app_id);
}

// `source` is a server's first host label, "cached" or "embedded". load_time restarts with each
// LoadConfig, so it covers the last server attempt and not the whole search.
void AppConfig::LogConfigInitData(const std::string& source) {
    OnConfigInitData.InvokeGuarded("AppConfig.LogConfigInitData", source, load_time);
}

std::string AppConfig::GetURLSubdomain(std::string_view url) {
    // The label must be lower-case letters or digits followed by a dot or slash: a host beginning
    // "cfg1." gives "cfg1", while "my-cfg." gives "undefined" because the hyphen breaks the match.
    static const std::regex firstHostLabel(R"(//([a-z0-9]+)[./])");
    std::match_results<std::string_view::const_iterator> match;
    if (std::regex_search(url.begin(), url.end(), match, firstHostLabel)) return match[1].str();
    return "undefined";
}

// Replaces platform_name according to the store named in udp.json. Without a project id, a
// readable file holding a JSON object or a known store name, the current platform name stays.
void AppConfig::UpdatePlafromNameFromUDP() {
    std::string project = KitSettings::Current().cloud_project_id;
    if (project.empty()) return;
    auto path = platform::DataFolder::GetPath() / project / "udp" / "udp.json";
    if (!platform::DataFolder::FileExists(path)) return;
    auto parsed = platform::Json::LoadFile(path);
    if (!parsed || !parsed.value().is_object()) return;
    from_json(parsed.value(), udp_store_data);

    const std::string& store = udp_store_data.udpStore;
    if (store == PLATFORM_NAME_UDP_HUAWEI_APP_GALLERY) {
        platform_name = PLATFORM_NAME_HUAWEI;
    } else if (store == PLATFORM_NAME_UDP_SANDBOX) {
        platform_name = PLATFORM_NAME_UDP;
    } else if (store == PLATFORM_NAME_UDP_TPAY_MOBILE_STORE) {
        platform_name = PLATFORM_NAME_TPAY;
    } else {
        // These stores use their own name in lower case. Only A to Z are changed, so the result
        // does not depend on the locale.
        for (const char* lowered : {PLATFORM_NAME_UDP_JIOGAMES, PLATFORM_NAME_UDP_ONE_STORE,
                                    PLATFORM_NAME_UDP_QOOAPP_GAME_STORE, PLATFORM_NAME_UDP_MI_GETAPPS,
                                    PLATFORM_NAME_UDP_SAMSUNG_GALAXY_STORE, PLATFORM_NAME_UDP_VIVEPORT,
                                    PLATFORM_NAME_UDP_UPTODOWN, PLATFORM_NAME_UDP_APPTUTTI}) {
            if (store != lowered) continue;
            platform_name.clear();
            for (char c : store) platform_name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            break;
        }
    }
}

// The request is aborted before it is dropped, so none carries over into the next test. With
// started_ false, Update does nothing until Init runs again, although `state` says loading.
void AppConfig::ResetForTests() {
    if (config_loader) config_loader->Abort();
    config_loader.reset();
    info.reset();
    ads.clear();
    settings.reset();
    ad_networks.clear();
    platform_name = PLATFORM_NAME_ANDROID;
    udp_store_data = {};
    production_app_id.clear();
    bundle_id_postfix = BUNDLE_ID_POSTFIX_FREE;
    account = ACCOUNT_PLUMORA;
    state = STATE_LOADING;
    load_time = 0;
    config_urls.clear();
    url_index = 0;
    retry_timeout = 0;
    app_config_fail_counter = 0;
    using_embeded_config = false;
    initializing_app_config_data = false;
    server_bases_.clear();
    started_ = false;
    config_applied_ = false;
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&AppConfig::ResetForTests), true);

}  // namespace Plumora

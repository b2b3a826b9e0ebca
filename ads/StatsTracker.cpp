/*
 * Completes a tracking URL with details of the app and sends it without waiting for a reply. It
 * does nothing until settings exist and enable the tracker.
 */
#include "ads/StatsTracker.h"

#include "debug/SDKDebug.h"
#include "foundation/common/SystemUtils.h"
#include "kit/config/AppConfig.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"
#include "platform/Url.h"

namespace Plumora {

void StatsTracker::CallUrl(std::string url) {
    if (!AppConfig::settings || !AppConfig::settings->ad_tracker_enabled) return;
    using platform::UrlEscape;
    // Each key is looked up on its own, ampersand included: "t?id=1&platform=x" gains only the
    // bundle id and the version. Values are escaped so that they cannot break the query apart.
    auto appendOnce = [&url](const char* key, const std::string& value) {
        if (url.find(key, 1) == std::string::npos) url += key + UrlEscape(value);
    };
    appendOnce("&platform=", AppConfig::platform_name);
    appendOnce("&bundle_id=", SystemUtils::GetBundleID());
    appendOnce("&app_version=", platform::SystemInfo::Version());
    platform::Status sent = platform::HttpClient::Default().SendAndForget(url);
    Utils::Debug::SDKDebug::Log(Utils::Debug::SDKDebug::ServiceName::StatsTracker,
                                "StatsTracker CallUrl (url: " + url + ")");
    if (!sent) platform::Log::Error("Error while requesting url: " + url + " with error: " + sent.errorText());
}

}  // namespace Plumora

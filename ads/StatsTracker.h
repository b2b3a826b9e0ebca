#pragma once
#include <string>

namespace Plumora {

/// Sends the ad tracking requests to the maker's ad tracker: fire-and-forget GETs, never retried.
class StatsTracker {
public:
    /// Adds the platform, bundle id and app version (unless the URL already names a platform) and
    /// sends the URL, when the configuration switches the tracker on.
    static void CallUrl(std::string url);
};

}  // namespace Plumora

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "kit/links/DLControllerAttribute.h"
#include "platform/Uri.h"

namespace Plumora::DeepLinking {

/// One deep link the app accepts.
struct DeepLinkData {
    bool enabled = false;
    std::string scheme;
    std::string authority;
    std::string route;

    /// Same scheme and authority as the link, and the route equal to the link's path, both
    /// without leading and trailing "/".
    bool Matches(const platform::Uri& uri) const;
    friend bool operator==(const DeepLinkData&, const DeepLinkData&) = default;
};

/// The app's deep links per platform (authored content "kit/deep_link_config").
struct DeepLinkConfigObject {
    static constexpr const char* RESOURCE_PATH = "kit/deep_link_config";

    struct PlatformDeepLinkData {
        bool enabled = false;
        /// Compared with the platform name ("android").
        std::string platform;
        std::vector<DeepLinkData> deep_links;
    };

    std::string scheme = DLControllerAttribute::DEFAULT_SCHEME;
    std::string authority = "mylink";
    std::vector<PlatformDeepLinkData> platform_deep_link_data;

    /// Missing keys keep their defaults; a text that is not such an object is an error naming `source`.
    static std::optional<DeepLinkConfigObject> FromJson(std::string_view text, std::string_view source);
    /// The authored asset; empty (with an error) when it is missing or damaged.
    static std::optional<DeepLinkConfigObject> Load();
};

/// `text` without leading and trailing "/".
std::string TrimSlashes(std::string_view text);

}  // namespace Plumora::DeepLinking

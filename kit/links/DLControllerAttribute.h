#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "platform/Uri.h"

namespace Plumora::DeepLinking {

/// Marks a class as a deep-link controller for one scheme and authority.
struct DLControllerAttribute {
    /// The app's own link scheme (build setting), used when a controller names none.
    static constexpr const char* DEFAULT_SCHEME = "fluffins";

    std::string scheme = DEFAULT_SCHEME;
    std::string authority;

    DLControllerAttribute() = default;
    explicit DLControllerAttribute(std::string _authority) : authority(std::move(_authority)) {}
    DLControllerAttribute(std::string _scheme, std::string _authority)
        : scheme(std::move(_scheme)), authority(std::move(_authority)) {}

    /// The scheme and authority of a link.
    static DLControllerAttribute FromUri(const platform::Uri& uri) { return {uri.scheme, uri.host}; }

    /// Equal when scheme and authority are the same texts.
    friend bool operator==(const DLControllerAttribute&, const DLControllerAttribute&) = default;
};

/// Marks a controller's method as the handler of one route.
struct DLRouteAttribute {
    std::string route;
};

/// Combines the hashes of scheme and authority.
struct DLControllerAttributeHash {
    size_t operator()(const DLControllerAttribute& attribute) const {
        size_t a = std::hash<std::string>{}(attribute.scheme);
        size_t b = std::hash<std::string>{}(attribute.authority);
        return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
    }
};

}  // namespace Plumora::DeepLinking

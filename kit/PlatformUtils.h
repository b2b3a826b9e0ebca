#pragma once
#include <string>
#include <string_view>

namespace Plumora::Utils {

/// The platform name sent to the maker's servers.
class PlatformUtils {
public:
    /// The platform name of the system info ("android" in this build); the argument is not used.
    static std::string GetCurrentPlatformName(std::string_view defaultValue = {});
};

}  // namespace Plumora::Utils

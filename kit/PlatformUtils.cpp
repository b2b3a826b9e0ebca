/*
 * Passes on the system info's platform name, even when a default is given.
 */
#include "kit/PlatformUtils.h"

#include "platform/SystemInfo.h"

namespace Plumora::Utils {

std::string PlatformUtils::GetCurrentPlatformName(std::string_view) { return platform::SystemInfo::PlatformName(); }

}  // namespace Plumora::Utils

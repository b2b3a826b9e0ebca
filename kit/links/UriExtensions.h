#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/Uri.h"

namespace Plumora::DeepLinking {

/// Reads a link's query parameters.
class UriExtensions {
public:
    /// The pattern the parameters follow; matched by hand (ParseQueryString) so that a long link
    /// cannot exhaust the stack of a backtracking matcher.
    static constexpr const char* PATTERN = "[?&](\\w[\\w.]*)=([^?&]+)";

    /// Every match of PATTERN over the link's path and query, in order: name and raw value.
    /// A name given twice throws std::invalid_argument naming it.
    static std::vector<std::pair<std::string, std::string>> ParseQueryString(const platform::Uri& _uri);
};

}  // namespace Plumora::DeepLinking

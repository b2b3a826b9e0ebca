#pragma once
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace platform {

/// The parts of an absolute URL as libcurl's URL parser reports them (scheme and host in lower
/// case; path and query still percent-encoded). Any scheme is accepted.
struct Uri {
    std::string scheme;
    /// The host part (a deep link's authority).
    std::string host;
    /// "/" when the URL has no path.
    std::string path;
    /// Without the leading "?"; empty when there is none.
    std::string query;

    /// The path, then "?" and the query when there is one.
    std::string PathAndQuery() const { return query.empty() ? path : path + "?" + query; }

    /// Parses an absolute URL; anything else is an Error naming the text.
    static Result<Uri> Parse(std::string_view text);
};

}  // namespace platform

#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// Query parameters, sent in this order.
using QueryParams = std::vector<std::pair<std::string, std::string>>;

/// RFC 3986 percent-encoding: A-Z a-z 0-9 - . _ ~ stay, every other byte (UTF-8 text as its
/// bytes) becomes %XX with upper-case hex digits. A blank becomes %20, never "+".
std::string UrlEscape(std::string_view text);
/// Undoes %XX (either case); a "%" not followed by two hex digits stays as it is, "+" stays "+".
std::string UrlUnescape(std::string_view text);
/// "k1=v1&k2=v2" with every key and value percent-encoded, in the given order.
std::string BuildQuery(const QueryParams& params);
/// The URL with the parameters added to its query ("?" or "&" as needed, before any "#").
std::string AppendQuery(std::string_view url, const QueryParams& params);

}  // namespace platform

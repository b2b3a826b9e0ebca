/*
 * Splits an absolute URL into scheme, host, path and query with libcurl's URL parser. Parse loads
 * the text into a handle that frees itself on every return, then copies each piece out through
 * Part.
 */
#include "platform/Uri.h"

#include <curl/curl.h>

#include <memory>

namespace platform {
namespace {

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

/// One part of the parsed URL; empty when the URL has none.
std::string Part(CURLU* url, CURLUPart part) {
    // libcurl allocates the string, so it is copied and then released with curl_free.
    char* value = nullptr;
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK || !value) return {};
    std::string text(value);
    curl_free(value);
    return text;
}

}  // namespace

Result<Uri> Uri::Parse(std::string_view text) {
    auto invalid = [&](const std::string& reason) {
        return Error{std::make_error_code(std::errc::invalid_argument),
                     "Not a valid address '" + std::string(text) + "': " + reason};
    };
    // c_str() below would stop at a zero byte and silently parse just the beginning.
    if (text.find('\0') != std::string_view::npos) return invalid("it holds a zero byte");
    UrlHandle url(curl_url(), &curl_url_cleanup);
    if (!url) return invalid("out of memory");
    std::string owned(text);
    // Without this flag libcurl refuses schemes it does not know, such as an application's own
    // deep links.
    CURLUcode code = curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (code != CURLUE_OK) return invalid(curl_url_strerror(code));
    Uri uri;
    uri.scheme = Part(url.get(), CURLUPART_SCHEME);
    uri.host = Part(url.get(), CURLUPART_HOST);
    uri.path = Part(url.get(), CURLUPART_PATH);
    uri.query = Part(url.get(), CURLUPART_QUERY);
    if (uri.path.empty()) uri.path = "/";
    return uri;
}

}  // namespace platform

/*
 * Escapes and unescapes URL text byte by byte and builds query strings from it. BuildQuery escapes
 * each key and value, and AppendQuery places that result before the fragment, leaving the URL's
 * existing text unchanged.
 */
#include "platform/Url.h"

namespace platform {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string UrlEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and index outside kHex;
        // unsigned it gives "%C3".
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string UrlUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Two more characters must exist, so a trailing "%4" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            // "%2B" gives 2 * 16 + 11 = 43, a "+". Decoded characters are not scanned again:
            // "%2541" becomes "%41".
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string BuildQuery(const QueryParams& params) {
    std::string out;
    for (const auto& [key, value] : params) {
        if (!out.empty()) out += '&';
        out += UrlEscape(key);
        out += '=';
        out += UrlEscape(value);
    }
    return out;
}

std::string AppendQuery(std::string_view url, const QueryParams& params) {
    if (params.empty()) return std::string(url);
    size_t fragment = url.find('#');
    std::string_view base = url.substr(0, fragment);
    std::string out(base);
    // Searching just the part before "#" ignores a "?" inside the fragment. Adding k=v to
    // "a?x=1#f" gives "a?x=1&k=v#f".
    size_t question = base.find('?');
    if (question == std::string_view::npos)
        out += '?';
    else if (!base.ends_with('?') && !base.ends_with('&'))
        out += '&';
    out += BuildQuery(params);
    if (fragment != std::string_view::npos) out += url.substr(fragment);
    return out;
}

}  // namespace platform

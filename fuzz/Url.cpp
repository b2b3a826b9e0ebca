// Percent-encoding: every text escapes to the unreserved set and back unchanged; queries built
// from any pairs split back into the same pairs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/Url.h"

// Checks escaping, query building and query appending on the same bytes, used first as one text
// and then as key and value pairs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string escaped = platform::UrlEscape(text);
    for (char c : escaped)
        FUZZ_CHECK((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '.' || c == '_' || c == '~' || c == '%');
    FUZZ_CHECK(platform::UrlUnescape(escaped) == text);
    (void)platform::UrlUnescape(text);

    platform::QueryParams params;
    for (auto& [key, value] : fuzz::SplitPairs(text)) params.emplace_back(key, value);
    const std::string query = platform::BuildQuery(params);
    std::size_t start = 0;
    // Walks the query in step with the pairs, so order and duplicate keys are checked too. For a=1
    // and b=2 the query "a=1&b=2" gives the part at 0 to 3, then start moves to 4. Escaping leaves
    // no raw '&' or '=' in a key or value, so the first one found is a separator.
    for (const auto& [key, value] : params) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string_view part(query.data() + start, end - start);
        const std::size_t equals = part.find('=');
        FUZZ_CHECK(equals != std::string_view::npos);
        FUZZ_CHECK(platform::UrlUnescape(part.substr(0, equals)) == key);
        FUZZ_CHECK(platform::UrlUnescape(part.substr(equals + 1)) == value);
        start = end + 1;
    }
    // Added before any fragment, whatever the address looks like.
    const std::string url = platform::AppendQuery(text, params);
    // Everything from the first '#' on must come through unchanged. Escaped keys and values
    // contain no '#', so the first one in the result is the text's own.
    if (text.find('#') != std::string_view::npos && !params.empty())
        FUZZ_CHECK(url.substr(url.find('#')) == text.substr(text.find('#')));
    return 0;
}

/*
 * Scans a link's path and query once from left to right, collecting name and value pairs without
 * unescaping them.
 */
#include "kit/links/UriExtensions.h"

#include <stdexcept>

namespace Plumora::DeepLinking {
namespace {

bool IsWord(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::vector<std::pair<std::string, std::string>> UriExtensions::ParseQueryString(const platform::Uri& _uri) {
    const std::string text = _uri.PathAndQuery();
    std::vector<std::pair<std::string, std::string>> parameters;
    size_t i = 0;
    while (i < text.size()) {
        // Leftmost match, then the search goes on after it, as a regular-expression scan does.
        if (text[i] != '?' && text[i] != '&') {
            ++i;
            continue;
        }
        size_t nameStart = i + 1;
        size_t nameEnd = nameStart;
        // The first character must be a word character; dots are allowed only after it.
        if (nameEnd < text.size() && IsWord(text[nameEnd])) {
            ++nameEnd;
            while (nameEnd < text.size() && (IsWord(text[nameEnd]) || text[nameEnd] == '.')) ++nameEnd;
        }
        size_t valueStart = nameEnd + 1;
        size_t valueEnd = valueStart;
        while (valueEnd < text.size() && text[valueEnd] != '?' && text[valueEnd] != '&') ++valueEnd;
        // Also rejects an empty value, so "?id=" yields no parameter. The size test must come
        // before text[nameEnd] is read.
        if (nameEnd == nameStart || nameEnd >= text.size() || text[nameEnd] != '=' || valueEnd == valueStart) {
            // Advances by one character only, so in "?&a=1" the failed "?" still lets "&" start a
            // match.
            ++i;
            continue;
        }
        std::string name = text.substr(nameStart, nameEnd - nameStart);
        for (const auto& [known, value] : parameters)
            if (known == name) throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
        parameters.emplace_back(std::move(name), text.substr(valueStart, valueEnd - valueStart));
        // Stops on the next separator, which opens the next match: "?id=5&n=a=b" gives (id, 5) and
        // (n, a=b).
        i = valueEnd;
    }
    return parameters;
}

}  // namespace Plumora::DeepLinking

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The fields of a saved list such as "a;b;;c": every field, empty ones too, so "" is one empty
/// field and "a;" is "a" and "". Saved texts keep their positions, so nothing may be dropped here.
inline std::vector<std::string> SplitFields(std::string_view text, char separator = ';') {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        fields.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

}  // namespace engine

#pragma once
// Helpers shared by the fuzz programs (header only: every program is one source file).
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/Log.h"

/// A broken property: the input is a finding, so stop with a message libFuzzer keeps.
#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (false)

namespace fuzz {

/// A fresh folder "<base>/fluffins-fuzz-<name>-<pid>" for this run, removed when the run ends
/// (libFuzzer leaves through exit).
inline std::filesystem::path MakeRunFolder(const std::string& name,
                                           const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    static std::vector<std::filesystem::path> made;
    auto folder = base / ("fluffins-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    if (made.empty()) {
        std::atexit([] {
            std::error_code ignored;
            for (const auto& path : made) std::filesystem::remove_all(path, ignored);
        });
    }
    made.push_back(folder);
    return folder;
}

/// Log lines are expected for bad input; echoing millions of them only slows the run.
inline void QuietLog() {
    static const bool once = [] {
        platform::Log::SetEchoToStderr(false);
        platform::Log::SetMainThread();
        return true;
    }();
    (void)once;
}

/// The input cut at NUL bytes into key, value, key, value... (a missing last value is empty).
inline std::vector<std::pair<std::string, std::string>> SplitPairs(std::string_view input) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = input.find('\0'); at != std::string_view::npos; at = input.find('\0', start)) {
        parts.emplace_back(input.substr(start, at - start));
        start = at + 1;
    }
    parts.emplace_back(input.substr(start));
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < parts.size(); i += 2)
        pairs.emplace_back(parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string());
    return pairs;
}

/// Well-formed UTF-8 (no surrogates, no overlong forms, nothing past U+10FFFF).
inline bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        unsigned code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr unsigned kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace fuzz

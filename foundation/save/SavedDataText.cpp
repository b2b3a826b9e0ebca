#include "foundation/save/SavedDataText.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

/// Bytes that a JSON string body cannot hold as they are, or that start a multi-byte sequence.
constexpr std::array<bool, 256> kSpecialBytes = [] {
    std::array<bool, 256> special{};
    for (int c = 0; c < 256; ++c) special[c] = c < 0x20 || c >= 0x80 || c == '"' || c == '\\';
    return special;
}();

bool IsSpecial(char c) { return kSpecialBytes[static_cast<unsigned char>(c)]; }

/// The index of the first special byte at or after `i` (text.size() when none). Eight bytes at a
/// time: the file text is mostly plain, and this scan is most of what Save costs the main thread.
std::size_t SkipPlain(std::string_view text, std::size_t i) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    auto hasZeroByte = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // With no high bit set, a byte below 0x20 is one that borrows when 0x20 is taken from it.
        bool special = (word & kHighs) != 0 || ((word - kOnes * 0x20) & ~word & kHighs) != 0 ||
                       hasZeroByte(word ^ (kOnes * '"')) || hasZeroByte(word ^ (kOnes * '\\'));
        if (special) break;
    }
    while (i < text.size() && !IsSpecial(text[i])) ++i;
    return i;
}

}  // namespace

/// Length of the well-formed UTF-8 sequence that starts at text[i], or 0 when none does.
std::size_t SavedDataText::Utf8SequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t j) { return j < text.size() ? static_cast<unsigned char>(text[j]) : 0u; };
    auto continues = [&](std::size_t j, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(j) >= low && byte(j) <= high;
    };
    unsigned lead = byte(i);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continues(i + 1) ? 2 : 0;
    if (lead == 0xE0) return continues(i + 1, 0xA0) && continues(i + 2) ? 3 : 0;
    if (lead == 0xED) return continues(i + 1, 0x80, 0x9F) && continues(i + 2) ? 3 : 0;
    if (lead >= 0xE1 && lead <= 0xEF) return continues(i + 1) && continues(i + 2) ? 3 : 0;
    if (lead == 0xF0) return continues(i + 1, 0x90) && continues(i + 2) && continues(i + 3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3) return continues(i + 1) && continues(i + 2) && continues(i + 3) ? 4 : 0;
    if (lead == 0xF4) return continues(i + 1, 0x80, 0x8F) && continues(i + 2) && continues(i + 3) ? 4 : 0;
    return 0;
}

/// Appends the text as the body of a JSON string. Bytes that are not UTF-8 become U+FFFD: the
/// reader refuses them, and one bad value must never make every later save fail.
void SavedDataText::AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t runStart = 0;
    std::size_t i = 0;
    while ((i = SkipPlain(text, i)) < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = c >= 0x80 ? Utf8SequenceLength(text, i) : 0;
        if (length > 0) {
            i += length;
            continue;
        }
        out.append(text.substr(runStart, i - runStart));
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += kReplacementCharacter;
                }
        }
        runStart = ++i;
    }
    out.append(text.substr(runStart));
}

/// True for a "{" value that the quote rule writes so that it reads back the same: either no
/// backslash at all (it reads back unchanged), or every quote after a backslash as SetJSON writes
/// them (it reads back as the same JSON: the form files have always had). A value mixing bare and
/// escaped quotes would lose its backslashes, and control characters or broken UTF-8 cannot be
/// written raw; those are escaped normally.
bool SavedDataText::KeepsQuoteRule(std::string_view value) {
    if (value.empty() || value.front() != '{') return false;
    bool bareQuote = false;
    bool escapedQuote = false;
    for (std::size_t i = 0; (i = SkipPlain(value, i)) < value.size();) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (c == '"') {
            bareQuote = true;
            ++i;
            continue;
        }
        if (c < 0x20) return false;
        if (c == '\\') {
            if (i + 1 >= value.size() || value[i + 1] != '"') return false;
            escapedQuote = true;
            i += 2;
            continue;
        }
        std::size_t length = Utf8SequenceLength(value, i);
        if (length == 0) return false;
        i += length;
    }
    return !(bareQuote && escapedQuote);
}

/// The quote rule: a double quote not already after a backslash gets one.
void SavedDataText::AppendWithQuoteRule(std::string& out, std::string_view value) {
    std::size_t runStart = 0;
    for (std::size_t i = value.find('"'); i != std::string_view::npos; i = value.find('"', i + 1)) {
        if (i > 0 && value[i - 1] == '\\') continue;
        out.append(value.substr(runStart, i - runStart));
        out += "\\\"";
        runStart = i + 1;
    }
    out.append(value.substr(runStart));
}

std::string SavedDataText::ReplaceInvalidUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            result += kReplacementCharacter;
            ++i;
        } else {
            result.append(text.substr(i, length));
            i += length;
        }
    }
    return result;
}

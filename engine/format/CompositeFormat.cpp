/*
 * Expands composite messages in a single pass from left to right. Plain text is copied to a
 * buffer, and each item is read in the fixed order index, width, number format.
 * FormatArg::ToString then turns the chosen argument into text, which is padded and appended. The
 * buffer is local, so an exception part way through discards all that was collected.
 */
#include "engine/format/CompositeFormat.h"

#include <fmt/format.h>

#include "engine/format/FormatError.h"
#include "engine/format/NumberFormat.h"

namespace engine {
namespace {

// Same limits as the common platform, so a damaged text cannot ask for a huge string.
constexpr int kMaxIndex = 1000000;
constexpr int kMaxWidth = 1000000;

[[noreturn]] void Malformed(std::string_view format) {
    throw FormatError("Input string was not in a correct format: \"" + std::string(format) + "\".");
}

// Reads digits at `i` into `value`; false when there are none or too many.
bool ReadNumber(std::string_view format, std::size_t& i, int limit, int& value) {
    std::size_t start = i;
    value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        value = value * 10 + (format[i] - '0');
        // Testing after each digit keeps the value small enough that the next multiplication
        // cannot overflow: 999999 passes, 1000000 fails.
        if (value >= limit) return false;
        ++i;
    }
    return i > start;
}

void SkipBlanks(std::string_view format, std::size_t& i) {
    while (i < format.size() && format[i] == ' ') ++i;
}

// Display width in characters: UTF-8 continuation bytes do not count.
int Characters(std::string_view text) {
    // Counts code points, so a two-byte "é" adds one to the width.
    int n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

std::string FormatArg::ToString(std::string_view format, const Culture& culture) const {
    // std::visit picks the overload for the alternative held; a new alternative in value_ needs an
    // overload here. Text and bool leave the format unread, so a bad format on them goes
    // unnoticed.
    struct Visitor {
        std::string_view format;
        const Culture& culture;
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(long long value) const { return NumberFormat::FormatInteger(value, format, culture); }
        std::string operator()(double value) const { return NumberFormat::Format(value, format, culture); }
        std::string operator()(float value) const { return NumberFormat::Format(value, format, culture); }
        std::string operator()(bool value) const { return value ? "True" : "False"; }
    };
    return std::visit(Visitor{format, culture}, value_);
}

std::string CompositeFormat::FormatList(const Culture& culture, std::string_view format,
                                        std::span<const FormatArg> args) {
    fmt::memory_buffer out;
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // A doubled brace is tested first, so "}}" writes one brace and a lone one is an error.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            Malformed(format);
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        ++i;
        int index = 0;
        if (!ReadNumber(format, i, kMaxIndex, index)) Malformed(format);
        SkipBlanks(format, i);
        int width = 0;
        bool leftAlign = false;
        if (i < format.size() && format[i] == ',') {
            ++i;
            SkipBlanks(format, i);
            if (i < format.size() && format[i] == '-') {
                leftAlign = true;
                ++i;
            }
            if (!ReadNumber(format, i, kMaxWidth, width)) Malformed(format);
            SkipBlanks(format, i);
        }
        std::string_view itemFormat;
        if (i < format.size() && format[i] == ':') {
            // The number format runs to the first '}', so it cannot contain a brace, not even a
            // doubled one.
            std::size_t start = ++i;
            while (i < format.size() && format[i] != '}') {
                if (format[i] == '{') Malformed(format);
                ++i;
            }
            itemFormat = format.substr(start, i - start);
        }
        if (i >= format.size() || format[i] != '}') Malformed(format);
        ++i;
        // Tested after the item has been read to its end, so a syntax error is reported before a
        // missing argument.
        if (index >= static_cast<int>(args.size()))
            throw FormatError("Index (zero based) must be greater than or equal to zero and less than the size of "
                              "the argument list: \"" + std::string(format) + "\".");
        std::string text = args[static_cast<std::size_t>(index)].ToString(itemFormat, culture);
        // The width is a minimum: "1.5" in "{0,5}" gets two blanks, while longer text gives a
        // negative pad and is written uncut.
        int pad = width - Characters(text);
        if (pad > 0 && !leftAlign) out.append(std::string(static_cast<std::size_t>(pad), ' '));
        out.append(text);
        if (pad > 0 && leftAlign) out.append(std::string(static_cast<std::size_t>(pad), ' '));
    }
    return fmt::to_string(out);
}

}  // namespace engine

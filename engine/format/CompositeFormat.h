#pragma once
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/format/Culture.h"

namespace engine {

/// One argument of a composite format: nothing (written as ""), text, a whole number, a double, a
/// float or a bool ("True"/"False"). Numbers take the item's format; text and bools ignore it.
class FormatArg {
public:
    FormatArg() = default;
    FormatArg(const char* text) : value_(std::string(text ? text : "")) {}
    FormatArg(std::string text) : value_(std::move(text)) {}
    FormatArg(std::string_view text) : value_(std::string(text)) {}
    FormatArg(bool value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(float value) : value_(value) {}
    /// Whole numbers are held as 64-bit signed values.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T value) : value_(static_cast<long long>(value)) {}

    /// The argument written with a number format ("0.0", "D2", "" for the default) in `culture`.
    std::string ToString(std::string_view format, const Culture& culture) const;

private:
    std::variant<std::monostate, std::string, long long, double, float, bool> value_;
};

/// Composite messages in the common platform's form, always in an explicit culture:
/// "{0}" and "{1}" insert arguments; "{0:0.0}" formats with a number format of NumberFormat
/// ("0.##", ".##", "0.00", "D2", "N0", "P0", "F1", "R"...); "{0,5}" pads to five characters on the
/// left, "{0,-3}" on the right; "{{" and "}}" stand for braces. Blanks may follow the index and
/// the width. A malformed item, a lone brace, an index without an argument or a bad number format
/// throws FormatError; nothing is written in that case.
///
/// The item syntax is not fmt's (fmt has no ",width" part), so items are read here; fmt's memory
/// buffer collects the text.
class CompositeFormat {
public:
    template <class... Args>
    static std::string Format(const Culture& culture, std::string_view format, const Args&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg()};
        return FormatList(culture, format, std::span<const FormatArg>(list, sizeof...(Args)));
    }
    static std::string FormatList(const Culture& culture, std::string_view format, std::span<const FormatArg> args);
};

}  // namespace engine

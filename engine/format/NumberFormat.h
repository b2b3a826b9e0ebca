#pragma once
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/format/Culture.h"

namespace engine {

/// Parts a number's text may have (the common platform's number styles; no currency symbols).
enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    /// Blanks around, a leading sign.
    Integer = 7,
    /// Integer with a decimal mark and group separators.
    Number = 111,
    /// Integer with a decimal mark and an exponent.
    Float = 167,
    /// Everything: blanks, signs before or after, parentheses, decimal mark, groups, exponent.
    Any = 255,
};
constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
    return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) != 0;
}

/// Number texts in the format language of the common platform, by culture, never through the process locale.
///
/// Formats: standard "R" (shortest round-trip; a precision such as "R50" is ignored), "G"/"Gn" (n significant
/// digits, scientific from 1E+n or below 1E-05), "Fn", "Nn" (grouped), "Pn" (percent), "En", "Dn" (whole numbers
/// only); custom patterns of "0", "#", ".", "," (grouping or, before the point, thousands scaling), "%", quoted
/// literals and up to three ";" sections (positive;negative;zero), without exponents ("0e0"). Custom, F, N, P
/// and E take a double's first 15 significant digits (a float's 7) and round half away from zero, so 2.675
/// gives "2.68" with "0.00".
/// A number that rounds to zero is written without a minus sign.
class NumberFormat {
public:
    /// Formats a number; throws FormatError for an unknown standard format ("Q", or "D2" of a fraction).
    static std::string Format(double value, std::string_view format, const Culture& culture = Culture::Current());
    static std::string Format(float value, std::string_view format, const Culture& culture = Culture::Current());
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    static std::string Format(T value, std::string_view format, const Culture& culture = Culture::Current()) {
        return FormatInteger(static_cast<long long>(value), format, culture);
    }
    static std::string FormatInteger(long long value, std::string_view format, const Culture& culture);

    /// Shortest text that reads back to the same double ("R").
    static std::string RoundTrip(double value, const Culture& culture = Culture::Invariant());
    /// General text with up to 15 significant digits ("G15"), in the culture's decimal mark.
    static std::string General(double value, const Culture& culture = Culture::Current());
    /// A fraction as a whole percent ("P0"): 0.256 gives "26%" in en-US, "26 %" in the invariant culture.
    static std::string WholePercent(double fraction, const Culture& culture = Culture::Current());
    /// Pads to |width| characters: a negative width aligns left ("{0,-3}"), a positive one right.
    static std::string Align(std::string_view text, int width);

    /// Reads a double; nullopt (and the reason in `error`) when the text is not a number in those styles.
    /// A number too large for a double reads as an infinity. The culture's NaN and infinity symbols are accepted.
    static std::optional<double> TryParseDouble(std::string_view text, const Culture& culture,
                                                NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands,
                                                std::string* error = nullptr);
    static std::optional<float> TryParseFloat(std::string_view text, const Culture& culture,
                                              NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands,
                                              std::string* error = nullptr);
    /// As TryParseDouble, but throws FormatError with the reason.
    static double ParseDouble(std::string_view text, const Culture& culture,
                              NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands);

    /// Reads a whole number (blanks around and a leading sign allowed); nullopt when malformed or out of range.
    static std::optional<int> TryParseInt32(std::string_view text, const Culture& culture = Culture::Invariant(),
                                            NumberStyles styles = NumberStyles::Integer, std::string* error = nullptr);
    static std::optional<long long> TryParseInt64(std::string_view text, const Culture& culture = Culture::Invariant(),
                                                  NumberStyles styles = NumberStyles::Integer,
                                                  std::string* error = nullptr);
    /// Strict whole-number reads: FormatError for malformed text, OverflowError (a FormatError) when out of range.
    static int ParseInt32(std::string_view text, const Culture& culture = Culture::Invariant(),
                          NumberStyles styles = NumberStyles::Integer);
    static long long ParseInt64(std::string_view text, const Culture& culture = Culture::Invariant(),
                                NumberStyles styles = NumberStyles::Integer);
};

/// A number that fmt writes with a format of NumberFormat: fmt::format("{0:0.00}", engine::Numeric(x)).
template <class T>
struct NumericArg {
    T value;
    const Culture* culture;
};
template <class T>
NumericArg<T> Numeric(T value, const Culture& culture = Culture::Current()) {
    return {value, &culture};
}

}  // namespace engine

template <class T>
struct fmt::formatter<engine::NumericArg<T>> {
    std::string_view formatSpec;
    constexpr auto parse(fmt::format_parse_context& ctx) {
        auto it = ctx.begin();
        while (it != ctx.end() && *it != '}') ++it;
        formatSpec = std::string_view(ctx.begin(), static_cast<std::size_t>(it - ctx.begin()));
        return it;
    }
    template <class Context>
    auto format(const engine::NumericArg<T>& arg, Context& ctx) const {
        std::string text = engine::NumberFormat::Format(arg.value, formatSpec.empty() ? "G" : formatSpec, *arg.culture);
        return std::copy(text.begin(), text.end(), ctx.out());
    }
};

#pragma once
#include <charconv>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/SplitFields.h"

namespace Plumora::DeepLinking {

/// A parameter text that does not convert to its parameter's type.
class DeepLinkConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The names of an enumeration's members for deep-link parameters. Specialise it beside the
/// enumeration: `static std::string TypeName()` and `static std::span<const std::pair<std::string_view, E>> Names()`.
template <class E>
struct DeepLinkEnumNames;

/// Converts a link's (already unescaped) parameter text to the handler's parameter type.
/// Supported: texts, whole numbers, floating point numbers, bools ("true"/"false" in any case),
/// enumerations with DeepLinkEnumNames (a member name, case-sensitive, or its number) and
/// vectors of these (the text split at ";").
template <class T, class = void>
struct DeepLinkConverter;

namespace detail {

inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

template <class N>
N ParseNumber(std::string_view text, const char* typeName) {
    std::string_view trimmed = TrimBlanks(text);
    if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
    N value{};
    auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size())
        throw DeepLinkConversionError("Input string '" + std::string(text) + "' was not in a correct format for " +
                                      typeName + ".");
    return value;
}

}  // namespace detail

template <>
struct DeepLinkConverter<std::string> {
    static std::string TypeName() { return "String"; }
    static std::string Convert(const std::string& text) { return text; }
};

template <class N>
struct DeepLinkConverter<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
    static std::string TypeName() {
        if constexpr (std::is_floating_point_v<N>) return sizeof(N) == 4 ? "Single" : "Double";
        else if constexpr (std::is_signed_v<N>) return "Int" + std::to_string(sizeof(N) * 8);
        else return "UInt" + std::to_string(sizeof(N) * 8);
    }
    static N Convert(const std::string& text) { return detail::ParseNumber<N>(text, TypeName().c_str()); }
};

template <>
struct DeepLinkConverter<bool> {
    static std::string TypeName() { return "Boolean"; }
    static bool Convert(const std::string& text) {
        std::string lower(detail::TrimBlanks(text));
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (lower == "true") return true;
        if (lower == "false") return false;
        throw DeepLinkConversionError("String '" + text + "' was not recognized as a valid Boolean.");
    }
};

template <class E>
struct DeepLinkConverter<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string TypeName() { return DeepLinkEnumNames<E>::TypeName(); }
    static E Convert(const std::string& text) {
        for (const auto& [name, value] : DeepLinkEnumNames<E>::Names())
            if (name == text) return value;
        using Underlying = std::underlying_type_t<E>;
        std::string_view trimmed = detail::TrimBlanks(text);
        bool numeric = !trimmed.empty() && (trimmed.front() == '-' || trimmed.front() == '+' ||
                                            (trimmed.front() >= '0' && trimmed.front() <= '9'));
        if (!numeric)
            throw DeepLinkConversionError("Requested value '" + text + "' was not found in " + TypeName() + ".");
        return static_cast<E>(detail::ParseNumber<Underlying>(text, TypeName().c_str()));
    }
};

template <class T>
struct DeepLinkConverter<std::vector<T>> {
    static std::string TypeName() { return DeepLinkConverter<T>::TypeName() + "[]"; }
    static std::vector<T> Convert(const std::string& text) {
        std::vector<T> items;
        for (const std::string& field : engine::SplitFields(text)) items.push_back(DeepLinkConverter<T>::Convert(field));
        return items;
    }
};

}  // namespace Plumora::DeepLinking

#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

/// The saved-data file text: the fixed pieces around the pairs, and how keys and values are
/// written into it so that the reader gives every one back.
class SavedDataText {
public:
    // The file text, fixed to the character.
    static constexpr std::string_view kOpening = "{\n\t\"pairs\":[";
    static constexpr std::string_view kPairStart = "\n\t\t{\n\t\t\t\"k\":\"";
    static constexpr std::string_view kBetween = "\",\n\t\t\t\"v\":\"";
    static constexpr std::string_view kPairEnd = "\"\n\t\t}";
    static constexpr std::string_view kClosing = "\n\t]\n}";
    static constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

    /// Length of the well-formed UTF-8 sequence that starts at text[i], or 0 when none does.
    static std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);
    /// The text with every byte that is not part of well-formed UTF-8 replaced by U+FFFD.
    static std::string ReplaceInvalidUtf8(std::string_view text);
    /// Appends the text as the body of a JSON string (bytes that are not UTF-8 become U+FFFD).
    static void AppendEscaped(std::string& out, std::string_view text);
    /// True for a "{" value that the quote rule writes so that it reads back the same.
    static bool KeepsQuoteRule(std::string_view value);
    /// The quote rule: a double quote not already after a backslash gets one.
    static void AppendWithQuoteRule(std::string& out, std::string_view value);

    /// A pair held by value or shared (the store's snapshot shares its entries).
    template <class Pair>
    static const Pair& Deref(const Pair& pair) { return pair; }
    template <class Pair>
    static const Pair& Deref(const std::shared_ptr<const Pair>& pair) { return *pair; }

    /// The file text (without the padding) of the pairs, in their order.
    template <class Pairs>
    static std::string Build(const Pairs& pairs) {
        std::size_t estimate = kOpening.size() + kClosing.size();
        for (const auto& pair : pairs) {
            const auto& [key, value] = Deref(pair);
            estimate += kPairStart.size() + kBetween.size() + kPairEnd.size() + 1 + key.size() + value.size() + 8;
        }
        std::string text;
        text.reserve(estimate);
        text += kOpening;
        bool first = true;
        for (const auto& pair : pairs) {
            const auto& [key, value] = Deref(pair);
            if (!first) text += ',';
            first = false;
            text += kPairStart;
            AppendEscaped(text, key);
            text += kBetween;
            if (KeepsQuoteRule(value))
                AppendWithQuoteRule(text, value);
            else
                AppendEscaped(text, value);
            text += kPairEnd;
        }
        text += kClosing;
        return text;
    }
};

/*
 * Turns number text into a float or double whatever decimal mark it was written with. Both public
 * readers share one template, which rewrites the text so that "." is the decimal mark and then
 * parses it in the invariant culture. The target type picks the engine parser at compile time, and
 * the reader's own prefix marks its failures in the log.
 */
#include "foundation/common/MathUtils.h"

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/format/NumberFormat.h"
#include "platform/Log.h"

namespace Plumora {
namespace {

template <class T>
std::optional<T> TryParse(std::string_view text, const engine::Culture& culture, engine::NumberStyles styles,
                          std::string& error) {
    if constexpr (std::is_same_v<T, float>)
        return engine::NumberFormat::TryParseFloat(text, culture, styles, &error);
    else
        return engine::NumberFormat::TryParseDouble(text, culture, styles, &error);
}

// Only the float reader turns a NaN result into the default; the double reader returns it.
template <class T>
T Parse(std::string_view text, T defaultValue, const char* logPrefix) {
    std::string error;
    // Both callers pass a value that is present, and a NaN is swapped for the default rather than
    // for an empty optional, so dereferencing the result is valid.
    auto accept = [&](std::optional<T> value) -> std::optional<T> {
        if constexpr (std::is_same_v<T, float>)
            if (value && std::isnan(*value)) return defaultValue;
        return value;
    };
    auto fail = [&] { platform::Log::Info(logPrefix + error); };
    size_t lastPoint = text.rfind('.'), lastComma = text.rfind(',');
    if (lastPoint != std::string_view::npos && lastComma != std::string_view::npos) {
        // With both marks, whichever comes last is the decimal mark and the other groups digits:
        // one fixed rule, whatever the device's culture.
        char decimal = lastPoint > lastComma ? '.' : ',';
        // "1.234,56" has its comma last, so the points are dropped and the text becomes "1234.56".
        char group = decimal == '.' ? ',' : '.';
        std::string plain;
        for (char c : text)
            if (c != group) plain += c == decimal ? '.' : c;
        if (auto value = TryParse<T>(plain, engine::Culture::Invariant(), engine::NumberStyles::Float, error))
            return *accept(value);
        fail();
        return defaultValue;
    }
    // A lone comma counts as a decimal mark, never as grouping: "1,234" becomes "1.234" and reads
    // as about one and a quarter.
    std::string pointed(text);
    for (char& c : pointed)
        if (c == ',') c = '.';
    if (auto value = TryParse<T>(pointed, engine::Culture::Invariant(), engine::NumberStyles::Any, error))
        return *accept(value);
    fail();
    return defaultValue;
}

}  // namespace

double MathUtils::ParseDouble(std::string_view text, double defaultValue) {
    return Parse<double>(text, defaultValue, "ParseDouble parse failed with error: ");
}

float MathUtils::ParseFloat(std::string_view text, float defaultValue) {
    return Parse<float>(text, defaultValue, "ParseFloat parse failed with error: ");
}

}  // namespace Plumora

// Numbers and dates in every culture: any text parses or is refused, and what is written in the
// round-trip forms reads back as the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/format/Culture.h"
#include "engine/format/DateTime.h"
#include "engine/format/FormatError.h"
#include "engine/format/NumberFormat.h"
#include "fuzz/FuzzSupport.h"

using engine::Culture;
using engine::DateTime;
using engine::NumberFormat;

// Takes a nine-byte head, one byte for the culture and eight that serve both as a double and as a
// tick count, and treats the rest as text. The text goes through the parsers and also serves as a
// number format, with the results dropped. Only the values from the head are written and read back
// for comparison.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    if (size < 9) return 0;
    const auto& cultures = Culture::All();
    const Culture& culture = cultures[data[0] % cultures.size()];
    double number;
    // Copied bytewise because the address need not be aligned for a double. Any bit pattern can
    // arrive, including NaN and the infinities.
    std::memcpy(&number, data + 1, sizeof number);
    long long ticks;
    std::memcpy(&ticks, data + 1, sizeof ticks);
    const std::string_view text(reinterpret_cast<const char*>(data) + 9, size - 9);

    (void)NumberFormat::TryParseDouble(text, culture);
    (void)NumberFormat::TryParseFloat(text, culture);
    (void)NumberFormat::TryParseInt32(text, culture);
    (void)NumberFormat::TryParseInt64(text, culture);
    (void)DateTime::TryParse(text, culture);
    (void)DateTime::TryParseRoundTrip(text);
    try {
        (void)NumberFormat::Format(number, text, culture);
    } catch (const engine::FormatError&) {
        // An unknown format is the caller's error, reported as such.
    }

    // NaN never equals itself, so the comparison below could not hold for it.
    if (std::isfinite(number)) {
        const std::string written = NumberFormat::RoundTrip(number, culture);
        // Reads with the culture that wrote the number, since separators may differ between
        // cultures.
        auto read = NumberFormat::TryParseDouble(written, culture);
        FUZZ_CHECK(read && *read == number);
        (void)NumberFormat::TryParseDouble(NumberFormat::General(number, culture), culture);
    }
    if (ticks >= 0 && ticks <= DateTime::MaxTicks) {
        for (auto kind : {engine::DateTimeKind::Utc, engine::DateTimeKind::Unspecified}) {
            const DateTime date = DateTime::FromTicks(ticks, kind);
            auto read = DateTime::TryParseRoundTrip(date.ToRoundTripString());
            // Only the ticks are compared, not the kind.
            FUZZ_CHECK(read && read->Ticks() == ticks);
            (void)DateTime::TryParse(date.ToString({}, culture), culture);
        }
    }
    return 0;
}

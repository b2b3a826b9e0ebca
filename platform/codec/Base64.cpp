/*
 * Converts between bytes and Base64 text by packing three bytes into a 24-bit value and cutting it
 * into four 6-bit digits, or the reverse. Encode pads a short last group; Decode first strips
 * whitespace, then checks and unpacks one group of four at a time.
 */
#include "platform/codec/Base64.h"

#include <array>

namespace platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Filled at compile time. Bytes outside the alphabet stay -1, "=" included, so Decode must handle
// padding before the lookup.
constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    for (int& value : table) value = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<int, 256> kDecode = MakeDecodeTable();

Error Invalid(const std::string& reason) {
    return Error{std::make_error_code(std::errc::invalid_argument), "Not a Base64 text: " + reason};
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as an addition because size() - 2 would wrap around for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The bytes of "Man" make 0x4D616E, whose digits 19, 22, 5 and 46 spell "TWFu".
        unsigned value = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += kAlphabet[(value >> 18) & 63];
        text += kAlphabet[(value >> 12) & 63];
        text += kAlphabet[(value >> 6) & 63];
        text += kAlphabet[value & 63];
    }
    // One left-over byte needs two digits and two "=", two bytes need three digits and one: "M"
    // becomes "TQ==".
    if (size_t rest = bytes.size() - i; rest > 0) {
        unsigned value = bytes[i] << 16;
        if (rest == 2) value |= bytes[i + 1] << 8;
        text += kAlphabet[(value >> 18) & 63];
        text += kAlphabet[(value >> 12) & 63];
        text += rest == 2 ? kAlphabet[(value >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

Result<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
    // Counted after whitespace is gone; it also keeps compact[i + 3] in range. An empty text
    // passes and yields no bytes.
    if (compact.size() % 4 != 0) return Invalid("the length is not a multiple of four");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(compact.size() / 4 * 3);
    for (size_t i = 0; i < compact.size(); i += 4) {
        bool last = i + 4 == compact.size();
        int padding = 0;
        unsigned value = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = compact[i + j];
            if (c == '=') {
                // Padding only in the last group's last one or two places.
                if (!last || j < 2 || (j == 2 && compact[i + 3] != '=')) return Invalid("misplaced padding");
                ++padding;
                // Padding still shifts in six zero bits, so the real bytes keep their places:
                // "TQ==" gives 0x4D0000, and just the top byte is stored.
                value <<= 6;
                continue;
            }
            int digit = kDecode[static_cast<unsigned char>(c)];
            if (digit < 0 || padding > 0) return Invalid("a character outside the alphabet");
            value = (value << 6) | static_cast<unsigned>(digit);
        }
        bytes.push_back(static_cast<std::uint8_t>(value >> 16));
        if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

}  // namespace platform

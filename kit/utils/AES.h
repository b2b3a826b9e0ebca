#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/utils/AESSettings.h"

namespace Plumora::Cryptography {

/// AES-256 (CBC, PKCS#7) for the short texts of the native value store: the key is the first
/// 32 bytes of PBKDF2-HMAC-SHA-1 (1000 iterations) over the password and salt. The initialisation
/// vector is fixed on purpose: the store looks values up by their encrypted key, so the same text
/// must always encrypt to the same cipher text. Failures (no key settings, a text that is not
/// Base64, a wrong key, bad padding) throw std::runtime_error. Safe from any thread.
class AES {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr int ITERATIONS = 1000;
    static constexpr size_t KEY_BYTES = 32;
    static constexpr size_t IV_BYTES = 16;

    /// Base64 text of EncryptToBytes(_plainText) with the default settings.
    static std::string Encrypt(std::string_view _plainText);
    /// The UTF-8 bytes of the text, encrypted. An empty password, salt or vector means the default one.
    static Bytes EncryptToBytes(std::string_view _plainText, std::string_view _password, std::string_view _salt,
                                std::string_view _initialVector);
    static Bytes EncryptToBytes(std::span<const std::uint8_t> _plainTextBytes, std::string_view _password,
                                std::string_view _salt, std::string_view _initialVector);

    /// Every blank turned back into "+" (a query string's doing), Base64-decoded, then decrypted
    /// with the default settings.
    static std::string Decrypt(std::string_view _cipherText);
    /// The decrypted bytes as a text.
    static std::string Decrypt(std::span<const std::uint8_t> _cipherTextBytes, std::string_view _password,
                               std::string_view _salt, std::string_view _initialVector);

    /// Replaces the default settings (the program's start-up, tests); empty: read
    /// AESSettings::Load() again on next use.
    static void SetSettings(std::optional<AESSettings> settings);
};

}  // namespace Plumora::Cryptography

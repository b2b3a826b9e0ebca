#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace platform {

/// Key derivation and symmetric ciphers over OpenSSL (EVP). Stateless; safe from any thread.
/// Errors never carry key material.
class Crypto {
public:
    using Bytes = std::vector<std::uint8_t>;

    /// PBKDF2 (RFC 2898) with HMAC-SHA-1: `length` bytes from the password's bytes and the salt.
    static Result<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt,
                                        int iterations, size_t length);

    /// AES-256 in CBC mode with PKCS#7 padding, the whole input in one pass. The key is 32 bytes,
    /// the initialisation vector 16.
    static Result<Bytes> Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                          std::span<const std::uint8_t> plain);
    /// The reverse; a wrong key, damaged data or bad padding is an Error.
    static Result<Bytes> Aes256CbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                          std::span<const std::uint8_t> cipher);

    /// SHA-512 of the bytes, as 128 lower-case hexadecimal digits.
    static std::string Sha512Hex(std::string_view bytes);

    /// Bytes of a text, unchanged (texts are UTF-8 throughout).
    static Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
};

}  // namespace platform

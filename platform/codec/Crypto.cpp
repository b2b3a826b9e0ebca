/*
 * Wraps OpenSSL's key derivation, AES-256-CBC and SHA-512. Encryption and decryption share RunAes,
 * which checks sizes, sets up a context, processes the input and finishes the last block. Failures
 * there and in key derivation become an Error through CryptoError, whereas Sha512Hex reports one
 * as an empty string.
 */
#include "platform/codec/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace platform {
namespace {

// OpenSSL queues errors per thread. The oldest entry supplies the reason, and the rest are cleared
// so that a later failure does not report a stale one.
Error CryptoError(const std::string& action) {
    unsigned long code = ERR_get_error();
    std::string reason = "unknown reason";
    if (code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof(buffer));
        reason = buffer;
    }
    ERR_clear_error();
    return Error{std::make_error_code(std::errc::invalid_argument), action + ": " + reason};
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Result<Crypto::Bytes> RunAes(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                             std::span<const std::uint8_t> input) {
    const char* action = encrypt ? "AES encryption failed" : "AES decryption failed";
    // OpenSSL receives bare pointers without lengths here and would read past the end of a shorter
    // key or vector.
    if (key.size() != 32 || iv.size() != 16)
        return Error{std::make_error_code(std::errc::invalid_argument),
                     std::string(action) + ": the key must be 32 bytes and the initialisation vector 16"};
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) return CryptoError(action);
    // The last argument picks the direction. PKCS#7 padding is on by default in EVP, so it is not
    // set.
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return CryptoError(action);
    // One spare block leaves room for padding: 16 plain bytes encrypt to 32, since a full block of
    // padding is added, and 20 bytes also give 32.
    Crypto::Bytes output(input.size() + 16);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return CryptoError(action);
    // Writes behind the bytes already produced. When decrypting, this step checks and removes the
    // padding, so the output must not be used unless it succeeds.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) return CryptoError(action);
    output.resize(static_cast<size_t>(written + finalWritten));
    return output;
}

}  // namespace

Result<Crypto::Bytes> Crypto::Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt,
                                             int iterations, size_t length) {
    // The buffer and the derivation must use the same length, because OpenSSL writes that many
    // bytes through the pointer.
    Bytes key(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                               static_cast<int>(salt.size()), iterations, static_cast<int>(length), key.data()) != 1)
        return CryptoError("Key derivation failed");
    return key;
}

Result<Crypto::Bytes> Crypto::Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                               std::span<const std::uint8_t> plain) {
    return RunAes(true, key, iv, plain);
}

Result<Crypto::Bytes> Crypto::Aes256CbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                               std::span<const std::uint8_t> cipher) {
    return RunAes(false, key, iv, cipher);
}

std::string Crypto::Sha512Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha512(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so 0x0F becomes "0f".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

}  // namespace platform

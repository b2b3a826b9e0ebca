/*
 * Encrypts and decrypts text with AES-256 in CBC mode, as Base64 in the short forms and as raw
 * bytes in the long ones. Each call goes through Prepare, which fills in missing key parts from
 * the settings and derives the key or reuses the last one. That state is shared under one mutex,
 * since background tasks call in here too. Failures are thrown as std::runtime_error, which
 * callers are expected to catch.
 */
#include "kit/utils/AES.h"

#include <mutex>
#include <stdexcept>

#include "platform/codec/Base64.h"
#include "platform/codec/Crypto.h"

namespace Plumora::Cryptography {
namespace {

struct State {
    std::mutex mutex;
    bool loaded = false;
    std::optional<AESSettings> settings;
    // The last derived key: derivation costs a thousand hashes and the store asks for the same one.
    std::string cachedPassword;
    std::string cachedSalt;
    // Empty means nothing is cached.
    AES::Bytes cachedKey;
};

State& Shared() {
    static State state;
    return state;
}

// The caller must hold the mutex. A load that finds no settings also counts as loaded, so each
// later call throws without loading again until SetSettings is used.
AESSettings Defaults(State& state) {
    if (!state.loaded) {
        state.settings = AESSettings::Load();
        state.loaded = true;
    }
    if (!state.settings) throw std::runtime_error("AES: no key settings");
    return *state.settings;
}

struct KeyAndVector {
    AES::Bytes key;
    AES::Bytes iv;
};

KeyAndVector Prepare(std::string_view password, std::string_view salt, std::string_view initialVector) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    std::string usedPassword(password);
    std::string usedSalt(salt);
    std::string usedVector(initialVector);
    // Each part falls back on its own: with a password given but no salt or vector, only those two
    // come from the settings.
    if (usedPassword.empty() || usedSalt.empty() || usedVector.empty()) {
        AESSettings defaults = Defaults(state);
        if (usedPassword.empty()) usedPassword = defaults.password;
        if (usedSalt.empty()) usedSalt = defaults.salt;
        if (usedVector.empty()) usedVector = defaults.initVector;
    }
    if (usedVector.size() != AES::IV_BYTES) throw std::runtime_error("AES: the initialisation vector must be 16 bytes");
    // The vector is not compared because the key does not depend on it.
    if (state.cachedKey.empty() || state.cachedPassword != usedPassword || state.cachedSalt != usedSalt) {
        auto key = platform::Crypto::Pbkdf2HmacSha1(usedPassword, platform::Crypto::BytesOf(usedSalt), AES::ITERATIONS,
                                                    AES::KEY_BYTES);
        // Thrown before the cache is touched, so the old key still matches its password and salt.
        if (!key) throw std::runtime_error(key.error().message);
        state.cachedKey = std::move(key.value());
        state.cachedPassword = usedPassword;
        state.cachedSalt = usedSalt;
    }
    // Returns copies, so the cipher work runs after the lock is released.
    return {state.cachedKey, platform::Crypto::BytesOf(usedVector)};
}

}  // namespace

std::string AES::Encrypt(std::string_view _plainText) {
    return platform::Base64::Encode(EncryptToBytes(_plainText, {}, {}, {}));
}

AES::Bytes AES::EncryptToBytes(std::string_view _plainText, std::string_view _password, std::string_view _salt,
                               std::string_view _initialVector) {
    Bytes bytes = platform::Crypto::BytesOf(_plainText);
    // The explicit span selects the byte overload below, which does the work.
    return EncryptToBytes(std::span<const std::uint8_t>(bytes), _password, _salt, _initialVector);
}

AES::Bytes AES::EncryptToBytes(std::span<const std::uint8_t> _plainTextBytes, std::string_view _password,
                               std::string_view _salt, std::string_view _initialVector) {
    KeyAndVector material = Prepare(_password, _salt, _initialVector);
    auto cipher = platform::Crypto::Aes256CbcEncrypt(material.key, material.iv, _plainTextBytes);
    if (!cipher) throw std::runtime_error(cipher.error().message);
    return std::move(cipher).value();
}

std::string AES::Decrypt(std::string_view _cipherText) {
    std::string repaired(_cipherText);
    // Base64 has no space in its alphabet, but form decoding turns '+' into one; "ab c" becomes
    // "ab+c" again.
    for (char& c : repaired)
        if (c == ' ') c = '+';
    auto bytes = platform::Base64::Decode(repaired);
    if (!bytes) throw std::runtime_error(bytes.error().message);
    return Decrypt(std::span<const std::uint8_t>(bytes.value()), {}, {}, {});
}

std::string AES::Decrypt(std::span<const std::uint8_t> _cipherTextBytes, std::string_view _password,
                         std::string_view _salt, std::string_view _initialVector) {
    KeyAndVector material = Prepare(_password, _salt, _initialVector);
    auto plain = platform::Crypto::Aes256CbcDecrypt(material.key, material.iv, _cipherTextBytes);
    if (!plain) throw std::runtime_error(plain.error().message);
    return std::string(plain.value().begin(), plain.value().end());
}

void AES::SetSettings(std::optional<AESSettings> settings) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    // Passing no settings clears the flag, so the next call that needs a default loads them again.
    state.loaded = settings.has_value();
    state.settings = std::move(settings);
    // Clearing the key is enough: Prepare derives a new one whenever it is empty.
    state.cachedKey.clear();
}

}  // namespace Plumora::Cryptography

// The value-store cipher: any cipher text decrypts or throws (never crashes), and any text comes
// back from its own cipher text, also with its "+" signs turned into blanks.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "kit/utils/AES.h"

using Plumora::Cryptography::AES;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static const bool settings = [] {
        AES::SetSettings(Plumora::Cryptography::AESSettings{"fuzz password of fifty characters, more or less ok",
                                                            "fuzz salt", "0123456789abcdef"});
        return true;
    }();
    (void)settings;
    if (size == 0) return 0;
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        try {
            std::string plain = AES::Decrypt(input);
            // Whatever decrypts is a real cipher text of that plain text under this key.
            FUZZ_CHECK(AES::Decrypt(AES::Encrypt(plain)) == plain);
        } catch (const std::runtime_error&) {
        }
    } else {
        std::string cipher = AES::Encrypt(input);
        FUZZ_CHECK(AES::Decrypt(cipher) == input);
        for (char& c : cipher)
            if (c == '+') c = ' ';
        FUZZ_CHECK(AES::Decrypt(cipher) == input);
    }
    return 0;
}

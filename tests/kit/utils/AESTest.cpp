/*
 * Checks the encryption of texts and bytes against known cipher texts, in round trips, with bad
 * input and with settings read from a file. The settings are static: the fixture puts its own in
 * place before a test and removes them afterwards. Calls that take a password, salt and
 * initialization vector use those settings for arguments that are empty. Errors are expected as
 * std::runtime_error, and the captured log shows what was written about them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "kit/utils/AES.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/LogCapture.h"

using Plumora::Cryptography::AES;
using Plumora::Cryptography::AESSettings;

namespace {

// Settings of the tests only; the cipher texts below come from the openssl command line tool with the
// key from PBKDF2-HMAC-SHA-1 (1000 rounds) over these, so they check the scheme, not this code.
const AESSettings kSettings{"Fl0ff-TestPassword!#$%&()*+,-./:;<=>?@[]^_{|}~xyzQ",
                            "S4lt-Test!#$%&()*+,-./:;<=>?@[]^_{|}~abcdefghijklm", "Iv0123456789abcd"};

class AESTest : public ::testing::Test {
protected:
    AESTest() { AES::SetSettings(kSettings); }
    // Clearing the settings makes the next use look for the settings file again instead of keeping
    // the test's values.
    ~AESTest() override { AES::SetSettings(std::nullopt); }
    testsupport::LogCapture log;
};

}  // namespace

TEST_F(AESTest, CipherTextsOfTheSchemeDecryptAndEncryptAlike) {
    struct Case {
        std::string plain;
        std::string cipher;
    };
    // Padding always adds at least one byte, so the empty text still fills a block of 16 bytes.
    // The third text has 17 bytes in UTF-8 and needs 32, and the 40 letters need 48, which is 64
    // characters in Base64.
    const Case cases[] = {
        {"hello", "STub74tGF5kmkH/Ngi+86g=="},
        {"", "WKiKo/WXv+r7CtQ0p0e8Tw=="},
        {"Fluffins \xc3\xa9\xc3\xa8 key", "rWMsVgbZrLQiokvIrKqVFwI7q/v4WnjDdc4DTH7B4ZY="},
        {std::string(40, 'a'), "tfyWJ3soyBqQ2IybNIgBq/pnx/aJ5GTe4F16QBVhXEEW/qYz0xBFLXk/xruf9jTm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AES::Encrypt(c.plain), c.cipher);
        EXPECT_EQ(AES::Decrypt(c.cipher), c.plain);
    }
}

TEST_F(AESTest, RoundTripsRepeatsAndTransportBlanks) {
    EXPECT_EQ(AES::Decrypt(AES::Encrypt("")), "");
    // Equal texts must give equal cipher texts, because encrypted keys are compared and looked up
    // as they are.
    EXPECT_EQ(AES::Encrypt("same text"), AES::Encrypt("same text"));
    std::string cipher = AES::Encrypt("hello");
    // Without a plus sign in the cipher text the replacement below would change nothing and the
    // test would prove nothing.
    ASSERT_NE(cipher.find('+'), std::string::npos);
    std::string blanked = cipher;
    for (char& c : blanked)
        if (c == '+') c = ' ';
    // A blank is read as the plus sign it replaced, so a text that lost its plus signs on the way
    // still decrypts.
    EXPECT_EQ(AES::Decrypt(blanked), "hello");
}

TEST_F(AESTest, ExplicitSettingsOverrideTheDefaultsAndEmptyOnesFallBack) {
    auto withDefaults = AES::EncryptToBytes(std::string_view("x"), "", "", "");
    auto explicitSame = AES::EncryptToBytes(std::string_view("x"), kSettings.password, kSettings.salt, kSettings.initVector);
    EXPECT_EQ(withDefaults, explicitSame);
    // Only the password differs here; salt and vector fall back to the defaults one by one.
    auto other = AES::EncryptToBytes(std::string_view("x"), "another password", "", "");
    EXPECT_NE(other, withDefaults);
    EXPECT_EQ(AES::Decrypt(other, "another password", "", ""), "x");
}

TEST_F(AESTest, BadInputThrowsAndNeverLogsTheKey) {
    EXPECT_THROW(AES::Decrypt("not base64!"), std::runtime_error);
    EXPECT_THROW(AES::Decrypt(""), std::runtime_error);
    // Decodes to 16 bytes, a full block, so it gets past the Base64 and length steps and fails
    // later.
    EXPECT_THROW(AES::Decrypt("AAAAAAAAAAAAAAAAAAAAAA=="), std::runtime_error);  // bad padding
    auto cipher = AES::EncryptToBytes(std::string_view("secret value"), "", "", "");
    EXPECT_THROW(AES::Decrypt(cipher, "wrong password", "", ""), std::runtime_error);
    // The vector must fill one block of 16 bytes, and this one has 8.
    EXPECT_THROW(AES::EncryptToBytes(std::string_view("x"), "", "", "short iv"), std::runtime_error);
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.message.find(kSettings.password), std::string::npos);
        EXPECT_EQ(entry.message.find(kSettings.salt), std::string::npos);
    }
}

TEST_F(AESTest, SettingsComeFromTheirFileAndAMissingFileDisablesEncryption) {
    TempFolder temp;
    std::ofstream(temp / "secrets.json") << R"({"aes_password": "p", "aes_salt": "saltsalt", "aes_init_vector": "0123456789abcdef"})";
    setenv(AESSettings::FILE_VARIABLE, (temp / "secrets.json").c_str(), 1);
    // Drops the fixture's settings, so that the next call reads the file named by the variable.
    AES::SetSettings(std::nullopt);
    // Encrypting with explicit values and decrypting with empty ones succeeds only if the file
    // supplied the same three values.
    EXPECT_EQ(AES::Decrypt(AES::EncryptToBytes(std::string_view("v"), "p", "saltsalt", "0123456789abcdef"), "", "", ""),
              "v");

    setenv(AESSettings::FILE_VARIABLE, (temp / "missing.json").c_str(), 1);
    // Cleared once more, as the settings from the first file would otherwise still be in use.
    AES::SetSettings(std::nullopt);
    EXPECT_THROW(AES::Encrypt("v"), std::runtime_error);
    EXPECT_TRUE(log.HasContaining("AES: cannot read the key settings"));
    unsetenv(AESSettings::FILE_VARIABLE);

    // One of the three texts is not enough: salt and vector are missing, so there is no result.
    EXPECT_FALSE(AESSettings::FromJson(R"({"aes_password": "p"})", "x.json"));
    EXPECT_TRUE(log.HasContaining("\"x.json\" need the texts"));
}

#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Plumora::Cryptography {

/// The AES value store's password, salt and initialisation vector. They are kept out of the
/// source tree in a settings file of their own, because values already stored on devices were
/// encrypted with them: every build must use the same ones. Never logged.
struct AESSettings {
    /// Environment variable naming the settings file; when unset, DefaultFile() is read.
    static constexpr const char* FILE_VARIABLE = "FLUFFINS_KIT_SECRETS";

    /// The default password (any text).
    std::string password;
    /// The salt; its UTF-8 bytes go into the key derivation.
    std::string salt;
    /// 16 characters whose UTF-8 bytes are the initialisation vector.
    std::string initVector;

    /// $XDG_CONFIG_HOME/fluffins/kit_secrets.json, else ~/.config/fluffins/kit_secrets.json.
    static std::filesystem::path DefaultFile();
    /// The file named by FILE_VARIABLE, else DefaultFile().
    static std::filesystem::path ConfiguredFile();
    /// Reads {"aes_password", "aes_salt", "aes_init_vector"} (all texts); empty with an error
    /// naming `source` (never a value) when the text is not such an object.
    static std::optional<AESSettings> FromJson(std::string_view text, std::string_view source);
    /// Reads ConfiguredFile(); empty with an error naming the file when it is missing or damaged.
    static std::optional<AESSettings> Load();
};

}  // namespace Plumora::Cryptography

/*
 * Finds and reads the settings file that holds the AES password, salt and initialisation vector.
 * Load takes the path from ConfiguredFile, reads the whole file and hands its text to FromJson,
 * with the path as the name to show in errors. Nothing is cached here, so each Load looks at the
 * environment and the disk again.
 */
#include "kit/utils/AESSettings.h"

#include <cstdlib>

#include "platform/DataFolder.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"

namespace Plumora::Cryptography {

std::filesystem::path AESSettings::DefaultFile() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // A variable set to an empty text counts as unset. When HOME is missing too, the path is
    // relative to the working directory: ./.config/fluffins/kit_secrets.json.
    if (configHome && *configHome) {
        base = configHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".config";
    }
    return base / "fluffins" / "kit_secrets.json";
}

std::filesystem::path AESSettings::ConfiguredFile() {
    const char* file = std::getenv(FILE_VARIABLE);
    return file && *file ? std::filesystem::path(file) : DefaultFile();
}

std::optional<AESSettings> AESSettings::FromJson(std::string_view text, std::string_view source) {
    auto parsed = platform::Json::Parse(text);
    auto text_of = [&](const char* key) -> const nlohmann::json* {
        // Text that does not parse, or that parses to an array, gives three null pointers and so
        // ends in the same error as a missing key.
        if (!parsed || !parsed.value().is_object()) return nullptr;
        auto it = parsed.value().find(key);
        return it != parsed.value().end() && it->is_string() ? &*it : nullptr;
    };
    const nlohmann::json* password = text_of("aes_password");
    const nlohmann::json* salt = text_of("aes_salt");
    const nlohmann::json* initVector = text_of("aes_init_vector");
    if (!password || !salt || !initVector) {
        platform::Log::Error("AES: the key settings \"" + std::string(source) +
                             "\" need the texts \"aes_password\", \"aes_salt\" and \"aes_init_vector\"");
        return std::nullopt;
    }
    // The three pointers lead into parsed, so the texts are copied out while it is still alive.
    return AESSettings{password->get<std::string>(), salt->get<std::string>(), initVector->get<std::string>()};
}

std::optional<AESSettings> AESSettings::Load() {
    std::filesystem::path file = ConfiguredFile();
    auto text = platform::DataFolder::ReadAllText(file);
    if (!text) {
        platform::Log::Error("AES: cannot read the key settings (" + text.error().message +
                             "); the encrypted value store is unavailable");
        return std::nullopt;
    }
    return FromJson(text.value(), file.string());
}

}  // namespace Plumora::Cryptography

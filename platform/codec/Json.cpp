/*
 * Wraps nlohmann-json so that parse exceptions come back as Results. Sorted and ordered documents
 * share the same two templates: ParseText parses, and LoadText reads a file and hands its text to
 * ParseText. File failures are also logged, while parsing a text directly logs nothing.
 */
#include "platform/codec/Json.h"

#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace platform {
namespace {

// The flags after the null callback turn exceptions on and comment skipping off. Both JSON types
// throw the same exception class, so one handler serves them.
template <class BasicJson>
Result<BasicJson> ParseText(std::string_view text) {
    try {
        // Comments stay off: our files and the servers' replies are plain JSON.
        return BasicJson::parse(text.begin(), text.end(), nullptr, true, false);
    } catch (const nlohmann::json::exception& error) {
        return Error{std::make_error_code(std::errc::invalid_argument), PrintableText(error.what())};
    }
}

template <class BasicJson>
Result<BasicJson> LoadText(const std::filesystem::path& path) {
    auto text = DataFolder::ReadAllText(path);
    // A failed read keeps its own error code, while damaged JSON carries invalid_argument from
    // ParseText.
    if (!text) {
        std::string message = "Could not load the JSON file '" + path.string() + "': " + text.error().code.message();
        Log::Error(message);
        return Error{text.error().code, message};
    }
    auto parsed = ParseText<BasicJson>(text.value());
    if (!parsed) {
        std::string message = "The JSON file '" + path.string() + "' is damaged: " + parsed.error().message;
        Log::Error(message);
        return Error{parsed.error().code, message};
    }
    return parsed;
}

}  // namespace

Result<nlohmann::json> Json::Parse(std::string_view text) { return ParseText<nlohmann::json>(text); }

Result<nlohmann::ordered_json> Json::ParseOrdered(std::string_view text) {
    return ParseText<nlohmann::ordered_json>(text);
}

Result<nlohmann::json> Json::LoadFile(const std::filesystem::path& path) { return LoadText<nlohmann::json>(path); }

Result<nlohmann::ordered_json> Json::LoadFileOrdered(const std::filesystem::path& path) {
    return LoadText<nlohmann::ordered_json>(path);
}

}  // namespace platform

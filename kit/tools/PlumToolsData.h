#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Plumora::Tools::Utils {

/// The tools plug-in's bridge class on the Java side (a build setting of the platform layer).
inline constexpr const char* ANDROID_NATIVE_BRIDGE_CLASS = "com.plumora.tools.PlumToolsBridge";
/// The game's activity class, whose static field "currentActivity" holds the running activity.
inline constexpr const char* ENGINE_PLAYER_CLASS = "com.plumora.fluffins.GameActivity";

/// One event of the native side: {"key": ..., "value": ...}.
struct PlumToolsEventData {
    std::string key;
    std::string value;

    /// Empty when the text is not a JSON object; a missing or non-text field reads as empty.
    static std::optional<PlumToolsEventData> FromJson(std::string_view text);
};

/// One answer of an asynchronous operation, the value of a "receivedAsyncValue" event.
struct PlumToolsAsyncData {
    // The two file constants hold each other's values on the native side too: a finished save
    // answers "file_get" and a finished read "file_set". Kept, as the plug-in sends them so.
    static constexpr const char* EVENT_GET = "get";
    static constexpr const char* EVENT_SET = "set";
    static constexpr const char* EVENT_REMOVE = "remove";
    static constexpr const char* EVENT_FILE_SET = "file_get";
    static constexpr const char* EVENT_FILE_GET = "file_set";
    static constexpr const char* EVENT_FILE_REMOVE = "file_remove";

    std::string operation;
    std::string key;
    std::string value;

    static std::optional<PlumToolsAsyncData> FromJson(std::string_view text);
};

}  // namespace Plumora::Tools::Utils

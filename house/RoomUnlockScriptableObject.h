#pragma once
#include <string>

#include <nlohmann/json.hpp>

/// A room's catalogue entry: its key and the story after which it becomes usable ("START": from
/// the first visit, "END": never through a story).
struct RoomUnlockScriptableObject {
    std::string roomKey;
    /// The name of the story (its key).
    std::string activeAfterStorytime;
};

/// {"roomKey": text, "activeAfterStorytime": story key}; both required.
inline void from_json(const nlohmann::json& json, RoomUnlockScriptableObject& room) {
    room.roomKey = json.at("roomKey").get<std::string>();
    room.activeAfterStorytime = json.at("activeAfterStorytime").get<std::string>();
}

#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debug/snapshots/GameSnapshot.h"
#include "debug/snapshots/SnapshotResponses.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Plumora::SavedDataManager {

/// Makes, lists, loads and removes game snapshots: copies of the saved files of the private data
/// folder (never the kit's caches or the snapshots themselves), kept in "game_snapshots" on the
/// device or on the maker's saved-data server. Static; main thread. A load replaces the saved
/// files as a whole (a process killed midway starts with the old state or the new one) and then
/// reads the saved data again. Every name that comes from a tester or a server is checked: nothing
/// outside the snapshots folder is ever created, replaced or deleted through it.
class GameSnapshotController {
public:
    /// A line for the tester.
    struct Message {
        enum class Type { Info = 0, Success = 1, Warning = 2, Error = 3 };
        std::string text;
        Type type = Type::Info;
        /// Green for Success, yellow for Warning, red for Error, white otherwise.
        engine::Color GetTextColor() const;
    };

    static constexpr const char* FOLDER_NAME_GAME_SNAPSHOTS = "game_snapshots";
    static constexpr const char* CONTENT_TYPE_ZIP = "application/zip";
    static constexpr const char* CONTENT_TYPE_JSON = "application/json";
    static constexpr const char* GET_SESSION_TOKEN_URL = "/saved_data_manager/login";
    static constexpr const char* GET_SNAPSHOTS_URL = "/saved_data_manager/get";
    static constexpr const char* CREATE_SNAPSHOT_URL = "/saved_data_manager/upload";
    static constexpr const char* DELETE_SNAPSHOTS_URL = "/saved_data_manager/delete";
    /// A path is left out of snapshots (and of a wipe) when it contains any of these.
    static constexpr const char* files_exclude_paths[10] = {
        "game_snapshots", "app_config", "games_data.json", "cache/", "runtime/",
        "StreamingAssets/", "GoogleService-Info", "vungle_cache/", "no_backup/", ".DS_Store"};

    /// The persistent data folder joined with "game_snapshots".
    static std::filesystem::path snapshots_folder_path();

    static inline engine::Event<const Message&> MessageEvent{true};
    static inline engine::Event<const GameSnapshot&> OnSnapshotDeletedEvent{true};
    static inline engine::Event<const Message&> NotAuthenticatedActionEvent{true};
    static inline engine::Event<> FailedCommunicatingWithServerEvent{true};

    /// Raised when an online operation finds no session or the server answers "unauthenticated".
    static Message not_authenticated_message() { return {"Not authenticated", Message::Type::Error}; }

    /// True for a name a snapshot may have: not blank, not "." or "..", no "/", "\\" or NUL.
    static bool IsValidName(std::string_view name);

    static void CreateSnapshot(const std::string& _name, SnapshotStorageType _type);
    static void Load(const GameSnapshot& _snapshot);
    static void RemoveSnapshot(const GameSnapshot& _snapshot);
    /// The list for the storage type, handed to `done` exactly once (on a later frame for Online).
    static void GetSnapshots(SnapshotStorageType _type, std::function<void(std::vector<GameSnapshot>)> done);
    static std::optional<GameSnapshot> GetLocalSnapshot(const std::string& _name);
    /// Wipes the current game state: the saved data and every other saved file.
    static void ResetSavedData();

    static void CreateSnapshotLocal(const std::string& _name);
    static void LoadLocal(const GameSnapshot& _snapshot);
    static void RemoveSnapshotLocal(const GameSnapshot& _snapshot);
    /// The folders of "game_snapshots", in name order; empty when there is none.
    static std::vector<GameSnapshot> GetLocalSnapshots();

    // Online snapshots.
    /// The session of the last login reply, held in memory for the run only.
    static const std::optional<std::string>& session_token();
    static bool HasSessionToken();
    /// Logs in; `done` gets the reply, or none when there was no readable reply.
    static void Authenticate(const std::string& _login_username, const std::string& _login_password,
                             std::function<void(std::optional<Data::LoginResponse>)> done);
    static void GetOnlineSnapshots(std::function<void(std::vector<GameSnapshot>)> done);
    static void CreateSnapshotOnline(const std::string& _name);
    static void LoadOnline(const GameSnapshot& _snapshot);
    static void RemoveSnapshotOnline(const GameSnapshot& _snapshot);

    /// Forgets the session (between tests).
    static void ResetForTests();

private:
    /// Every file and folder under the data folder that a snapshot keeps, as relative paths,
    /// each folder before its contents.
    static std::vector<std::filesystem::path> GetCachedFiles(bool filesOnly);
    /// Makes the staged files (relative to the staging folder) the game's saved files as a whole,
    /// then reads the saved data again. False when nothing changed.
    static bool ReplaceSavedFiles();
};

}  // namespace Plumora::SavedDataManager

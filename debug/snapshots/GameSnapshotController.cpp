/*
 * Freezes the game's saved files as named snapshots, in a local folder or on a server, and puts
 * them back. Creating copies the files that GetCachedFiles lists; an upload makes such a copy
 * under a temporary name, then zips and posts it. Loading from either place flushes pending saves,
 * fills a staging folder and hands over to ReplaceSavedFiles, which swaps the files and
 * reinitialises preferences and saved data. Server calls share one session id, which Authenticate
 * must have stored first, and they finish in callbacks. Outcomes reach listeners through events,
 * with failure details in the log.
 */
#include "debug/snapshots/GameSnapshotController.h"

#include "debug/snapshots/ISnapshotArchives.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/core/Service.h"
#include "foundation/common/KitSettings.h"
#include "foundation/save/SavedData.h"
#include "foundation/save/SavedFilesReplacement.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/SystemInfo.h"
#include "platform/Url.h"
#include "platform/codec/Guid.h"

namespace Plumora::SavedDataManager {

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::Log;
using Message = GameSnapshotController::Message;
using Type = GameSnapshotController::Message::Type;

namespace {

// The one session id that the online calls share, held in memory. It is a local static so that it
// is constructed on first use, whatever order the program's static objects are initialised in.
std::optional<std::string>& Session() {
    static std::optional<std::string> token;
    return token;
}

void Tell(std::string text, Type type) { GameSnapshotController::MessageEvent.Invoke({std::move(text), type}); }

void NotAuthenticated() {
    GameSnapshotController::NotAuthenticatedActionEvent.Invoke(GameSnapshotController::not_authenticated_message());
}

/// Relative path text as the exclusion list reads it: folders end in "/".
bool IsExcluded(const fs::path& relative, bool isDirectory) {
    // The match is a plain substring search on the path with forward slashes. The added slash lets
    // an entry such as "cache/" match the folder "cache" itself as well as "cache/a.txt" inside
    // it, but not a file named "cache".
    std::string text = relative.generic_string();
    if (isDirectory) text += '/';
    for (const char* part : GameSnapshotController::files_exclude_paths)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

/// Regular files below `folder` (links never followed or copied), as relative paths.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    auto listed = DataFolder::ListRecursive(folder);
    if (!listed) return files;
    for (const platform::FolderEntry& entry : listed.value()) {
        if (entry.isDirectory) continue;
        std::error_code error;
        // symlink_status looks at the link and not at its target, so a link to a regular file is
        // left out. The error code overload keeps an unreadable entry from throwing; it simply
        // fails the test.
        if (fs::is_regular_file(fs::symlink_status(folder / entry.relativePath, error))) files.push_back(entry.relativePath);
    }
    return files;
}

/// The saved files as they stand now: what is queued reaches the disk first.
void FlushSavedFiles() {
    // Order matters: the save is issued first, then the wait gives queued writes up to 30 seconds
    // to finish. The wait also runs when SavedData is not initialised. A preference failure is
    // logged and does not stop the caller.
    if (SavedData::initialized) SavedData::Save();
    SavedData::WaitForPendingSaves(std::chrono::seconds(30));
    if (auto saved = platform::PreferenceStore::Save(); !saved)
        Log::Error("GameSnapshotController: " + saved.errorText());
}

GameSnapshot LocalSnapshotOf(const fs::path& folder) {
    GameSnapshot snapshot{SnapshotStorageType::Local, {}, folder.filename().string(), folder.string()};
    // If the creation time can't be read, the date keeps its default value and the snapshot is
    // still returned.
    if (auto created = DataFolder::CreationTime(folder)) {
        double seconds = std::chrono::duration<double>(created.value().time_since_epoch()).count();
        snapshot.creation_date = engine::DateTime::FromUnixSeconds(seconds);
    }
    return snapshot;
}

// ---- the server ----

/// The server's base address; none (logged) when unset or not HTTPS. Plain HTTP is taken only
/// for this machine, where nothing crosses a network.
std::optional<std::string> ServerBase() {
    // Trailing slashes are dropped before the checks, so a setting made of slashes alone counts as
    // unset, and the endpoint paths are appended to a base without one.
    std::string base = KitSettings::Current().snapshot_server_url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) {
        Log::Error("GameSnapshotController: no snapshot server is set (snapshot_server_url)");
        return std::nullopt;
    }
    // rfind with position 0 can only match at the very start, so each of these is a "starts with"
    // test. It is case-sensitive.
    const bool https = base.rfind("https://", 0) == 0;
    const bool loopback = base.rfind("http://127.0.0.1", 0) == 0 || base.rfind("http://localhost", 0) == 0;
    if (!https && !loopback) {
        Log::Error("GameSnapshotController: the snapshot server must be reached over HTTPS: " + base);
        return std::nullopt;
    }
    return base;
}

/// The session id is put into addresses as given; one that could change the address is not used.
bool IsSafeToken(const std::string& token) {
    // Characters such as '&', '?', '#' and spaces are refused because they would end or split the
    // query that SessionQuery builds. An empty id is refused too, so Authenticate admits that case
    // separately. The unsigned char parameter matters: isalnum is undefined for negative values.
    return !token.empty() && std::all_of(token.begin(), token.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%' || c == '+' || c == '=' ||
               c == '/';
    });
}

std::string SessionQuery() {
    // Dereferences the session, so callers must have passed HasSessionToken first. The id goes in
    // directly after the '?' and unescaped, while the application identifier is escaped.
    return "?" + *Session() + "&bundle_id=" + platform::UrlEscape(platform::SystemInfo::Settings().applicationIdentifier);
}

/// The request's error text with the session id blanked, for the log.
std::string ErrorTextOf(const platform::HttpRequest& request) {
    std::string text = request.errorText();
    // The empty check is needed for the loop to end: searching for an empty string succeeds at
    // once every time. Each occurrence is replaced, since an error text may quote the address more
    // than once.
    if (Session() && !Session()->empty())
        for (std::size_t at; (at = text.find(*Session())) != std::string::npos;)
            text.replace(at, Session()->size(), "<session>");
    return text;
}

/// A transfer that failed raises the communication event; true when it failed.
bool TransferFailed(const platform::HttpRequest& request) {
    // Raises only the event and logs nothing, so callers that want the cause in the log write it
    // themselves with ErrorTextOf.
    if (request.succeeded()) return false;
    GameSnapshotController::FailedCommunicatingWithServerEvent.Invoke();
    return true;
}

std::string MediaType(const std::string& contentType) {
    // Reduces a header such as "Application/Zip; charset=x" to "application/zip", so that it can
    // be compared with the content type constants. Without a ';', find returns npos and substr
    // keeps the whole text.
    std::string type = contentType.substr(0, contentType.find(';'));
    type.erase(std::remove(type.begin(), type.end(), ' '), type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type;
}

SavedDataManager::ISnapshotArchives* Archives() {
    // May return null, which is logged here; callers must test the result before they zip or
    // extract.
    auto* archives = engine::Service<SavedDataManager::ISnapshotArchives>::Get();
    if (!archives) Log::Error("GameSnapshotController: no zip archives are registered for snapshots");
    return archives;
}

constexpr double kRequestSeconds = 30;
constexpr double kTransferSeconds = 300;
// 256 shifted left by 20 is 268,435,456 bytes, or 256 MiB, the body limit for a downloaded
// snapshot. The other requests set their own, much smaller limits of 1 or 4 MiB.
constexpr std::size_t kArchiveBytes = 256u << 20;

/// Where an upload's archive is made: never among the saved files or the snapshots.
fs::path UploadFolder(const std::string& temporaryName) {
    return DataFolder::GetPath() / "no_backup" / "snapshot_uploads" / temporaryName;
}

}  // namespace

engine::Color Message::GetTextColor() const {
    switch (type) {
        case Type::Success: return engine::Color::green();
        case Type::Warning: return {1.0f, 0.92f, 0.016f, 1.0f};
        case Type::Error: return engine::Color::red();
        // Info messages come here, as does any value without a case of its own.
        default: return engine::Color::white();
    }
}

fs::path GameSnapshotController::snapshots_folder_path() { return DataFolder::GetPath() / FOLDER_NAME_GAME_SNAPSHOTS; }

// Names become folder names under the snapshots folder, so this check guards every path built from
// one. An empty name or "." would mean the snapshots folder itself and ".." the data folder above
// it, which a removal would then wipe.
bool GameSnapshotController::IsValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); })) return false;
    // The explicit length of 3 makes the zero character part of the set; built from the literal
    // alone, the view would stop before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Lists what a snapshot would hold, as paths relative to the data folder. Creating, resetting and
// replacing all work from this list, so a change to the exclusions affects all three. If the
// folder can't be listed, the result is empty.
std::vector<fs::path> GameSnapshotController::GetCachedFiles(bool filesOnly) {
    std::vector<fs::path> entries;
    const fs::path home = DataFolder::GetPath();
    auto listed = DataFolder::ListRecursive(home);
    if (!listed) return entries;
    for (const platform::FolderEntry& entry : listed.value()) {
        if (IsExcluded(entry.relativePath, entry.isDirectory)) continue;
        std::error_code error;
        fs::file_status status = fs::symlink_status(home / entry.relativePath, error);
        // A folder is skipped only when filesOnly is set; any other entry is skipped unless it is
        // a regular file, which leaves out links.
        if (entry.isDirectory ? filesOnly : !fs::is_regular_file(status)) continue;
        entries.push_back(entry.relativePath);
    }
    return entries;
}

void GameSnapshotController::CreateSnapshot(const std::string& _name, SnapshotStorageType _type) {
    if (_type == SnapshotStorageType::Online)
        CreateSnapshotOnline(_name);
    else
        CreateSnapshotLocal(_name);
}

void GameSnapshotController::Load(const GameSnapshot& _snapshot) {
    if (_snapshot.storage_type == SnapshotStorageType::Online)
        LoadOnline(_snapshot);
    else
        LoadLocal(_snapshot);
}

void GameSnapshotController::RemoveSnapshot(const GameSnapshot& _snapshot) {
    if (_snapshot.storage_type == SnapshotStorageType::Online)
        RemoveSnapshotOnline(_snapshot);
    else
        RemoveSnapshotLocal(_snapshot);
}

// For local snapshots, done runs before this returns; for online ones it may run later, when the
// server has answered. Callers have to cope with both.
void GameSnapshotController::GetSnapshots(SnapshotStorageType _type,
                                          std::function<void(std::vector<GameSnapshot>)> done) {
    switch (_type) {
        case SnapshotStorageType::Online: GetOnlineSnapshots(std::move(done)); return;
        case SnapshotStorageType::Local: done(GetLocalSnapshots()); return;
    }
    // Reached only for a value outside the enum; the caller still gets its callback, with an empty
    // list.
    done({});
}

// ---- local snapshots ----

void GameSnapshotController::CreateSnapshotLocal(const std::string& _name) {
    if (_name.empty()) {
        Log::Warning("GameSnapshotController::CreateSnapshotLocal Empty game snapshot name provided");
        return;
    }
    if (!IsValidName(_name)) {
        Log::Warning("GameSnapshotController::CreateSnapshotLocal Invalid game snapshot name provided: '" + _name + "'");
        Tell("'" + _name + "' cannot be a snapshot name.", Type::Warning);
        return;
    }
    // Must come before the file list is taken, or the snapshot would miss changes that are still
    // queued.
    FlushSavedFiles();
    const fs::path folder = snapshots_folder_path() / _name;
    // A snapshot of the same name is replaced: its folder goes first, so files that no longer
    // exist in the game don't linger in the new copy.
    if (auto removed = DataFolder::RemoveAll(folder); !removed) {
        Log::Error("GameSnapshotController::CreateSnapshotLocal " + removed.errorText());
        Tell("Failed creating snapshot. Check console for details.", Type::Error);
        return;
    }
    DataFolder::CreateDirectories(folder);
    const fs::path home = DataFolder::GetPath();
    // Only folders that hold a copied file are made, so no empty folder is kept.
    for (const fs::path& file : GetCachedFiles(true)) {
        DataFolder::CreateDirectories((folder / file).parent_path());
        if (auto copied = DataFolder::Copy(home / file, folder / file, false); !copied) {
            Log::Error("GameSnapshotController::CreateSnapshotLocal " + copied.errorText());
            // A partly copied folder would be listed like a complete snapshot, so it is removed.
            // Success is not announced or returned here; CreateSnapshotOnline finds out by asking
            // GetLocalSnapshot for the folder.
            DataFolder::RemoveAll(folder);
            Tell("Failed creating snapshot. Check console for details.", Type::Error);
            return;
        }
    }
}

void GameSnapshotController::ResetSavedData() {
    SavedData::Clear();
    const fs::path home = DataFolder::GetPath();
    // Files on the exclusion list stay, as GetCachedFiles leaves them out. A file that can't be
    // deleted is logged and the loop goes on to the rest.
    for (const fs::path& file : GetCachedFiles(true))
        if (auto deleted = DataFolder::Delete(home / file); !deleted)
            Log::Error("GameSnapshotController::ResetSavedData " + deleted.errorText());
    Tell("Saved data resetted", Type::Success);
}

// The shared last step of LoadLocal and LoadOnline, which must have filled the staging folder
// beforehand. On false, both callers discard the staging folder.
bool GameSnapshotController::ReplaceSavedFiles() {
    const fs::path home = DataFolder::GetPath();
    const fs::path staging = home / SavedFilesReplacement::STAGING_FOLDER;
    // A download may carry anything: what a snapshot never holds is not put in place either.
    std::set<fs::path> incoming;
    for (const fs::path& file : FilesBelow(staging)) {
        if (IsExcluded(file, false))
            DataFolder::Delete(staging / file);
        else
            incoming.insert(file);
    }
    // Live files that the snapshot lacks have to go, or old and new state would mix. With live
    // files a and b and staged files b and c, incoming is {b, c} and only a is listed for
    // deletion. Excluded live files never appear here, so they stay.
    std::vector<fs::path> deletions;
    for (const fs::path& file : GetCachedFiles(true))
        if (!incoming.contains(file)) deletions.push_back(file);
    if (!SavedFilesReplacement::Commit(home, deletions)) return false;
    // Both stores are initialised again after the commit, because the files beneath them have just
    // been exchanged.
    platform::PreferenceStore::Init(home);
    SavedData::Init();
    return true;
}

void GameSnapshotController::LoadLocal(const GameSnapshot& _snapshot) {
    const fs::path folder = snapshots_folder_path() / _snapshot.name;
    // The folder is found by name and not by the snapshot's path field. The name is tested first,
    // so the disk is not consulted for an invalid one.
    if (!IsValidName(_snapshot.name) || !DataFolder::DirectoryExists(folder)) {
        std::string text = "Failed loading '" + _snapshot.name + "' snapshot. Path doesn't exist.";
        Log::Warning(text);
        Tell(text, Type::Warning);
        return;
    }
    // Pending writes are finished before the swap, so that none of them lands on top of the files
    // being loaded.
    FlushSavedFiles();
    auto staging = SavedFilesReplacement::PrepareStaging(DataFolder::GetPath());
    bool staged = staging.ok();
    if (!staged) Log::Error("GameSnapshotController::LoadLocal " + staging.errorText());
    // When staging could not be prepared, the loop runs over an empty list, so staging.value() is
    // never reached without a value.
    for (const fs::path& file : staged ? FilesBelow(folder) : std::vector<fs::path>{}) {
        const fs::path target = staging.value() / file;
        DataFolder::CreateDirectories(target.parent_path());
        if (auto copied = DataFolder::Copy(folder / file, target, false); !copied) {
            Log::Error("GameSnapshotController::LoadLocal " + copied.errorText());
            staged = false;
            break;
        }
    }
    // ReplaceSavedFiles runs only if every copy succeeded. After a failed copy the live files have
    // not been touched, and dropping the staging folder is the only clean-up needed.
    if (!staged || !ReplaceSavedFiles()) {
        SavedFilesReplacement::DiscardStaging(DataFolder::GetPath());
        Tell("Failed loading '" + _snapshot.name + "'. Check console for details.", Type::Error);
        return;
    }
    Tell("Loaded '" + _snapshot.name + "'", Type::Success);
}

void GameSnapshotController::RemoveSnapshotLocal(const GameSnapshot& _snapshot) {
    // The name decides what is deleted recursively, so it is checked again here even though
    // creation checked it: a GameSnapshot can be built by any caller.
    if (!IsValidName(_snapshot.name)) {
        Log::Error("GameSnapshotController:RemoveSnapshot, Failed removing snapshot directory. Reason: invalid name '" +
                   _snapshot.name + "'");
        Tell("Failed removing snapshot directory. Check console for details.", Type::Error);
        return;
    }
    if (auto removed = DataFolder::RemoveAll(snapshots_folder_path() / _snapshot.name); !removed) {
        Log::Error("GameSnapshotController:RemoveSnapshot, Failed removing snapshot directory. Reason: " +
                   removed.errorText());
        Tell("Failed removing snapshot directory. Check console for details.", Type::Error);
        return;
    }
    // Raised only after the folder has been removed. RemoveSnapshotOnline raises the same event
    // once the server confirms, so listeners handle both kinds alike.
    OnSnapshotDeletedEvent.Invoke(_snapshot);
}

std::vector<GameSnapshot> GameSnapshotController::GetLocalSnapshots() {
    std::vector<GameSnapshot> snapshots;
    const fs::path folder = snapshots_folder_path();
    if (!DataFolder::DirectoryExists(folder)) return snapshots;
    auto names = DataFolder::ListSubfolders(folder);
    if (!names) return snapshots;
    // Each subfolder counts as one snapshot, with the folder's name as the snapshot's name; the
    // files inside are not examined.
    for (const std::string& name : names.value()) snapshots.push_back(LocalSnapshotOf(folder / name));
    return snapshots;
}

std::optional<GameSnapshot> GameSnapshotController::GetLocalSnapshot(const std::string& _name) {
    if (!IsValidName(_name)) return std::nullopt;
    const fs::path folder = snapshots_folder_path() / _name;
    if (!DataFolder::DirectoryExists(folder)) return std::nullopt;
    return LocalSnapshotOf(folder);
}

// ---- online snapshots ----

const std::optional<std::string>& GameSnapshotController::session_token() { return Session(); }

// An empty id counts as not logged in, just like none at all.
bool GameSnapshotController::HasSessionToken() { return Session() && !Session()->empty(); }

void GameSnapshotController::ResetForTests() { Session().reset(); }

void GameSnapshotController::Authenticate(const std::string& _login_username, const std::string& _login_password,
                                          std::function<void(std::optional<Data::LoginResponse>)> done) {
    auto base = ServerBase();
    if (!base) {
        FailedCommunicatingWithServerEvent.Invoke();
        done(std::nullopt);
        return;
    }
    platform::HttpRequestDef def;
    def.url = *base + GET_SESSION_TOKEN_URL;
    // Only ever in these headers: the password is not logged, shown or kept.
    def.headers = {{"login-username", platform::UrlEscape(_login_username)},
                   {"login-password", platform::UrlEscape(_login_password)}};
    def.timeoutSeconds = kRequestSeconds;
    def.maxBodyBytes = 1u << 20;
    platform::HttpClient::Default().Send(std::move(def), [done = std::move(done)](const platform::HttpRequest& request) {
        // There is no early return: the body is parsed even after a failed transfer, and done
        // receives the parsed reply or nullopt.
        if (TransferFailed(request)) Log::Error("GameSnapshotController::Authenticate " + ErrorTextOf(request));
        std::optional<Data::LoginResponse> reply = Data::LoginResponse::Parse(request.bodyText());
        if (reply) {
            // An empty id is stored as it is, which replaces an earlier session and makes
            // HasSessionToken false. A reply that can't be parsed leaves the earlier session in
            // place.
            if (reply->SID.empty() || IsSafeToken(reply->SID)) {
                Session() = reply->SID;
            } else {
                Log::Error("GameSnapshotController::Authenticate the server's session id holds characters an address "
                           "cannot carry; it is not used");
                Session().reset();
            }
        }
        // The caller gets the parsed reply even when its id was refused above, so whether a
        // session exists has to be asked of HasSessionToken.
        done(std::move(reply));
    });
}

void GameSnapshotController::GetOnlineSnapshots(std::function<void(std::vector<GameSnapshot>)> done) {
    if (!HasSessionToken()) {
        NotAuthenticated();
        done({});
        return;
    }
    auto base = ServerBase();
    if (!base) {
        FailedCommunicatingWithServerEvent.Invoke();
        done({});
        return;
    }
    platform::HttpRequestDef def;
    def.url = *base + GET_SNAPSHOTS_URL + SessionQuery();
    def.timeoutSeconds = kRequestSeconds;
    def.maxBodyBytes = 4u << 20;
    platform::HttpClient::Default().Send(std::move(def), [done = std::move(done)](const platform::HttpRequest& request) {
        // A failed transfer goes on to the parsing below and, unless the body holds a success
        // reply, ends in done with an empty list.
        if (TransferFailed(request)) Log::Info(ErrorTextOf(request));
        auto reply = Data::GetSnapshotsResponse::Parse(request.bodyText());
        if (reply && reply->status == Data::ResponseCodes::STATUS_SUCCESS) return done(reply->GetGameSnapshots());
        if (reply && reply->status == Data::ResponseCodes::STATUS_FAILED)
            Tell("Failed retrieving snapshots from server", Type::Error);
        else if (reply && reply->status == Data::ResponseCodes::STATUS_UNAUTHENTICATED)
            NotAuthenticated();
        done({});
    });
}

void GameSnapshotController::CreateSnapshotOnline(const std::string& _name) {
    if (!HasSessionToken()) return NotAuthenticated();
    if (!IsValidName(_name)) {
        Log::Warning("GameSnapshotController::CreateSnapshotOnline Invalid game snapshot name provided: '" + _name + "'");
        Tell("'" + _name + "' cannot be a snapshot name.", Type::Warning);
        return;
    }
    Tell("Creating '" + _name + "' snapshot...", Type::Info);
    // The local copy gets a fresh GUID as its name. Under the chosen name, CreateSnapshotLocal
    // would delete a local snapshot that already has it.
    const std::string temporaryName = platform::Guid::NewText();
    const fs::path uploadFolder = UploadFolder(temporaryName);
    // Runs once the upload has ended, whatever happened: nothing temporary stays behind.
    auto cleanUp = [temporaryName, uploadFolder] {
        // Captured by value, because this also runs from the response callback, after the
        // enclosing function has returned.
        DataFolder::RemoveAll(uploadFolder);
        if (DataFolder::DirectoryExists(snapshots_folder_path() / temporaryName))
            RemoveSnapshotLocal(GameSnapshot{SnapshotStorageType::Local, {}, temporaryName,
                                             (snapshots_folder_path() / temporaryName).string()});
    };
    // Captures by reference, so it may be used only before this function returns; the response
    // callback takes cleanUp alone.
    auto fail = [&](const std::string& why) {
        Log::Error("Failed creating online snapshot '" + _name + "'. Message: " + why);
        Tell("Failed creating snapshot. Check console for details.", Type::Error);
        cleanUp();
    };

    CreateSnapshotLocal(temporaryName);
    // CreateSnapshotLocal returns nothing, and it removes its folder when a copy fails, so finding
    // the folder is the test for success.
    std::optional<GameSnapshot> local = GetLocalSnapshot(temporaryName);
    if (!local) {
        Tell("Couldn't create local temp snapshot", Type::Error);
        return cleanUp();
    }
    if (auto created = DataFolder::CreateDirectories(uploadFolder); !created) return fail(created.errorText());
    // The archive carries the chosen name inside the temporary folder; IsValidName has ruled out
    // separators that would lead elsewhere.
    const fs::path archive = uploadFolder / (_name + ".zip");
    auto* archives = Archives();
    if (!archives || !archives->Zip(local->path, archive.string())) {
        Tell("Failed zipping snapshot", Type::Error);
        return cleanUp();
    }
    auto bytes = DataFolder::ReadAllBytes(archive);
    if (!bytes) return fail(bytes.errorText());
    auto base = ServerBase();
    if (!base) {
        FailedCommunicatingWithServerEvent.Invoke();
        return cleanUp();
    }
    platform::HttpRequestDef def;
    def.method = platform::HttpMethod::Post;
    def.url = *base + CREATE_SNAPSHOT_URL + SessionQuery();
    // The archive is held in memory as part of the request, and bytes is moved from, so it must
    // not be read after this line.
    def.filePart = platform::HttpFilePart{_name, _name + ".zip", CONTENT_TYPE_ZIP, std::move(bytes).value()};
    def.timeoutSeconds = kTransferSeconds;
    def.maxBodyBytes = 1u << 20;
    platform::HttpClient::Default().Send(std::move(def), [cleanUp](const platform::HttpRequest& request) {
        if (!request.succeeded()) {
            Log::Error("Failed communicating with server, error: " + ErrorTextOf(request));
            FailedCommunicatingWithServerEvent.Invoke();
        } else if (auto reply = Data::UploadResponse::Parse(request.bodyText());
                   reply && reply->status == Data::ResponseCodes::STATUS_SUCCESS) {
            Tell("Successfully uploaded game snapshot to server.", Type::Success);
        } else {
            Tell("Failed uploading to server", Type::Error);
        }
        // Reached after each of the three outcomes above, so the temporary copy and the archive
        // last exactly as long as the upload.
        cleanUp();
    });
}

void GameSnapshotController::LoadOnline(const GameSnapshot& _snapshot) {
    if (!HasSessionToken()) return NotAuthenticated();
    Tell("Loading '" + _snapshot.name + "' snapshot...", Type::Info);
    platform::HttpRequestDef def;
    // An online snapshot's path is its full download address, so neither the server base nor the
    // session query is added.
    def.url = _snapshot.path;
    def.timeoutSeconds = kTransferSeconds;
    def.maxBodyBytes = kArchiveBytes;
    // The reply may arrive after the caller's snapshot is gone, so the callback keeps its own copy
    // of the name.
    const std::string name = _snapshot.name;
    platform::HttpClient::Default().Send(std::move(def), [name](const platform::HttpRequest& request) {
        if (TransferFailed(request)) return;
        const std::string type = MediaType(request.contentType());
        // JSON in place of an archive means that the server is reporting a status, so the type is
        // checked before the body is treated as a zip.
        if (type == CONTENT_TYPE_JSON) {
            auto reply = Data::BaseResponse::Parse(request.bodyText());
            if (reply && reply->status == Data::ResponseCodes::STATUS_UNAUTHENTICATED)
                NotAuthenticated();
            else if (reply && reply->status == Data::ResponseCodes::STATUS_FAILED)
                Tell("Server failed to return a snapshot.", Type::Error);
            else
                Tell("Unhandled response from server.", Type::Error);
            return;
        }
        if (type != CONTENT_TYPE_ZIP) return Tell("Unknown content-type for received file.", Type::Error);
        if (request.bodyText().empty()) return Tell("Server returned an empty file", Type::Warning);

        // The archive is unpacked aside first: a damaged one leaves the game as it was.
        FlushSavedFiles();
        const fs::path home = DataFolder::GetPath();
        auto staging = SavedFilesReplacement::PrepareStaging(home);
        std::istringstream archive(request.bodyText());
        auto* archives = Archives();
        // The order of the tests matters: staging is checked before its value is used and archives
        // before it is called, and ReplaceSavedFiles runs only after a complete extraction.
        // Whichever step fails, the staging folder is discarded.
        if (!staging || !archives || !archives->Extract(archive, staging.value().string()) || !ReplaceSavedFiles()) {
            SavedFilesReplacement::DiscardStaging(home);
            return Tell("Failed to load '" + name + "'", Type::Error);
        }
        Tell("Loaded '" + name + "' snapshot", Type::Success);
    });
}

void GameSnapshotController::RemoveSnapshotOnline(const GameSnapshot& _snapshot) {
    if (!HasSessionToken()) return NotAuthenticated();
    auto base = ServerBase();
    if (!base) return FailedCommunicatingWithServerEvent.Invoke();
    Tell("Removing " + _snapshot.name + " snapshot...", Type::Info);
    platform::HttpRequestDef def;
    // The name is escaped because it may hold characters with a meaning in a query: "a&b" is sent
    // as "a%26b" and stays one value.
    def.url = *base + DELETE_SNAPSHOTS_URL + SessionQuery() + "&file=" + platform::UrlEscape(_snapshot.name);
    def.timeoutSeconds = kRequestSeconds;
    def.maxBodyBytes = 1u << 20;
    platform::HttpClient::Default().Send(std::move(def), [_snapshot](const platform::HttpRequest& request) {
        if (!request.succeeded()) {
            Log::Error(ErrorTextOf(request));
            FailedCommunicatingWithServerEvent.Invoke();
            return;
        }
        auto reply = Data::BaseResponse::Parse(request.bodyText());
        // A reply that can't be parsed is given an empty status, so that one chain of comparisons
        // covers it too. The deletion event waits for the server's success status; until then
        // listeners have only the progress message.
        const std::string status = reply ? reply->status : std::string();
        if (status == Data::ResponseCodes::STATUS_SUCCESS)
            OnSnapshotDeletedEvent.Invoke(_snapshot);
        else if (status == Data::ResponseCodes::STATUS_FAILED)
            Tell("Failed deleting snapshot", Type::Error);
        else if (status == Data::ResponseCodes::STATUS_UNAUTHENTICATED)
            NotAuthenticated();
        else
            Tell("Unhandled response from server", Type::Error);
    });
}

}  // namespace Plumora::SavedDataManager

// The comma expression calls Track for its effect and then yields true to initialise the constant,
// which registers the session reset during static initialisation.
static const bool sessionResetTracked =
    (engine::ServiceRegistry::Track(&Plumora::SavedDataManager::GameSnapshotController::ResetForTests), true);

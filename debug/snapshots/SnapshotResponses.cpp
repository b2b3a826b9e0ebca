/*
 * Reads the saved-data server's JSON replies and turns its file list into Online snapshots. Each
 * Parse goes through Object, which gives none unless the body is a JSON object, and takes its
 * strings through Text, which gives an empty string for a missing key or a value of another type.
 * A reply can therefore parse and still have an empty status.
 */
#include "debug/snapshots/SnapshotResponses.h"

#include "engine/format/Culture.h"
#include "platform/Log.h"
#include "platform/codec/Json.h"

namespace Plumora::SavedDataManager::Data {

namespace {

std::optional<nlohmann::json> Object(std::string_view body) {
    if (body.empty()) return std::nullopt;
    // Valid JSON of another kind, such as [1] or "ok", gives none just as broken text does.
    auto parsed = platform::Json::Parse(body);
    if (!parsed || !parsed.value().is_object()) return std::nullopt;
    return std::move(parsed).value();
}

std::string Text(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<BaseResponse> BaseResponse::Parse(std::string_view body) {
    auto json = Object(body);
    if (!json) return std::nullopt;
    return BaseResponse{Text(*json, "status")};
}

std::optional<LoginResponse> LoginResponse::Parse(std::string_view body) {
    auto json = Object(body);
    if (!json) return std::nullopt;
    LoginResponse reply;
    reply.status = Text(*json, "status");
    reply.SID = Text(*json, "SID");
    return reply;
}

std::optional<UploadResponse> UploadResponse::Parse(std::string_view body) {
    auto json = Object(body);
    if (!json) return std::nullopt;
    UploadResponse reply;
    reply.status = Text(*json, "status");
    return reply;
}

std::optional<GetSnapshotsResponse> GetSnapshotsResponse::Parse(std::string_view body) {
    auto json = Object(body);
    if (!json) return std::nullopt;
    GetSnapshotsResponse reply;
    reply.status = Text(*json, "status");
    if (auto files = json->find("files"); files != json->end() && files->is_array())
        for (const auto& file : *files) {
            // An entry that is no object is dropped, while an object with missing keys is still
            // added with empty strings.
            if (!file.is_object()) continue;
            reply.files.push_back({Text(file, "creation_date"), Text(file, "name"), Text(file, "url")});
        }
    return reply;
}

std::vector<GameSnapshot> GetSnapshotsResponse::GetGameSnapshots() const {
    std::vector<GameSnapshot> snapshots;
    for (const File& file : files) {
        GameSnapshot snapshot{SnapshotStorageType::Online, {}, file.name, file.url};
        std::string error;
        // The date is held in UTC. One that cannot be read costs only a warning: the snapshot
        // keeps its default date and stays in the list.
        if (auto date = engine::DateTime::TryParse(file.creation_date, engine::Culture::Invariant(), &error))
            snapshot.creation_date = date->ToUniversalTime();
        else
            platform::Log::Warning("GetSnapshotsResponse: unreadable creation date of '" + file.name + "': " + error);
        snapshots.push_back(std::move(snapshot));
    }
    return snapshots;
}

}  // namespace Plumora::SavedDataManager::Data

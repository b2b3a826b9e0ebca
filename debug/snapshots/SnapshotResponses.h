#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debug/snapshots/GameSnapshot.h"

/// Replies of the maker's saved-data server. Unknown keys are ignored, missing ones stay empty.
namespace Plumora::SavedDataManager::Data {

struct ResponseCodes {
    static constexpr const char* STATUS_SUCCESS = "success";
    static constexpr const char* STATUS_FAILED = "failed";
    static constexpr const char* STATUS_UNAUTHENTICATED = "unauthenticated";
};

struct BaseResponse {
    std::string status;
    /// None for an empty or malformed body.
    static std::optional<BaseResponse> Parse(std::string_view body);
};

struct LoginResponse : BaseResponse {
    std::string SID;
    static std::optional<LoginResponse> Parse(std::string_view body);
};

struct UploadResponse : BaseResponse {
    static std::optional<UploadResponse> Parse(std::string_view body);
};

struct GetSnapshotsResponse : BaseResponse {
    struct File {
        std::string creation_date;
        std::string name;
        std::string url;
    };
    std::vector<File> files;
    static std::optional<GetSnapshotsResponse> Parse(std::string_view body);
    /// One Online snapshot per listed file, in reply order.
    std::vector<GameSnapshot> GetGameSnapshots() const;
};

}  // namespace Plumora::SavedDataManager::Data

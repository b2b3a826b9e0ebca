#pragma once
#include <string>

#include "engine/format/DateTime.h"

namespace Plumora::SavedDataManager {

/// Where a snapshot is kept.
enum class SnapshotStorageType { Local = 0, Online = 1 };

/// A frozen game state under a name.
struct GameSnapshot {
    SnapshotStorageType storage_type = SnapshotStorageType::Local;
    /// UTC.
    engine::DateTime creation_date;
    std::string name;
    /// A local snapshot's folder; an online one's download address.
    std::string path;
};

}  // namespace Plumora::SavedDataManager

#pragma once
#include <istream>
#include <string>

namespace Plumora::SavedDataManager {

/// The zip archives snapshots travel in, answered by the kit's zip utilities, which stand above
/// the debug tools: the program hands them over (`ZipSnapshotArchives::Register`) at its start.
/// Without an answer, online snapshots cannot be packed or unpacked (logged, reported as failed).
class ISnapshotArchives {
public:
    virtual ~ISnapshotArchives() = default;
    /// Packs the folder's content (not the folder itself) into a new archive; true on success.
    virtual bool Zip(const std::string& sourceFolder, const std::string& archivePath) = 0;
    /// Unpacks an archive into a folder, refusing entries that would land outside it; true on success.
    virtual bool Extract(std::istream& archive, const std::string& destinationFolder) = 0;
};

}  // namespace Plumora::SavedDataManager

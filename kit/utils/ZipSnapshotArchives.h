#pragma once
#include "debug/snapshots/ISnapshotArchives.h"

namespace Plumora::Utils {

/// The snapshots' archives over ZipUtils (default compression, the folder's content at the root).
class ZipSnapshotArchives final : public SavedDataManager::ISnapshotArchives {
public:
    /// Makes these the snapshots' archives: the program does it at its start, a test's kit set-up
    /// before each test.
    static void Register();

    bool Zip(const std::string& sourceFolder, const std::string& archivePath) override;
    bool Extract(std::istream& archive, const std::string& destinationFolder) override;
};

}  // namespace Plumora::Utils

/*
 * Passes the snapshots' zip and extract calls on to ZipUtils and sets itself as the service that
 * provides them.
 */
#include "kit/utils/ZipSnapshotArchives.h"

#include "engine/core/Service.h"
#include "kit/utils/ZipUtils.h"

namespace Plumora::Utils {

void ZipSnapshotArchives::Register() {
    // Static because the service is given its address; a repeated call sets the same object again.
    static ZipSnapshotArchives archives;
    engine::Service<SavedDataManager::ISnapshotArchives>::Set(&archives);
}

bool ZipSnapshotArchives::Zip(const std::string& sourceFolder, const std::string& archivePath) {
    return ZipUtils::Zip(sourceFolder, archivePath, platform::ZipCompressionLevel::Optimal, false);
}

bool ZipSnapshotArchives::Extract(std::istream& archive, const std::string& destinationFolder) {
    return ZipUtils::Extract(archive, destinationFolder);
}

}  // namespace Plumora::Utils

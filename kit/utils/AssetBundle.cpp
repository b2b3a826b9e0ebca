/*
 * Copies the files of a zip archive into a map from stored name to content and answers later
 * lookups from that map alone. Loading is all or nothing: one unreadable entry ends it with an
 * error and no bundle.
 */
#include "kit/utils/AssetBundle.h"

#include "platform/codec/ZipArchive.h"

namespace Plumora {

platform::Result<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromFile(const std::filesystem::path& path) {
    auto archive = platform::ZipArchive::Open(path);
    if (!archive) return archive.error();
    auto bundle = std::make_shared<AssetBundle>();
    bundle->name_ = path.filename().string();
    for (const platform::ZipEntry& entry : archive.value()->entries()) {
        if (entry.IsFolder() || entry.isSymlink) continue;
        auto data = archive.value()->ReadEntry(entry);
        if (!data)
            return platform::Error{data.error().code,
                                   "The asset bundle '" + path.string() + "' is damaged: " + data.error().message};
        // When an archive stores the same name twice, the later entry replaces the earlier one.
        bundle->assets_[entry.name] = std::move(data.value());
    }
    return bundle;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    // The map iterates in key order, so the names come out sorted without a sort.
    for (const auto& [name, text] : assets_) names.push_back(name);
    return names;
}

std::optional<std::string> AssetBundle::LoadAssetText(const std::string& assetName) const {
    auto it = assets_.find(assetName);
    if (it == assets_.end()) return std::nullopt;
    return it->second;
}

}  // namespace Plumora

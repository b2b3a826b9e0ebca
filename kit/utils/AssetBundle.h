#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace Plumora {

/// A bundle of assets shipped apart from the program: a zip archive whose files are the assets,
/// by their stored names. Read whole when loaded; immutable afterwards, so safe to share.
class AssetBundle {
public:
    /// Reads the archive at `path`; a missing or damaged file is an Error naming it.
    static platform::Result<std::shared_ptr<AssetBundle>> LoadFromFile(const std::filesystem::path& path);

    /// The file name the bundle was loaded from.
    const std::string& name() const { return name_; }
    /// Every asset name, sorted by byte value.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& assetName) const { return assets_.count(assetName) > 0; }
    /// The asset's bytes as text; empty when the bundle has no such asset.
    std::optional<std::string> LoadAssetText(const std::string& assetName) const;

private:
    std::string name_;
    std::map<std::string, std::string> assets_;
};

}  // namespace Plumora

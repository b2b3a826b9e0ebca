#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "kit/utils/AssetBundle.h"
#include "platform/tasks/Task.h"

namespace Plumora {

/// Loads asset bundles in the background from "AssetBundles/<platform folder>/<name>" under the
/// streaming-assets folder (the data folder's "StreamingAssets" on this platform). Results come
/// back as tasks polled from the main thread.
class AssetBundlesWrapper {
public:
    static constexpr const char* BUNDLES_FOLDER = "AssetBundles";

    /// The bundle from the platform's folder ("CustomPlatform" on Android, "iOS" on an iPhone,
    /// "Editor" in the authoring tools); on another platform logs "Platform not supported: " + its
    /// name and gives an empty result at once.
    static platform::TaskPtr<std::shared_ptr<AssetBundle>> LoadAssetBundle(const std::string& _name);
    /// The bundle at AssetBundles/_folder/_name; a missing or damaged file fails the task with an
    /// error naming it (also logged).
    static platform::TaskPtr<std::shared_ptr<AssetBundle>> GetAssetBundle(const std::string& _folder,
                                                                         const std::string& _name);
    /// Where the streaming assets live: DataFolder::GetPath() / "StreamingAssets".
    static std::filesystem::path StreamingAssetsPath();
};

}  // namespace Plumora

/*
 * Turns a platform and a bundle name into a path, then queues the reading of that file with the
 * path as its key. LoadAssetBundle picks the folder and passes on to GetAssetBundle, whose job
 * does the reading and throws on failure.
 */
#include "kit/utils/AssetBundlesWrapper.h"

#include <stdexcept>

#include "platform/DataFolder.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"

namespace Plumora {
namespace {

platform::KeyedTaskQueue& LoadQueue() {
    // Made on first use and shared by all loads.
    static platform::KeyedTaskQueue queue(1);
    return queue;
}

}  // namespace

std::filesystem::path AssetBundlesWrapper::StreamingAssetsPath() {
    return platform::DataFolder::GetPath() / "StreamingAssets";
}

platform::TaskPtr<std::shared_ptr<AssetBundle>> AssetBundlesWrapper::LoadAssetBundle(const std::string& _name) {
    std::string platformName = platform::SystemInfo::PlatformName();
    std::string folder;
    // The authoring check comes first, so the tools get "Editor" whatever the platform name is.
    if (platform::SystemInfo::IsAuthoring()) folder = "Editor";
    else if (platformName == "android") folder = "CustomPlatform";
    else if (platformName == "ios" || platformName == "iphone") folder = "iOS";
    if (folder.empty()) {
        platform::Log::Error("Platform not supported: " + platformName);
        auto nothing = platform::Task<std::shared_ptr<AssetBundle>>::Create();
        // The task succeeds with a null pointer, so a caller must test the bundle as well as the
        // success.
        nothing->Succeed(nullptr);
        return nothing;
    }
    return GetAssetBundle(folder, _name);
}

platform::TaskPtr<std::shared_ptr<AssetBundle>> AssetBundlesWrapper::GetAssetBundle(const std::string& _folder,
                                                                                    const std::string& _name) {
    std::filesystem::path path = StreamingAssetsPath() / BUNDLES_FOLDER / _folder / _name;
    // The path is captured by value because the job can run after this method has returned.
    return LoadQueue().Enqueue(path.string(), [path]() -> std::shared_ptr<AssetBundle> {
        auto bundle = AssetBundle::LoadFromFile(path);
        if (!bundle) {
            platform::Log::Error("AssetBundlesWrapper: cannot load the bundle: " + bundle.error().message);
            throw std::runtime_error(bundle.error().message);
        }
        return bundle.value();
    });
}

}  // namespace Plumora

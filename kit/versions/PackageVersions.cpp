#include "kit/versions/PackageVersions.h"

#include <map>

namespace Plumora {
namespace {

/// Ordered by class name: a fixed order, whatever order the registrars ran in.
std::map<std::string, PackageVersions::Factory>& Factories() {
    static std::map<std::string, PackageVersions::Factory> factories;
    return factories;
}

}  // namespace

bool PackageVersions::Register(const std::string& className, Factory factory) {
    Factories().insert_or_assign(className, std::move(factory));
    return true;
}

void PackageVersions::Init() {
    std::vector<CallbackInfo> callbacks;
    for (const auto& [name, factory] : Factories()) {
        CallbackInfo info;
        info.instance = factory();
        IOnPackageVersionAdd* record = info.instance.get();
        info.methodInfo = [record] { record->OnPackageVersionAdd(); };
        callbacks.push_back(std::move(info));
    }
    for (const CallbackInfo& info : callbacks) info.methodInfo();
}

std::vector<std::string> PackageVersions::RecordClassNames() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

void PackageVersions::AddSDKVersion(const std::vector<PackageVersion>* _package_versions) {
    if (sdk_version_sink) sdk_version_sink(_package_versions);
}

}  // namespace Plumora

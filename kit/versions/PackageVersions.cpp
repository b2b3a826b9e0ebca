#include "kit/versions/PackageVersions.h"

#include "engine/core/Service.h"

namespace Plumora {

engine::TypeRegistry<IOnPackageVersionAdd>& PackageVersions::Types() {
    static engine::TypeRegistry<IOnPackageVersionAdd> types("Package-version record");
    return types;
}

void PackageVersions::Init() {
    // Name order: a fixed order, whatever order the registrars ran in.
    std::vector<CallbackInfo> callbacks;
    for (const std::string& name : Types().Names()) {
        CallbackInfo info;
        info.instance = Types().Create(name);
        IOnPackageVersionAdd* record = info.instance.get();
        if (!record) continue;
        info.methodInfo = [record] { record->OnPackageVersionAdd(); };
        callbacks.push_back(std::move(info));
    }
    for (const CallbackInfo& info : callbacks) info.methodInfo();
}

std::vector<std::string> PackageVersions::RecordClassNames() { return Types().Names(); }

void PackageVersions::AddSDKVersion(const std::vector<PackageVersion>* _package_versions) {
    if (IPackageVersionSink* sink = engine::Service<IPackageVersionSink>::Get()) sink->AddSDKVersion(_package_versions);
}

}  // namespace Plumora

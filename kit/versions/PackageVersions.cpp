#include "kit/versions/PackageVersions.h"

#include "debug/ConsolePages.h"
#include "debug/ContentText.h"
#include "debug/DebugConsole.h"
#include "engine/core/Service.h"
#include "kit/FileWrapper.h"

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
    if (IPackageVersionSink* sink = engine::Service<IPackageVersionSink>::Get()) {
        sink->AddSDKVersion(_package_versions);
        return;
    }
    if (!_package_versions) return;
    // The console stands below the kit: it takes the records' texts.
    std::vector<std::string> texts;
    for (const PackageVersion& record : *_package_versions) texts.push_back(record.ToString());
    Utils::Debug::Console::DebugConsole::AddSDKVersion(&texts);
}

namespace {

// A new console asks the kit's records to report, and saves its logs through the kit's writer.
const bool consoleHooked = Utils::Debug::Console::ConsoleStartHooks::Register([] {
    using Utils::Debug::Console::ContentText;
    ContentText::fileWriter = [](const std::string& path, const std::string& text, std::function<void()> done) {
        FileWrapper::WriteFileAsync(path, text, [done](FileTaskCode) {
            if (done) done();
        });
    };
    PackageVersions::Init();
});

}  // namespace

}  // namespace Plumora

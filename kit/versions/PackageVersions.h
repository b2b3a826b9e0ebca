#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "kit/versions/PackageVersion.h"

namespace Plumora {

/// A package's version record: hands its list to the debug console.
class IOnPackageVersionAdd {
public:
    virtual ~IOnPackageVersionAdd() = default;
    virtual void OnPackageVersionAdd() = 0;
};

/// Where records hand their lists: the debug console's list of SDK versions, once it takes them.
/// Nothing answers yet, so the reports go nowhere.
class IPackageVersionSink {
public:
    virtual ~IPackageVersionSink() = default;
    virtual void AddSDKVersion(const std::vector<PackageVersion>* _package_versions) = 0;
};

/// Collects every package-version record class of the program and asks each to report. Record
/// classes register themselves by name (a static registrar beside the class), so a new one needs
/// no other change; they report in the byte order of their class names.
class PackageVersions {
public:
    using Factory = std::function<std::unique_ptr<IOnPackageVersionAdd>()>;

    /// A record object and its report operation.
    struct CallbackInfo {
        std::unique_ptr<IOnPackageVersionAdd> instance;
        std::function<void()> methodInfo;
    };

    /// The record classes by name.
    static engine::TypeRegistry<IOnPackageVersionAdd>& Types();
    /// Adds a record class; a second registration of the same name replaces the first.
    static bool Register(const std::string& className, Factory factory) { return Types().Register(className, std::move(factory)); }
    /// Makes one instance of every record class and calls each one's OnPackageVersionAdd, in order.
    static void Init();
    /// The registered record classes, in report order.
    static std::vector<std::string> RecordClassNames();
    /// Hands one record's list to the IPackageVersionSink (the call every record makes).
    static void AddSDKVersion(const std::vector<PackageVersion>* _package_versions);
};

/// The shape of every record class: `Self::BuildPackageVersions()` gives the list, which is made
/// once, on first use, and is the same list on every later call.
template <class Self>
class PackageVersionRecord : public IOnPackageVersionAdd {
public:
    static const std::vector<PackageVersion>& packageVersions() {
        static const std::vector<PackageVersion> list = Self::BuildPackageVersions();
        return list;
    }
    void OnPackageVersionAdd() override { PackageVersions::AddSDKVersion(&packageVersions()); }
};

}  // namespace Plumora

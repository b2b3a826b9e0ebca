/*
 * Gives each kit package a record type for the version list. Each class passes itself to
 * PackageVersionRecord as the template argument, so the base can call that class's own static
 * builder without a virtual call and keeps a separate cached list per class. A class here supplies
 * only the builder; the reporting comes from the base, whose OnPackageVersionAdd hands the address
 * of the cached list to PackageVersions::AddSDKVersion.
 */
#pragma once
#include <vector>

#include "kit/versions/PackageVersions.h"

namespace Plumora {

// The version records of the kit's packages. The wrapped SDKs are stand-ins on this platform, so
// their lines say "absent" instead of a version the program does not carry.

class PlumoraBasePackageVersions : public PackageVersionRecord<PlumoraBasePackageVersions> {
public:
    // Has to be public, because the base template calls it from outside this class. It runs once,
    // on the first packageVersions() call, so later changes to what it would return are not picked
    // up.
    static std::vector<PackageVersion> BuildPackageVersions();
};

class PlumoraIntroSpineV4PackageVersions : public PackageVersionRecord<PlumoraIntroSpineV4PackageVersions> {
public:
    static std::vector<PackageVersion> BuildPackageVersions();
};

class PlumAdsPackageVersions : public PackageVersionRecord<PlumAdsPackageVersions> {
public:
    static std::vector<PackageVersion> BuildPackageVersions();
};

class SingularPackageVersions : public PackageVersionRecord<SingularPackageVersions> {
public:
    static std::vector<PackageVersion> BuildPackageVersions();
};

class FirebaseAnalyticsPackageVersions : public PackageVersionRecord<FirebaseAnalyticsPackageVersions> {
public:
    static std::vector<PackageVersion> BuildPackageVersions();
};

class IronSourceMediationPackageVersions : public PackageVersionRecord<IronSourceMediationPackageVersions> {
public:
    static std::vector<PackageVersion> BuildPackageVersions();
};

class SoomlaPackageVersions : public PackageVersionRecord<SoomlaPackageVersions> {
public:
    static std::vector<PackageVersion> BuildPackageVersions();
};

class SuperAwesomePackageVersions : public PackageVersionRecord<SuperAwesomePackageVersions> {
public:
    static std::vector<PackageVersion> BuildPackageVersions();
};

class KidozPackageVersions : public PackageVersionRecord<KidozPackageVersions> {
public:
    static std::vector<PackageVersion> BuildPackageVersions();
};

class EngineAnalyticsPackageVersions : public PackageVersionRecord<EngineAnalyticsPackageVersions> {
public:
    static std::vector<PackageVersion> BuildPackageVersions();
};

}  // namespace Plumora

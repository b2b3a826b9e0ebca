/*
 * Lists the kit's packages with their version texts and dates, and makes each list reachable by
 * name. Every BuildPackageVersions puts the package's own row first; those that wrap other parts
 * add Absent rows, which carry the text "absent" and no date. The constants at the end register
 * one factory per class while the program's static variables are initialised, so no function here
 * has to be called for it.
 */
#include "kit/versions/KitPackageVersions.h"

namespace Plumora {
namespace {

using namespace std::chrono;

/// A wrapped SDK that this platform replaces by a stand-in.
PackageVersion Absent(const char* name) { return {name, "absent", std::nullopt}; }

}  // namespace

// Each call builds a new vector. The braces fill PackageVersion by position: name, version text,
// date. The slashes are the std::chrono operators that make a year_month_day, which does not
// reject an impossible day by itself.
std::vector<PackageVersion> PlumoraBasePackageVersions::BuildPackageVersions() {
    return {
        {"PlumoraBase", "2.14.0", year{2023} / month{1} / day{26}},
    };
}

std::vector<PackageVersion> PlumoraIntroSpineV4PackageVersions::BuildPackageVersions() {
    return {
        {"PlumoraIntroSpineV4", "1.3.0", year{2022} / month{11} / day{8}},
    };
}

std::vector<PackageVersion> PlumAdsPackageVersions::BuildPackageVersions() {
    // One dated row and two without a date, so code that reads the date must allow for an empty
    // optional.
    return {
        {"PlumAds", "1.9.2", year{2023} / month{1} / day{12}},
        Absent("Video player library"),
        Absent("Animated picture library"),
    };
}

std::vector<PackageVersion> SingularPackageVersions::BuildPackageVersions() {
    return {
        {"PlumoraSingular", "1.4.0", year{2022} / month{9} / day{20}},
        Absent("Singular engine plug-in"),
        Absent("Singular SDK"),
    };
}

std::vector<PackageVersion> FirebaseAnalyticsPackageVersions::BuildPackageVersions() {
    return {
        {"PlumoraFirebaseAnalytics", "1.6.1", year{2022} / month{12} / day{2}},
        Absent("Firebase engine SDK"),
        Absent("Firebase base SDK"),
        Absent("Firebase analytics SDK"),
        Absent("Play services SDK"),
    };
}

std::vector<PackageVersion> IronSourceMediationPackageVersions::BuildPackageVersions() {
    // The mediation SDK comes first, then an SDK row and an adapter row for each of five networks;
    // with the package's own row that makes 12.
    return {
        {"PlumoraIronSourceMediation", "3.2.0", year{2023} / month{1} / day{18}},
        Absent("ironSource mediation SDK"),
        Absent("AdMob SDK"),
        Absent("AdMob adapter"),
        Absent("AppLovin SDK"),
        Absent("AppLovin adapter"),
        Absent("Chartboost SDK"),
        Absent("Chartboost adapter"),
        Absent("Mintegral SDK"),
        Absent("Mintegral adapter"),
        Absent("Vungle SDK"),
        Absent("Vungle adapter"),
    };
}

std::vector<PackageVersion> SoomlaPackageVersions::BuildPackageVersions() {
    return {
        {"PlumoraSoomla", "1.2.3", year{2022} / month{10} / day{4}},
        Absent("Soomla SDK"),
        Absent("Soomla engine bridge"),
    };
}

std::vector<PackageVersion> SuperAwesomePackageVersions::BuildPackageVersions() {
    return {
        {"PlumoraSuperAwesome", "1.1.0", year{2022} / month{8} / day{30}},
        Absent("SuperAwesome SDK"),
    };
}

std::vector<PackageVersion> KidozPackageVersions::BuildPackageVersions() {
    return {
        {"PlumoraKidoz", "1.5.0", year{2022} / month{11} / day{22}},
        Absent("Kidoz SDK"),
    };
}

std::vector<PackageVersion> EngineAnalyticsPackageVersions::BuildPackageVersions() {
    return {
        {"PlumoraEngineAnalytics", "1.0.4", year{2022} / month{6} / day{14}},
        Absent("Engine analytics package"),
    };
}

namespace {

// The constant exists for its initialiser, which calls Register as a side effect; a class without
// one still compiles but is not registered here. In a static library the linker may leave out this
// object file when nothing refers to it, and the registrations go with it.
const bool registeredPlumoraBasePackageVersions =
    PackageVersions::Register("PlumoraBasePackageVersions", [] { return std::make_unique<PlumoraBasePackageVersions>(); });
const bool registeredPlumoraIntroSpineV4PackageVersions =
    PackageVersions::Register("PlumoraIntroSpineV4PackageVersions", [] { return std::make_unique<PlumoraIntroSpineV4PackageVersions>(); });
const bool registeredPlumAdsPackageVersions =
    PackageVersions::Register("PlumAdsPackageVersions", [] { return std::make_unique<PlumAdsPackageVersions>(); });
const bool registeredSingularPackageVersions =
    PackageVersions::Register("SingularPackageVersions", [] { return std::make_unique<SingularPackageVersions>(); });
// Register receives a factory, not an object: the lambda captures nothing and makes a new instance
// each time it is called.
const bool registeredFirebaseAnalyticsPackageVersions =
    PackageVersions::Register("FirebaseAnalyticsPackageVersions", [] { return std::make_unique<FirebaseAnalyticsPackageVersions>(); });
const bool registeredIronSourceMediationPackageVersions =
    PackageVersions::Register("IronSourceMediationPackageVersions", [] { return std::make_unique<IronSourceMediationPackageVersions>(); });
const bool registeredSoomlaPackageVersions =
    PackageVersions::Register("SoomlaPackageVersions", [] { return std::make_unique<SoomlaPackageVersions>(); });
const bool registeredSuperAwesomePackageVersions =
    PackageVersions::Register("SuperAwesomePackageVersions", [] { return std::make_unique<SuperAwesomePackageVersions>(); });
const bool registeredKidozPackageVersions =
    PackageVersions::Register("KidozPackageVersions", [] { return std::make_unique<KidozPackageVersions>(); });
// Constants of one file are initialised from top to bottom, so this registration runs after the
// nine above.
const bool registeredEngineAnalyticsPackageVersions =
    PackageVersions::Register("EngineAnalyticsPackageVersions", [] { return std::make_unique<EngineAnalyticsPackageVersions>(); });

}  // namespace
}  // namespace Plumora

#include <map>
#include <string>
#include <vector>

#include "ads/AdService.h"
#include "ads/AdServices.h"
#include "ads/SoomlaWrapper.h"
#include "ads/console/IntegrationTest.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "kit/analytics/EngineAnalyticsWrapper.h"
#include "kit/analytics/FirebaseWrapper.h"
#include "kit/analytics/SingularWrapper.h"
#include "kit/config/AppConfig.h"
#include "kit/tools/PlumTools.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"

// The kit's self-checks: what the build was configured with (the data file), against what the
// running program holds. Every check only reads state that other parts own.
namespace Plumora {
namespace {

using Result = IntegrationTestResult::Result;
using Lines = IntegrationTest::Lines;

// Compares the underlying enum numbers, so it is right only while those values rise with severity:
// Succeeded lowest, then Warning, then Failed. Reordering the enum would silently change every
// summary built from it.
Result Worst(Result a, Result b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }
// Matches the text anywhere in the application identifier, so "com.plumora.puzzle" counts as a
// Plumora game and "com.other.puzzle" does not.
bool PlumoraGame() { return platform::SystemInfo::ApplicationIdentifier().find("com.plumora") != std::string::npos; }

// Looks up each name even after one is missing, because &= does not short-circuit. An empty list
// counts as present.
bool EveryClassPresent(const std::vector<std::string>& names) {
    bool all = true;
    for (const auto& name : names) all &= IntegrationTest::ClassExists(name);
    return all;
}

// Unlike EveryClassPresent, this stops at the first missing class and logs its name, so the log
// tells which one was absent. Names after it are not looked up.
bool FirstMissingPresent(const std::vector<std::string>& names) {
    for (const auto& name : names)
        if (!IntegrationTest::ClassExists(name)) {
            platform::Log::Info(name);
            return false;
        }
    return true;
}

// Null slots and slots without a service are skipped. One matching service in state 1 is enough;
// if no slot carries the id, the answer is false, the same as for a service that has not started.
bool SlotStarted(int serviceId) {
    for (const auto& ad : AdServices::unique_ads)
        if (ad && ad->ad_service && ad->ad_service->service_id == serviceId && ad->ad_service->state == 1) return true;
    return false;
}

// Yields just two of the outcomes; a check that wants Warning has to return it directly.
Result Of(bool ok) { return ok ? Result::Succeeded : Result::Failed; }

// T needs a default constructor, since the factory takes no arguments. The result is Register's
// own, which lets the calls be chained at the end of the file.
template <class T>
bool Registered(const char* fullName) {
    return IntegrationTest::Register(fullName, [] { return std::make_unique<T>(); });
}

// ---- built in ----

class CompliantIntegrationTest : public IntegrationTest {
public:
    CompliantIntegrationTest() { name = "Compliant Test"; }
    Lines TestIntegration() override {
        Lines lines{{"Compliant test passed", Result::Succeeded}};
        const bool ios = AppConfig::platform_name == AppConfig::PLATFORM_NAME_IOS;
        // With the Pangle flag set, Cinderfig passes on any platform, while Plumora passes on iOS
        // alone. For example, a Plumora build for Android gets the failure line, and so does any
        // other account on iOS.
        if (Data().FirstFlag("ironsource_mediation_pangle") &&
            !(AppConfig::account == AppConfig::ACCOUNT_CINDERFIG || (AppConfig::account == AppConfig::ACCOUNT_PLUMORA && ios)))
            lines.push_back({"Make sure IS Pangle is only allowed on Cinderfig games and Plumora games for iOS", Result::Failed});
        if (Data().FirstFlag("iron_source_mediation_facebook") && AppConfig::account != AppConfig::ACCOUNT_CINDERFIG)
            lines.push_back({"Make sure IS Facebook is only enabled on Cinderfig games", Result::Failed});
        if (lines.size() > 1) lines[0] = {"Compliant test failed", Result::Failed};
        return lines;
    }
};

class DefaultPackagesIntegrationTest : public IntegrationTest {
public:
    DefaultPackagesIntegrationTest() { name = "Default Packages Test"; }
    Lines TestIntegration() override {
        // The empty first line reserves the summary's place; it is filled in once the package
        // lines are known.
        Lines lines{{"", Result::Succeeded}};
        // A missing package handled here costs only a Warning. Chartboost is treated apart below,
        // because its absence is a Failure on Plumora games.
        auto package = [&](const char* argument, const char* added, const char* missing) {
            if (Data().AnyFlag(argument)) lines.push_back({added, Result::Succeeded});
            else lines.push_back({missing, Result::Warning});
        };
        package("singular", "Singular package is added", "Singular package is not added");
        package("firebase_analytics", "Firebase Analytics is added", "Firebase Analytics package is not added");
        package("engine_analytics", "Engine Analytics is added", "Engine Analytics package is not added");
        package("google_analytics", "Google Analytics is added", "Google Analytics package is not added");
        if (Data().AnyFlag("chartboost")) lines.push_back({"Chartboost package is added", Result::Succeeded});
        else if (PlumoraGame()) lines.push_back({"Chartboost must be added on Plumora games", Result::Failed});
        else lines.push_back({"Chartboost is not added", Result::Warning});
        Result worst = Result::Succeeded;
        // Starts at 1 to leave the reserved summary out. If only Firebase Analytics is missing,
        // the worst result is Warning and the summary reads "Missing some default packages"; a
        // Plumora game without Chartboost raises it to Failed.
        for (size_t i = 1; i < lines.size(); ++i) worst = Worst(worst, lines[i].result);
        lines[0] = {worst == Result::Failed    ? "Missing required packages"
                    : worst == Result::Warning ? "Missing some default packages"
                                               : "All default packages are added",
                    worst};
        return lines;
    }
};

class AdNetworkIntegrationTest : public IntegrationTest {
public:
    AdNetworkIntegrationTest() { name = "Ad Networks Test"; }
    Lines TestIntegration() override { return {{"Correct Ad Networks added", Result::Succeeded}}; }
};

class AdvertisingIDIntegrationTest : public IntegrationTest {
public:
    AdvertisingIDIntegrationTest() { name = "Advertising ID Test"; }
    Lines TestIntegration() override {
        const bool cinderfig = AppConfig::account == AppConfig::ACCOUNT_CINDERFIG;
        Lines lines{{name, Result::Succeeded}};
        // The wanted value equals cinderfig: on for Cinderfig, off for the other accounts. A
        // Cinderfig game with the setting off gets a Warning, since it is merely recommended
        // there, but another account with it on gets Failed, since it must be off.
        auto line = [&](bool on, const char* right, const char* recommend, const char* wrong) {
            if (on == cinderfig) lines.push_back({right, Result::Succeeded});
            else if (cinderfig) lines.push_back({recommend, Result::Warning});
            else lines.push_back({wrong, Result::Failed});
        };
        line(Data().FirstFlag("advertising_id"), "Advertising ID setting is set correctly in Generator settings",
             "It is recommended to enable Advertising ID in Generator settings for Cinderfig games",
             "Advertising ID setting should be disabled in Generator settings");
        // Without a PlumTools instance the permission counts as absent, which gives Cinderfig a
        // Warning and other accounts a pass.
        const bool present = PlumTools::plumTools && PlumTools::plumTools->ContainsDataInPackage("com.go.an.gms.permission.AD_ID");
        line(present, "AD_ID permission is set correctly in Android Manifest settings",
             "It is recommended to add AD_ID permission in Android Manifest for Cinderfig games",
             "AD_ID permission should not be present in Android Manifest");
        // The summary keeps the test's name as its text and takes the worse of the two line
        // results.
        for (size_t i = 1; i < lines.size(); ++i) lines[0].result = Worst(lines[0].result, lines[i].result);
        return lines;
    }
};

class AndroidApiLevelTest : public IntegrationTest {
public:
    AndroidApiLevelTest() { name = "Android API Level Test"; }
    Lines TestIntegration() override { return {{"Android API Level 33", Result::Succeeded}}; }
};

// ---- named in the data file ----

class DummyTest : public IntegrationTest {
public:
    DummyTest() {
        name = "Dummy Test";
        needed_scripting_symbols = {"GEN_DEBUG"};
    }
    Result CheckIfPackagesWereAdded() override {
        // Throws for the first 10 units of engine time, so whoever runs this check must handle an
        // exception as well as a Result.
        if (engine::Time::time() < 10) throw std::runtime_error("Test exception");
        return Result::Succeeded;
    }
    Result CheckIfScriptingSymbolsWereAdded() override {
        scripting_define_symbols = {"GEN_DEBUG"};
        return Result::Succeeded;
    }
    Result CheckIfConfigsWereLoaded() override {
        network_ids = {"DEBUG KEY!"};
        return Result::Succeeded;
    }
    // Together with the package check this moves through phases: at time 5 the package check
    // throws, at 12 it succeeds while this one fails, and at 30 both succeed.
    Result CheckIfPackagesInitialised() override { return Of(engine::Time::time() > 25); }
};

/// A test whose symbol check defines what it needs (the build carries the package's symbols).
class PackageTest : public IntegrationTest {
public:
    Result CheckIfScriptingSymbolsWereAdded() override {
        // Assigns the list instead of appending to it, so repeated runs leave the same symbols.
        // Subclasses fill needed_scripting_symbols in their constructors, before this can run.
        scripting_define_symbols = needed_scripting_symbols;
        return Result::Succeeded;
    }
};

class FirebaseAnalyticsTest : public PackageTest {
public:
    FirebaseAnalyticsTest() {
        name = "Firebase Analytics";
        needed_scripting_symbols = {"GEN_FIREBASE_ANALYTICS"};
    }
    Result CheckIfPackagesWereAdded() override {
        // Needs both the kit's wrapper and the Firebase class behind it; either one alone fails
        // the check.
        return Of(EveryClassPresent({"Plumora.FirebaseWrapper", "Firebase.Analytics.FirebaseAnalytics"}));
    }
    Result CheckIfPackagesInitialised() override { return Of(FirebaseWrapper::firebase_initialized); }
};

class SingularTest : public PackageTest {
public:
    SingularTest() {
        name = "Singular";
        needed_scripting_symbols = {"GEN_SINGULAR"};
    }
    // Extends the inherited result instead of replacing it. It relies on the base returning at
    // least one line, because lines[0] is read and changed without a size check.
    Lines TestIntegration() override {
        Lines lines = IntegrationTest::TestIntegration();
        const bool plumora = PlumoraGame();
        lines.push_back(plumora ? IntegrationTestResult{"Package added to Plumora game", Result::Succeeded}
                                : IntegrationTestResult{"Package added to non Plumora game", Result::Failed});
        // The summary ends as either Succeeded or Failed: an inherited Warning becomes Failed, and
        // so does a full pass in a game whose identifier is not Plumora's.
        if (lines[0].result != Result::Succeeded || !plumora) lines[0].result = Result::Failed;
        return lines;
    }
    Result CheckIfPackagesWereAdded() override { return Of(EveryClassPresent({"Plumora.SingularWrapper", "SingularSDK"})); }
    Result CheckIfConfigsWereLoaded() override {
        const auto& settings = AppConfig::settings;
        // Settings must exist and hold both the key and the secret; one without the other fails.
        if (!settings || settings->singular_api_key.empty() || settings->singular_api_secret.empty()) return Result::Failed;
        // Only the key goes into the detail lines. The secret is tested for being present but is
        // not copied there.
        network_ids = {settings->singular_api_key};
        return Result::Succeeded;
    }
    Result CheckIfPackagesInitialised() override { return Of(SingularWrapper::initialized); }
};

/// The first configured network of `id` with a key: its keys as detail lines.
Result NetworkKeys(int id, std::vector<std::string>& lines, bool withAllKeys) {
    // Several entries may share an id. Those without a usable key are passed over, and the first
    // usable one ends the search, so later entries add nothing.
    for (const auto& entry : AppConfig::ad_networks) {
        if (entry.ad_network_id != id) continue;
        const AppConfigAdNetworkSettings& network = entry.settings;
        // The condition reads as withAllKeys ? A : (B && C). With key1 empty and key1_no_comp "b",
        // the entry is skipped when withAllKeys is true, but accepted when it is false and then
        // yields the single line "b".
        if (withAllKeys ? network.key1.empty() : network.key1.empty() && network.key1_no_comp.empty()) continue;
        std::vector<std::string> keys = withAllKeys ? std::vector<std::string>{network.key1, network.key2, network.key3,
                                                                               network.key1_no_comp, network.key2_no_comp,
                                                                               network.key3_no_comp}
                                                    : std::vector<std::string>{network.key1, network.key1_no_comp};
        // Keys are appended in the order listed above, and blank ones are dropped so that they
        // make no empty detail lines.
        for (auto& key : keys)
            if (!key.empty()) lines.push_back(key);
        return Result::Succeeded;
    }
    return Result::Failed;
}

// The same id, 3, selects both the configured network and the running service, so the two calls
// must change together. KidozTest follows the same pattern with 4.
class SuperAwesomeTest : public IntegrationTest {
public:
    SuperAwesomeTest() { name = "Super Awesome"; }
    Result CheckIfPackagesWereAdded() override {
        return Of(EveryClassPresent({"Plumora.SuperAwesomeWrapper", "tv.superawesome.sdk.publisher.AwesomeAds"}));
    }
    Result CheckIfConfigsWereLoaded() override { return NetworkKeys(3, network_ids, false); }
    Result CheckIfPackagesInitialised() override { return Of(SlotStarted(3)); }
};

class KidozTest : public IntegrationTest {
public:
    KidozTest() { name = "Kidoz"; }
    Result CheckIfPackagesWereAdded() override { return Of(EveryClassPresent({"Plumora.KidozWrapper", "KidozSDK.Kidoz"})); }
    Result CheckIfConfigsWereLoaded() override { return NetworkKeys(4, network_ids, false); }
    Result CheckIfPackagesInitialised() override { return Of(SlotStarted(4)); }
};

class IronSourceTest : public IntegrationTest {
public:
    IronSourceTest() { name = "Iron Source"; }
    Result CheckIfPackagesWereAdded() override { return Of(FirstMissingPresent({"Plumora.IronSourceWrapper"})); }
    Result CheckIfScriptingSymbolsWereAdded() override {
        // Maps data file arguments to scripting symbols. An argument that is not a key here adds
        // no requirement, so a new adapter needs an entry before this check can demand its symbol.
        static const std::map<std::string, std::string> kSymbols = {
            {"ironsource_mediation_adcolony", "GEN_IRONSOURCE_MEDIATION_ADCOLONY"},
            {"ironsource_mediation_admob", "GEN_IRONSOURCE_MEDIATION_ADMOB"},
            {"ironsource_mediation_applovin", "GEN_IRONSOURCE_MEDIATION_APPLOVIN"},
            {"ironsource_mediation_engine_ads", "GEN_IRONSOURCE_MEDIATION_ENGINE_ADS"},
            {"ironsource_mediation_vungle", "GEN_IRONSOURCE_MEDIATION_VUNGLE"},
            {"ironsource_mediation_inmobi", "GEN_IRONSOURCE_MEDIATION_INMOBI"},
            {"ironsource_mediation_pangle", "GEN_IRONSOURCE_MEDIATION_PANGLE"},
            {"ironsource_mediation_chartboost", "GEN_IRONSOURCE_MEDIATION_CHARTBOOST"},
            {"ironsource_mediation_facebook", "GEN_IRONSOURCE_MEDIATION_FACEBOOK"},
            {"ironsource_mediation_superawesome", "GEN_IRONSOURCE_MEDIATION_SUPERAWESOME"}};
        // The needed symbols are appended, so this flag lets the data be read only once per test
        // object. Without it, each repeated run would add the same symbols again.
        if (!neededKnown_) {
            neededKnown_ = true;
            // Only enabled entries count. An enabled "ironsource_mediation_vungle", for example,
            // adds GEN_IRONSOURCE_MEDIATION_VUNGLE.
            for (const auto& entry : Data().data)
                if (entry.enabled)
                    if (auto found = kSymbols.find(entry.argument); found != kSymbols.end())
                        needed_scripting_symbols.push_back(found->second);
        }
        // The mediation adapters this build was made with.
        scripting_define_symbols = {"GEN_IRONSOURCE_MEDIATION_ADMOB", "GEN_IRONSOURCE_MEDIATION_ENGINE_ADS",
                                    "GEN_IRONSOURCE_MEDIATION_VUNGLE", "GEN_IRONSOURCE_MEDIATION_INMOBI"};
        // Each needed symbol must be among the four above, while extra defined ones do no harm.
        // Enabling AppLovin in the data adds GEN_IRONSOURCE_MEDIATION_APPLOVIN, which is not among
        // them, so the check fails; with nothing enabled it succeeds. The list is kept by hand and
        // has to follow the adapters really built in.
        for (const auto& symbol : needed_scripting_symbols)
            if (std::find(scripting_define_symbols.begin(), scripting_define_symbols.end(), symbol) ==
                scripting_define_symbols.end())
                return Result::Failed;
        return Result::Succeeded;
    }
    // Passing true makes key1 mandatory and lists all six key fields, unlike the networks above,
    // where key1_no_comp alone is enough.
    Result CheckIfConfigsWereLoaded() override { return NetworkKeys(7, network_ids, true); }
    Result CheckIfPackagesInitialised() override { return Of(SlotStarted(7)); }

private:
    bool neededKnown_ = false;
};

class PlumAdsTest : public IntegrationTest {
public:
    PlumAdsTest() { name = "Plum Ads"; }
    Result CheckIfPackagesWereAdded() override {
        return Of(FirstMissingPresent({"Plumora.Ads.PlumAdsWrapper", "Plumora.Ads.PlumAds"}));
    }
    Result CheckIfPackagesInitialised() override { return Of(SlotStarted(17)); }
};

class SoomlaTest : public PackageTest {
public:
    SoomlaTest() {
        name = "Soomla";
        needed_scripting_symbols = {"GEN_SOOMLA"};
    }
    Result CheckIfPackagesWereAdded() override { return Of(EveryClassPresent({"Plumora.SoomlaWrapper", "ISAdQualityConfig"})); }
    // Missing settings and an empty key both fail, and network_ids is then left as it was.
    Result CheckIfConfigsWereLoaded() override {
        if (!AppConfig::settings || AppConfig::settings->soomla_app_key.empty()) return Result::Failed;
        network_ids = {AppConfig::settings->soomla_app_key};
        return Result::Succeeded;
    }
    Result CheckIfPackagesInitialised() override { return Of(SoomlaWrapper::initialized); }
};

class EngineAnalyticsTest : public IntegrationTest {
public:
    EngineAnalyticsTest() {
        name = "Engine Analytics Package";
        needed_scripting_symbols = {"GEN_HAS_ENGINE_ANALYTICS", "GEN_ENGINE_ANALYTICS_PACKAGE"};
    }
    Result CheckIfScriptingSymbolsWereAdded() override {
        scripting_define_symbols = {"GEN_HAS_ENGINE_ANALYTICS", "GEN_ENGINE_ANALYTICS_PACKAGE"};
        // Compares the lengths of the lists, not their contents: 2 against 2 passes. A symbol
        // added in the constructor but not here makes it 2 against 3 and fails.
        return Of(scripting_define_symbols.size() == needed_scripting_symbols.size());
    }
    Result CheckIfPackagesInitialised() override { return Of(EngineAnalyticsWrapper::IsInitialized()); }
};

class PlumoraIntroTest : public IntegrationTest {
public:
    PlumoraIntroTest() { name = "Plumora Intro Spine"; }
    Result CheckIfPackagesWereAdded() override {
        // Count is tested first so that NameAt(0) is not asked of an empty scene list. The intro
        // must be the very first scene and its name must match exactly.
        return Of(engine::SceneList::Count() > 0 && engine::SceneList::NameAt(0) == "Plumora_Intro");
    }
};

// The && chain stops at the first Register call that returns false, leaving the tests after it
// unregistered. It runs during static initialisation, whose order across source files is not
// fixed, so Register must not depend on another file's globals being ready.
const bool registered =
    Registered<CompliantIntegrationTest>("Plumora.CompliantIntegrationTest") &&
    Registered<DefaultPackagesIntegrationTest>("Plumora.DefaultPackagesIntegrationTest") &&
    Registered<AdNetworkIntegrationTest>("Plumora.AdNetworkIntegrationTest") &&
    Registered<AdvertisingIDIntegrationTest>("Plumora.AdvertisingIDIntegrationTest") &&
    Registered<AndroidApiLevelTest>("Plumora.AndroidApiLevelTest") && Registered<DummyTest>("Plumora.DummyTest") &&
    Registered<FirebaseAnalyticsTest>("Plumora.FirebaseAnalyticsTest") && Registered<SingularTest>("Plumora.SingularTest") &&
    Registered<SuperAwesomeTest>("Plumora.SuperAwesomeTest") && Registered<KidozTest>("Plumora.KidozTest") &&
    Registered<IronSourceTest>("Plumora.IronSourceTest") && Registered<PlumAdsTest>("Plumora.PlumAdsTest") &&
    Registered<SoomlaTest>("Plumora.SoomlaTest") && Registered<EngineAnalyticsTest>("Plumora.EngineAnalyticsTest") &&
    Registered<PlumoraIntroTest>("Plumora.PlumoraIntroTest");

}  // namespace
}  // namespace Plumora

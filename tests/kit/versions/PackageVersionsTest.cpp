/*
 * Checks the text a package version turns into, then the path from registered record classes to
 * the sink service. A record class defined here registers itself before the tests run, and
 * PackageVersions::Init hands its list to whichever sink the service holds at that moment. The
 * sink turns each list into a short string, so order, count and list sizes can be compared
 * afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Service.h"
#include "kit/versions/KitPackageVersions.h"
#include "kit/versions/PackageVersions.h"

using namespace std::chrono;
using Plumora::PackageVersion;
using Plumora::PackageVersions;

TEST(PackageVersion, TextForms) {
    PackageVersion dated{"PlumoraBase", "2.14.0", year{2023} / month{1} / day{26}};
    EXPECT_EQ(dated.GetFormattedDate(), "January 26, 2023");
    EXPECT_EQ(dated.ToString(), "PlumoraBase: 2.14.0 January 26, 2023");
    // The day is padded to two digits: day 3 gives "03".
    EXPECT_EQ((PackageVersion{"x", "1", year{2022} / month{12} / day{3}}).GetFormattedDate(), "December 03, 2022");
    PackageVersion sdk{"Kidoz SDK", "8.9.0", std::nullopt};
    EXPECT_EQ(sdk.GetFormattedDate(), "");
    // With no date the separating space stays, so the text ends in a blank.
    EXPECT_EQ(sdk.ToString(), "Kidoz SDK: 8.9.0 ");

    struct Case {
        const char* name;
        const char* formatted;
    };
    // A run of capitals stays one word up to the capital that starts the next: "SDKDebug" splits
    // into "SDK Debug". A lower-case first letter is kept.
    for (const Case& c : {Case{"PlumoraBase", "Plumora Base Package"}, Case{"Plumora", "Plumora Package"},
                          Case{"SDKDebug", "SDK Debug Package"}, Case{"base", "base Package"}})
        EXPECT_EQ((PackageVersion{c.name, "1", std::nullopt}).GetFormattedName(), c.formatted);
}

namespace {

/// A record class added in a test: the collector finds it with no other change.
class TestPackageVersions : public Plumora::PackageVersionRecord<TestPackageVersions> {
public:
    // Counts builds across the whole process, to show that repeated Init calls reuse one list.
    static inline int built = 0;
    static std::vector<PackageVersion> BuildPackageVersions() {
        ++built;
        return {{"TestPackage", "0.1", year{2024} / month{2} / day{29}}};
    }
};
// The bool exists for its initializer, which registers the class during static initialization.
const bool registered =
    PackageVersions::Register("TestPackageVersions", [] { return std::make_unique<TestPackageVersions>(); });

}  // namespace

TEST(PackageVersions, EveryRecordReportsOnceInNameOrderWithAListMadeOnce) {
    struct : Plumora::IPackageVersionSink {
        std::vector<std::string> reports;
        void AddSDKVersion(const std::vector<PackageVersion>* list) override {
            ASSERT_NE(list, nullptr);
            reports.push_back(list->front().name + " (" + std::to_string(list->size()) + ")");
        }
    } sink;
    PackageVersions::Init();  // nothing takes the lists yet: they go nowhere
    engine::Service<Plumora::IPackageVersionSink>::Set(&sink);
    PackageVersions::Init();
    PackageVersions::Init();
    // The sink is a local object, so the service is reset before the ASSERT below can end the test
    // early.
    engine::Service<Plumora::IPackageVersionSink>::Reset();
    const std::vector<std::string>& reports = sink.reports;

    std::vector<std::string> names = PackageVersions::RecordClassNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(names.size(), 11u);
    // 11 record classes times the two Init calls made with a sink set; the first Init adds
    // nothing.
    ASSERT_EQ(reports.size(), 22u);
    EXPECT_EQ(reports[0], "PlumoraEngineAnalytics (2)");  // EngineAnalyticsPackageVersions sorts first
    EXPECT_NE(std::find(reports.begin(), reports.end(), "PlumoraIronSourceMediation (12)"), reports.end());
    EXPECT_NE(std::find(reports.begin(), reports.end(), "TestPackage (1)"), reports.end());
    EXPECT_EQ(TestPackageVersions::built, 1);
    EXPECT_EQ(&TestPackageVersions::packageVersions(), &TestPackageVersions::packageVersions());
}

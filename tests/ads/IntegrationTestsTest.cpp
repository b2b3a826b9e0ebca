/*
 * Runs the console's integration-test page with its controller on simulated time. A test registers
 * a data resource that lists package flags and test classes, builds the page, and steps past the
 * controller's timer, which starts the first cycle after 5 seconds. The results are then read from
 * the page's entries as colour-tagged lines, a head line followed by its details. A failing cycle
 * is repeated after a longer delay, and a passing one ends the run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/console/IntegrationTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "kit/config/AppConfig.h"
#include "tests/support/KitTest.h"

namespace {

using Plumora::AppConfig;
using Plumora::ContentIntegrationTest;
using Plumora::IntegrationTest;
using Plumora::IntegrationTestController;
using Plumora::IntegrationTestDataRoot;
using Result = Plumora::IntegrationTestResult::Result;

/// Fails its configuration with two detail lines, and counts when it ran.
class TwoDetailsTest : public IntegrationTest {
public:
    // Static because the factory below makes the instances, so the tests have no object of their
    // own to ask. It outlives a single test, which is why the fixture clears it.
    static inline std::vector<double> runs;
    TwoDetailsTest() { name = "Two Details"; }
    Result CheckIfConfigsWereLoaded() override {
        runs.push_back(engine::Time::time());
        // These strings end up as the detail lines under "Info:" in the entry, next to the failed
        // configuration check.
        network_ids = {"key A", "key B"};
        return Result::Failed;
    }
};
// The constant exists for its initialiser, which registers the class before main runs, so the data
// can refer to it by name.
const bool registered = IntegrationTest::Register("Tests.TwoDetailsTest", [] { return std::make_unique<TwoDetailsTest>(); });

/// Every package flag the built-in tests look for, on.
const char* kAllDefaults = R"({"argument": "singular", "enabled": true}, {"argument": "firebase_analytics", "enabled": true},
    {"argument": "engine_analytics", "enabled": true}, {"argument": "google_analytics", "enabled": true},
    {"argument": "chartboost", "enabled": true})";

class IntegrationTestsTest : public testsupport::KitTest {
protected:
    IntegrationTestsTest() { TwoDetailsTest::runs.clear(); }

    // Call this before Build. The entries are JSON objects separated by commas without enclosing
    // brackets, so text appended to kAllDefaults has to start with a comma.
    void UseData(const std::string& entries) {
        auto asset = std::make_shared<engine::TextAsset>();
        asset->text = "{\"data\": [" + entries + "]}";
        engine::Resources::Register(IntegrationTestController::DATA_RESOURCE, asset);
    }
    /// A page with its controller, beside a stand-in console root.
    void Build() {
        engine::GameObject* root = engine::GameObject::Create("Console");
        // The page hangs below the root so that the search through the root's children finds the
        // controller. The single frame lets the new components start before a test steps time.
        page = Plumora::BuildIntegrationTestPage(engine::GameObject::Create("Tab-Integration tests", root->transform()));
        controller = root->GetComponentInChildren<IntegrationTestController>();
        StepFrames(1);
    }
    /// The entry whose head line contains `head`, as tagged text (all lines).
    std::string Entry(const std::string& head) {
        for (const auto& entry : page->integration_test_entries)
            if (entry->short_text.find(head) != std::string::npos) return entry->full_text;
        return "<none>";
    }
    // The newline belongs to the tagged line, so an entry's expected text is made by joining these
    // helpers in order.
    static std::string Red(const std::string& text) { return "<color=#FF0000FF>" + text + "</color>\n"; }
    static std::string Green(const std::string& text) { return "<color=#00FF00FF>" + text + "</color>\n"; }
    static std::string Yellow(const std::string& text) { return "<color=#FFEB04FF>" + text + "</color>\n"; }

    ContentIntegrationTest* page = nullptr;
    IntegrationTestController* controller = nullptr;
};

TEST_F(IntegrationTestsTest, APassingCycleAtFiveSecondsIsTheLast) {
    UseData(kAllDefaults);
    AppConfig::account = AppConfig::ACCOUNT_PLUMORA;
    Build();
    // The first cycle is due at 5 seconds. At 4.9 about a tenth is left, so only the start of the
    // countdown text is compared; the next 0.2 seconds carry the clock past the timer.
    StepSeconds(4.9);
    EXPECT_TRUE(page->integration_test_entries.empty());
    EXPECT_EQ(page->status->text().rfind("Time till next attempt: 0.", 0), 0u) << page->status->text();
    StepSeconds(0.2);
    EXPECT_TRUE(controller->all_tests_passed);
    EXPECT_EQ(page->status->text(), "All integration tests passed");
    EXPECT_EQ(Entry("All default packages"), Green("All default packages are added") + Green("Singular package is added") +
                                             Green("Firebase Analytics is added") + Green("Engine Analytics is added") +
                                             Green("Google Analytics is added") + Green("Chartboost package is added"));
    EXPECT_EQ(Entry("Scripting Define Symbols"), Green("Scripting Define Symbols"));
    const auto entries = page->integration_test_entries.size();
    // Thirty seconds would cover the retry that follows a failed first cycle after 10 seconds, so
    // unchanged entries and status show that the cycles have stopped.
    StepSeconds(30);
    EXPECT_EQ(page->integration_test_entries.size(), entries);
    EXPECT_EQ(page->status->text(), "All integration tests passed");
}

TEST_F(IntegrationTestsTest, AFailingTestIsRetriedWithADoublingDelay) {
    UseData(std::string(kAllDefaults) + R"(, {"test_class": "Tests.TwoDetailsTest", "enabled": true})");
    Build();
    StepSeconds(160, 0.05f);
    ASSERT_EQ(TwoDetailsTest::runs.size(), 5u);
    // The delays are 5, 10, 20, 40 and 80 seconds, and these are their running sums. A sixth run
    // would come 160 seconds later, at about 315, so the 160 seconds stepped above hold exactly
    // five.
    const double expected[] = {5, 15, 35, 75, 155};
    // Each cycle starts in the frame after its timer passes zero: a frame of lag per cycle.
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(TwoDetailsTest::runs[i], expected[i], 0.05 * (i + 1) + 0.02) << i;
    // One red line for the configuration, its details under "Info:".
    EXPECT_EQ(Entry("Two Details"), Red("Two Details") + Green("Packages were added") +
                                        Green("Scripting symbols were added") +
                                        Red("Configs were not loaded\nInfo:\nkey A\nkey B") +
                                        Green("Packages were initialised"));
}

TEST_F(IntegrationTestsTest, TheDummyTestThrowsThenWaitsThenPasses) {
    UseData(std::string(kAllDefaults) + R"(, {"test_class": "Plumora.DummyTest", "enabled": true},
        {"test_class": "Plumora.NoSuchTest", "enabled": true}, {"test_class": "Plumora.SingularTest", "enabled": false})");
    Build();
    StepSeconds(5.1);
    // An exception does not end the cycle: it becomes a red line with its type and message, and
    // the other tests still get their entries. An unknown class name gets an entry of its own too.
    EXPECT_EQ(Entry("Dummy Test"), Red("Dummy Test") + Red("std::runtime_error: Test exception"));
    EXPECT_EQ(Entry("Plumora.NoSuchTest"), Red("Plumora.NoSuchTest") + Red("Could not find test class"));
    EXPECT_EQ(Entry("Singular"), "<none>");  // listed but not enabled
    // This brings the clock to 15.1, just past the second cycle. The dummy test no longer throws
    // but reports its packages as not initialised.
    StepSeconds(10);
    EXPECT_NE(Entry("Dummy Test").find(Red("Packages were not initialised")), std::string::npos) << Entry("Dummy Test");
    EXPECT_NE(Entry("Dummy Test").find(Green("Configs were loaded\nNetwork Ids:\nDEBUG KEY!")), std::string::npos);
    // Now at 35.1, past the third cycle (5 + 10 + 20), where the dummy test's head line turns
    // green.
    StepSeconds(20);
    EXPECT_EQ(Entry("Dummy Test").rfind(Green("Dummy Test"), 0), 0u) << Entry("Dummy Test");
    EXPECT_FALSE(controller->all_tests_passed);  // the missing class fails every cycle
}

TEST_F(IntegrationTestsTest, BuildChecksByAccount) {
    struct Case {
        int account;
        std::string extra;
        const char* head;
        std::string expected;
    };
    // The same advertising_id flag is an error for one account and right for the other, which gets
    // only a yellow recommendation. The head line takes the most serious colour below it: red over
    // green in the first case, yellow over green in the second.
    for (const Case& c : {
             Case{AppConfig::ACCOUNT_PLUMORA, R"(, {"argument": "advertising_id", "enabled": true})", "Advertising ID",
                  Red("Advertising ID Test") + Red("Advertising ID setting should be disabled in Generator settings") +
                      Green("AD_ID permission is set correctly in Android Manifest settings")},
             Case{AppConfig::ACCOUNT_CINDERFIG, R"(, {"argument": "advertising_id", "enabled": true})", "Advertising ID",
                  Yellow("Advertising ID Test") + Green("Advertising ID setting is set correctly in Generator settings") +
                      Yellow("It is recommended to add AD_ID permission in Android Manifest for Cinderfig games")},
             Case{AppConfig::ACCOUNT_PLUMORA, R"(, {"argument": "ironsource_mediation_pangle", "enabled": true})",
                  "Compliant",
                  Red("Compliant test failed") +
                      Red("Make sure IS Pangle is only allowed on Cinderfig games and Plumora games for iOS")},
         }) {
        SCOPED_TRACE(c.expected);
        UseData(std::string(kAllDefaults) + c.extra);
        AppConfig::account = c.account;
        // Each case builds a new page and controller, and page then points to the newest, so Entry
        // doesn't read results of the previous account.
        Build();
        StepSeconds(5.1);
        EXPECT_EQ(Entry(c.head), c.expected);
    }
}

TEST_F(IntegrationTestsTest, AMissingChartboostOnAPlumoraGameIsRequired) {
    UseData(R"({"argument": "singular", "enabled": true})");
    Build();
    StepSeconds(5.1);
    // The requirement depends on the application identifier, so this confirms the premise before
    // the result is judged.
    ASSERT_NE(platform::SystemInfo::ApplicationIdentifier().find("com.plumora"), std::string::npos);
    EXPECT_EQ(Entry("Missing").rfind(Red("Missing required packages"), 0), 0u) << Entry("Missing");
}

TEST_F(IntegrationTestsTest, AnUndefinedMediationSymbolTurnsTheSymbolEntryRed) {
    UseData(std::string(kAllDefaults) + R"(, {"test_class": "Plumora.IronSourceTest", "enabled": true},
        {"argument": "ironsource_mediation_admob", "enabled": true}, {"argument": "ironsource_mediation_pangle", "enabled": true})");
    Build();
    StepSeconds(5.1);
    // Both mediation flags are on, but only the first has its symbol defined in this build. One
    // undefined symbol is enough to turn the head line red, and the Iron Source test fails on it
    // as well.
    EXPECT_EQ(Entry("Scripting Define Symbols"), Red("Scripting Define Symbols") + Green("GEN_IRONSOURCE_MEDIATION_ADMOB") +
                                                     Red("GEN_IRONSOURCE_MEDIATION_PANGLE"));
    EXPECT_NE(Entry("Iron Source").find(Red("Scripting symbols were not added")), std::string::npos);
}

TEST_F(IntegrationTestsTest, ATapShowsAllLinesAndASecondOnlyTheHead) {
    UseData(kAllDefaults);
    Build();
    StepSeconds(5.1);
    auto& entry = *page->integration_test_entries[1];
    // Collects only the labels whose objects are active, which is how a folded entry hides its
    // details.
    auto shownLines = [&] {
        std::vector<std::string> out;
        for (const auto& label : entry.labels)
            if (label->gameObject()->activeSelf()) out.push_back(label->text());
        return out;
    };
    const std::string head = Green("All default packages are added");
    // The folded text has no final newline, so the one added by Green is cut off.
    EXPECT_EQ(entry.shown(), head.substr(0, head.size() - 1));
    EXPECT_EQ(shownLines(), std::vector<std::string>{"All default packages are added"});
    entry.Flip();
    EXPECT_EQ(entry.shown(), entry.full_text);
    // Six lines: the head and one for each of the five packages in kAllDefaults.
    ASSERT_EQ(shownLines().size(), 6u);
    EXPECT_EQ(shownLines()[5], "Chartboost package is added");
    EXPECT_EQ(entry.labels[5]->color().g, 1);  // each line in its result's colour
    entry.Flip();
    EXPECT_EQ(shownLines().size(), 1u);
}

TEST_F(IntegrationTestsTest, WithoutADataFileOnlyTheBuiltInTestsRun) {
    Build();
    EXPECT_TRUE(log.Has("No test integration data file found!"));
    // These five are added without any data, which is why other tests find entries such as
    // "Advertising ID" although they list no class for them.
    EXPECT_EQ(controller->integration_tests.size(), 5u);
}

}  // namespace

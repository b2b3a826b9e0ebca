/*
 * Checks how a player is put into an A/B test: the country filter, the draw against the tests'
 * shares, the variant draw, and the saved result that the next launch reuses. The ABTesting cases
 * call Init, publish a configuration and then call AssignTest, with values queued on the scripted
 * random source where a draw is expected. ABTesting keeps its results in static members, so a test
 * that starts over goes through ResetForTests, Relaunch or both.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/KitTest.h"

using Plumora::ABTesting;

namespace {

class ABTestingTest : public testsupport::KitTest {
protected:
    ABTestingTest() { SavedData::Init(); }

    /// Two tests with 0.2 and 0.3 of the players; the first optionally limited to its own countries.
    static nlohmann::json TwoTests(const char* country, nlohmann::json firstTestCountries = nullptr,
                                   nlohmann::json globalCountries = nullptr) {
        nlohmann::json first{{"test_id", 11}, {"percentage", 0.2}, {"variants", {{{"variant_id", 1}, {"parameters", "a"}}}}};
        // A null argument leaves the key out altogether, and then the global list decides. The
        // cases below depend on this difference between an absent list and one that is present.
        if (!firstTestCountries.is_null()) first["enabled_countries"] = firstTestCountries;
        nlohmann::json second{{"test_id", 12},
                              {"percentage", 0.3},
                              {"variants", {{{"variant_id", 1}, {"parameters", "b1"}}, {{"variant_id", 2}, {"parameters", "b2"}}}}};
        // nlohmann reads a braced list as an object only if each element is a pair starting with a
        // string. These two elements are objects, so the result is the array that "tests" needs.
        nlohmann::json abTests{{"tests", {first, second}}};
        if (!globalCountries.is_null()) abTests["enabled_countries"] = globalCountries;
        return {{"info", {{"country", country}}}, {"settings", {{"ab_tests", abTests}}}};
    }
};

TEST_F(ABTestingTest, FirstLaunchDrawsOneTestByItsShareOfThePlayers) {
    struct Case {
        const char* name;
        nlohmann::json document;
        // Compared with the running sum of the shares. With both tests open to the country, 0.1 is
        // below 0.2 and takes the first, 0.25 is below 0.2 + 0.3 = 0.5 and takes the second, and
        // 0.6 takes none.
        double r;
        int expectedTest;  // 0: none
    };
    // The draws are picked to tell the rules apart. For "de" against "DE", 0.1 would give test 11
    // if case were ignored. For ALL, 0.4 gives test 12 only if both shares count, since 0.3 alone
    // would not reach it.
    const std::vector<Case> cases{
        {"inside the second share", TwoTests("DE"), 0.25, 12},
        {"inside the first share", TwoTests("DE"), 0.1, 11},
        {"past every share", TwoTests("DE"), 0.6, 0},
        // A test the country is not in takes no share, so the second one's threshold is 0.3.
        {"first test for other countries", TwoTests("DE", "US;GB"), 0.25, 12},
        {"own list overrides the global one", TwoTests("DE", "DE", "US"), 0.1, 11},
        {"global list without the country", TwoTests("DE", nullptr, "US;GB"), 0.1, 0},
        {"codes compare exactly", TwoTests("de", "DE"), 0.1, 12},
        {"global ALL", TwoTests("FR", nullptr, "ALL"), 0.4, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // There is no Relaunch between the rows, so each one is still a first launch and draws
        // anew.
        ABTesting::ResetForTests();
        ABTesting::Init();
        ASSERT_EQ(ABTesting::state(), ABTesting::STATE_INITIALIZING);
        PublishConfig(c.document);
        random->Push(c.r);
        // Values are taken in the order they were pushed. A row without a test makes no second
        // draw, and a spare value would become the test draw of the next row.
        if (c.expectedTest != 0) random->Push(0.75);  // the variant draw
        ABTesting::AssignTest();
        if (c.expectedTest == 0) {
            EXPECT_EQ(ABTesting::state(), ABTesting::STATE_DISABLED);
            continue;
        }
        EXPECT_EQ(ABTesting::state(), ABTesting::STATE_ENABLED);
        EXPECT_EQ(ABTesting::test_id, c.expectedTest);
        EXPECT_EQ(SavedData::GetInt(ABTesting::TEST_ID_KEY, 0), c.expectedTest);
    }
}

TEST_F(ABTestingTest, AssignmentIsSavedAndUsedOnTheNextLaunchWithoutDrawing) {
    std::vector<std::int32_t> states;
    // Added before Init, so that the change to STATE_INITIALIZING is recorded too.
    ABTesting::OnStateChanged.Add([&](std::int32_t state) { states.push_back(state); });
    ABTesting::Init();
    PublishConfig(TwoTests("DE"));
    random->Push({0.25, 0.75});  // the second test, then its second variant
    ABTesting::AssignTest();
    EXPECT_TRUE(log.Has("ABTesting selected test: 12, variant: 2")) << log.Dump();
    EXPECT_EQ(ABTesting::variant_parameters, "b2");
    EXPECT_EQ(states, (std::vector<std::int32_t>{ABTesting::STATE_INITIALIZING, ABTesting::STATE_ENABLED}));

    Relaunch();
    ABTesting::ResetForTests();
    // An unchanged number of draws shows that the assignment was read back and not drawn a second
    // time with the same outcome.
    const int drawsBefore = random->draws();
    ABTesting::Init();
    ABTesting::AssignTest();
    EXPECT_EQ(random->draws(), drawsBefore);
    EXPECT_EQ(ABTesting::state(), ABTesting::STATE_ENABLED);
    EXPECT_EQ(ABTesting::test_id, 12);
    EXPECT_EQ(ABTesting::variant_id, 2);
    EXPECT_EQ(ABTesting::variant_parameters, "b2");
}

TEST_F(ABTestingTest, FirstRunWithoutAConfigurationStaysOutOfEveryTestForGood) {
    ABTesting::Init();
    EXPECT_EQ(ABTesting::state(), ABTesting::STATE_INITIALIZING);
    Relaunch();
    ABTesting::Init();
    PublishConfig(TwoTests("DE"));
    // A draw of 0.0 would land in the first share, so STATE_DISABLED shows that the late
    // configuration led to no draw being used.
    random->Push({0.0, 0.0});
    ABTesting::AssignTest();
    EXPECT_EQ(ABTesting::state(), ABTesting::STATE_DISABLED);
}

TEST_F(ABTestingTest, MissingTestsOrAChosenTestWithoutVariantsAssignNothing) {
    ABTesting::Init();
    PublishConfig({{"info", {{"country", "DE"}}}, {"settings", nlohmann::json::object()}});
    ABTesting::AssignTest();
    EXPECT_EQ(ABTesting::state(), ABTesting::STATE_DISABLED);

    ABTesting::ResetForTests();
    ABTesting::Init();
    PublishConfig({{"info", {{"country", "DE"}}},
                   {"settings", {{"ab_tests", {{"tests", {{{"test_id", 5}, {"percentage", 1.0}}}}}}}}});
    // With a share of 1.0 the draw of 0.5 does select test 5. It is the missing variants that stop
    // the assignment, and nothing may be saved for it.
    random->Push(0.5);
    ABTesting::AssignTest();
    EXPECT_EQ(ABTesting::state(), ABTesting::STATE_DISABLED);
    EXPECT_FALSE(SavedData::HasKey(ABTesting::TEST_ID_KEY));
}

TEST_F(ABTestingTest, WrapperSavesTheLifetimeAssignment) {
    ABTestingWrapper::Debug_SetData(3, 1);
    EXPECT_EQ(SavedData::GetString(ABTestingWrapper::AB_TEST_INFO_SAVEDATA_KEY, ""), "3|1");
    EXPECT_TRUE(log.Has("ABTestWrapper data set. testID: 3, variantID: 1"));
    // Starting at 0 and not at -1 shows that a failing TryGetABTestData overwrites both outputs.
    std::int32_t test = 0, variant = 0;
    EXPECT_FALSE(ABTestingWrapper::TryGetABTestData(test, variant));
    EXPECT_EQ(test, -1);
    EXPECT_EQ(variant, -1);
}

}  // namespace

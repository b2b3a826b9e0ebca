/*
 * Checks the service side of the debug log without building a console. Switches are read from
 * saved data, while records and registrations wait in static lists of ContentSDKDebugging until a
 * page takes them. The tests look into those lists directly for order, duplicates and the size
 * cap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/KitTest.h"
#include "debug/ContentSDKDebugging.h"
#include "debug/SDKDebug.h"

using Plumora::Utils::Debug::SDKDebug;
using Plumora::Utils::Debug::Console::ContentSDKDebugging;
using Service = SDKDebug::ServiceName;

namespace {

class SDKDebugTest : public testsupport::KitTest {
protected:
    SDKDebugTest() { SavedData::Init(); }
};

TEST_F(SDKDebugTest, OnlyASavedOneSwitchesAServiceIntoTestMode) {
    EXPECT_EQ(SDKDebug::SwitchKey(Service::IronSourceMediation), "SDKDebugging_IronSourceMediation_enabled");
    struct Case {
        const char* saved;  // nullptr: absent
        bool testMode;
    };
    // Only the value 1 counts as on. A missing key, another number and a word that is no number
    // all leave the service out of test mode.
    for (const Case& c : {Case{nullptr, false}, Case{"1", true}, Case{"2", false}, Case{"0", false},
                          Case{"on", false}}) {
        SCOPED_TRACE(c.saved ? c.saved : "absent");
        if (c.saved)
            SavedData::SetString(SDKDebug::SwitchKey(Service::IronSourceMediation), c.saved);
        else
            SavedData::DeleteKey(SDKDebug::SwitchKey(Service::IronSourceMediation));
        EXPECT_EQ(SDKDebug::IsServiceInTestMode(Service::IronSourceMediation), c.testMode);
    }
    // The switch is kept per service, so what was saved for one does not touch another.
    EXPECT_FALSE(SDKDebug::IsServiceInTestMode(Service::Kidoz));
}

TEST_F(SDKDebugTest, RecordsWaitNewestFirstAndTheOldestGoPastTheCap) {
    // The half second is there to show that a record's date keeps its milliseconds: .5 becomes
    // 500.
    clock->SetUtcNowUnixSeconds(1768471200.5);
    SDKDebug::Log(Service::Kidoz, "first");
    SDKDebug::Log(Service::PlumTools, "second");
    ASSERT_EQ(ContentSDKDebugging::logQueue.size(), 2u);
    // New records go to the front, so index 0 is the latest.
    EXPECT_EQ(ContentSDKDebugging::logQueue[0].message, "second");
    EXPECT_EQ(ContentSDKDebugging::logQueue[0].service_name, Service::PlumTools);
    EXPECT_EQ(ContentSDKDebugging::logQueue[1].message, "first");
    EXPECT_EQ(ContentSDKDebugging::logQueue[1].date.Millisecond(), 500);

    for (int i = 0; i < 60; ++i) SDKDebug::Log(Service::StatsTracker, "record " + std::to_string(i));
    EXPECT_EQ(ContentSDKDebugging::logQueue.size(), ContentSDKDebugging::MAX_QUEUED_LOGS);
    EXPECT_EQ(ContentSDKDebugging::logQueue.front().message, "record 59");
    // Records 59 down to 10 are 50 entries. The first ten of the loop and the two logged before it
    // have dropped off the back.
    EXPECT_EQ(ContentSDKDebugging::logQueue.back().message, "record 10");
}

TEST_F(SDKDebugTest, EachRegistrationGivesOneRowInRegistrationOrder) {
    SDKDebug::InitDebugService(Service::Kidoz);
    SDKDebug::InitDebugService(Service::PlumTools);
    SDKDebug::InitDebugService(Service::Kidoz);
    // A repeated registration is kept as an entry of its own, in its place in the order.
    EXPECT_EQ(ContentSDKDebugging::activated_debug_services,
              (std::vector<Service>{Service::Kidoz, Service::PlumTools, Service::Kidoz}));
    EXPECT_EQ(SDKDebug::NameOf(Service::ApplovinMAX), "ApplovinMAX");
    // A value with no name of its own comes back as its number.
    EXPECT_EQ(SDKDebug::NameOf(static_cast<Service>(9)), "9");
}

}  // namespace

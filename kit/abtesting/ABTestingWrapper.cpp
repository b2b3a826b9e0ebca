/*
 * Keeps a static copy of the player's test and variant ids, with -1 for none. TryReadConfigData
 * fills it from ABTesting, while Debug_SetData sets it by hand and also saves it, under a key
 * separate from the ones ABTesting uses.
 */
#include "kit/abtesting/ABTestingWrapper.h"

#include "engine/core/Service.h"
#include "foundation/save/SavedData.h"
#include "kit/abtesting/ABTesting.h"
#include "kit/config/AppConfig.h"
#include "platform/Log.h"

bool ABTestingWrapper::TryGetABTestData(std::int32_t& testID, std::int32_t& variantID) {
    testID = -1;
    variantID = -1;
    return false;
}

void ABTestingWrapper::Debug_SetData(std::int32_t testID, std::int32_t variantID) {
    _testID = testID;
    _variantID = variantID;
    SetABTestInfoForLifetime(testID, variantID);
}

// Only writes the saved text and leaves the static ids alone; test 7 with variant 2 is stored as
// "7|2".
void ABTestingWrapper::SetABTestInfoForLifetime(std::int32_t testID, std::int32_t variantID) {
    std::string test = std::to_string(testID);
    std::string variant = std::to_string(variantID);
    SavedData::SetString(AB_TEST_INFO_SAVEDATA_KEY, test + "|" + variant);
    platform::Log::Info("ABTestWrapper data set. testID: " + test + ", variantID: " + variant);
}

bool ABTestingWrapper::TryReadConfigData() {
    // Before any settings are published the ids stay as they are, so the result then reflects an
    // earlier value, such as one from the debug tab.
    if (Plumora::AppConfig::settings) {
        // Does nothing when the configuration event has already run the assignment; the state then
        // tells how it ended.
        Plumora::ABTesting::AssignTest();
        if (Plumora::ABTesting::state() == Plumora::ABTesting::STATE_ENABLED) {
            _testID = Plumora::ABTesting::test_id;
            _variantID = Plumora::ABTesting::variant_id;
        } else {
            _testID = -1;
            _variantID = -1;
        }
    }
    return _testID != -1;
}

void ABTestingWrapper::ResetForTests() {
    _testID = -1;
    _variantID = -1;
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&ABTestingWrapper::ResetForTests), true);

/*
 * Decides once per installation which test and variant the player gets, and restores that choice
 * at later launches. Init needs the saved data: on a first run it only moves to INITIALIZING,
 * otherwise it ends in ENABLED or DISABLED from the saved ids. AssignTest then needs the published
 * configuration; it filters the tests by country, makes one draw over their shares, and saves the
 * result. The state is the gate between the two, since AssignTest acts only in INITIALIZING and
 * always leaves it.
 */
#include "kit/abtesting/ABTesting.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/SplitFields.h"
#include "foundation/save/SavedData.h"
#include "foundation/save/SavedDataReader.h"
#include "kit/config/AppConfig.h"
#include "platform/Log.h"

namespace Plumora {
namespace {

// Empty until the configuration info is there, which the country check treats as no match.
std::string PlayerCountry() { return AppConfig::info ? AppConfig::info->country : std::string(); }

}  // namespace

void ABTesting::SetState(std::int32_t state) {
    if (state_ == state) return;
    state_ = state;
    OnStateChanged.InvokeGuarded("ABTesting.OnStateChanged", state);
}

void ABTesting::Init() {
    if (SavedData::first_run) {
        SetState(STATE_INITIALIZING);
        return;
    }
    // Only a first launch assigns: a first run whose configuration never parsed stays out of
    // every test for good, so that no player changes group between launches.
    test_id = SavedDataReader::GetInt(TEST_ID_KEY, 0);
    // 0 stands for no saved test, so a configured test needs another id to be found again at the
    // next launch.
    if (test_id == 0) {
        SetState(STATE_DISABLED);
        return;
    }
    variant_id = SavedDataReader::GetInt(VARIANT_ID_KEY, 0);
    variant_parameters = SavedData::GetString(VARIANT_PARAMETERS_KEY, "");
    SetState(STATE_ENABLED);
}

void ABTesting::AssignTest() {
    // Later configurations, and calls from ABTestingWrapper, stop here once the first one has been
    // handled, so the draw is never repeated.
    if (state_ != STATE_INITIALIZING) return;
    if (!AppConfig::settings || !AppConfig::settings->ab_tests || !AppConfig::settings->ab_tests->tests) {
        SetState(STATE_DISABLED);
        return;
    }
    const AppConfigABTests& abTests = *AppConfig::settings->ab_tests;
    // Without a global list, tests are on in every country unless their own list says otherwise.
    bool enabledGlobally = !abTests.enabled_countries || CountriesStringHasCurrentCountry(*abTests.enabled_countries);

    std::unique_ptr<engine::IRandom> random = engine::Random::CreateFresh();
    double r = random->NextDouble();
    double sum = 0;
    for (const AppConfigABTest& test : *abTests.tests) {
        // A test the player's country does not take part in uses up no share of the players.
        if (!IsTestCountryEnabled(test.enabled_countries, enabledGlobally)) continue;
        sum += test.percentage;
        // The shares are laid end to end and r picks the one it falls in. With shares 0.2 and 0.3
        // and r = 0.35, the first test is passed over (sum 0.2) and the second is taken (sum 0.5);
        // r = 0.7 passes both and leaves the player without a test.
        if (r >= sum) continue;
        if (test.variants.empty()) {
            platform::Log::Error("ABTesting: test " + std::to_string(test.test_id) +
                                 " has no variants; no test is assigned");
            // Ends the search instead of going on: r is below the sum already, so the next enabled
            // test would take this test's share on top of its own.
            break;
        }
        const AppConfigABTestVariant& variant =
            test.variants[static_cast<size_t>(random->Range(0, static_cast<int>(test.variants.size())))];
        test_id = test.test_id;
        variant_id = variant.variant_id;
        variant_parameters = variant.parameters;
        // All three values are stored before the state changes, so that listeners to ENABLED find
        // the whole assignment.
        SavedData::SetInt(TEST_ID_KEY, test_id);
        SavedData::SetInt(VARIANT_ID_KEY, variant_id);
        SavedData::SetString(VARIANT_PARAMETERS_KEY, variant_parameters);
        SetState(STATE_ENABLED);
        platform::Log::Info("ABTesting selected test: " + std::to_string(test_id) +
                            ", variant: " + std::to_string(variant_id));
        return;
    }
    SetState(STATE_DISABLED);
}

bool ABTesting::CountriesStringHasCurrentCountry(const std::string& _countries_str) {
    // Checked before the country, so "ALL" also holds for a player whose country is unknown.
    if (_countries_str == "ALL") return true;
    const std::string country = PlayerCountry();
    if (country.empty()) return false;
    const std::vector<std::string> countries = engine::SplitFields(_countries_str);
    return std::find(countries.begin(), countries.end(), country) != countries.end();
}

bool ABTesting::IsTestCountryEnabled(const std::optional<std::string>& _enabled_countries_for_test,
                                     bool _are_tests_enabled_globally) {
    // An own list replaces the global flag in both directions: it can turn a test on where tests
    // are off, and off where they are on.
    if (!_enabled_countries_for_test) return _are_tests_enabled_globally;
    return CountriesStringHasCurrentCountry(*_enabled_countries_for_test);
}

void ABTesting::ResetForTests() {
    // Written directly rather than through SetState, so no listener is called.
    state_ = STATE_DISABLED;
    test_id = 0;
    variant_id = 0;
    variant_parameters.clear();
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&ABTesting::ResetForTests), true);

}  // namespace Plumora

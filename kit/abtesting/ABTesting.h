#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace Plumora {

/// Assigns the player, on the first launch only, to at most one A/B test of the app configuration
/// and one of its variants, and keeps the assignment in the saved-data store for every later
/// launch. Main thread only.
class ABTesting {
public:
    static constexpr std::int32_t STATE_DISABLED = 0;
    static constexpr std::int32_t STATE_INITIALIZING = 1;
    static constexpr std::int32_t STATE_ENABLED = 2;

    /// Saved keys of the assignment.
    static constexpr const char* TEST_ID_KEY = "ab_test_id";
    static constexpr const char* VARIANT_ID_KEY = "ab_test_variant_id";
    static constexpr const char* VARIANT_PARAMETERS_KEY = "ab_test_variant_parameters";

    /// Raised with the new state each time it changes value.
    static inline engine::Event<std::int32_t> OnStateChanged{true};

    /// The assignment; meaningful while ENABLED.
    static inline std::int32_t test_id = 0;
    static inline std::int32_t variant_id = 0;
    static inline std::string variant_parameters;

    /// One of the STATE_ values.
    static std::int32_t state() { return state_; }

    /// After the saved-data store: a first launch waits for the configuration, a later one reads
    /// the saved assignment.
    static void Init();
    /// Right after a configuration is published: on a first launch, draws the test and variant.
    static void AssignTest();

    /// True for "ALL", or when one of the ";"-separated codes equals the player's country exactly.
    static bool CountriesStringHasCurrentCountry(const std::string& _countries_str);
    /// A test's own list decides when it has one; otherwise the global flag.
    static bool IsTestCountryEnabled(const std::optional<std::string>& _enabled_countries_for_test,
                                     bool _are_tests_enabled_globally);

    /// DISABLED with no assignment (between tests).
    static void ResetForTests();

private:
    static void SetState(std::int32_t state);
    static inline std::int32_t state_ = STATE_DISABLED;
};

}  // namespace Plumora

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Plumora {

/// One variant of an A/B test.
struct AppConfigABTestVariant {
    std::int32_t variant_id = 0;
    /// Free text the variant hands to the game.
    std::string parameters;
};

/// One A/B test: the share of all players it takes and the countries it runs in.
struct AppConfigABTest {
    std::int32_t test_id = 0;
    /// Fraction of all players, 0 to 1.
    double percentage = 0;
    /// Country codes separated by ";", or "ALL"; empty when the test has no list of its own.
    std::optional<std::string> enabled_countries;
    std::vector<AppConfigABTestVariant> variants;
};

/// The A/B test definitions of the configuration.
struct AppConfigABTests {
    /// Country codes separated by ";", or "ALL"; empty when there is no global list.
    std::optional<std::string> enabled_countries;
    /// Empty when the document has no test list.
    std::optional<std::vector<AppConfigABTest>> tests;
};

/// Read the fields present in `json`; absent or mistyped fields keep their defaults.
void from_json(const nlohmann::json& json, AppConfigABTestVariant& variant);
void from_json(const nlohmann::json& json, AppConfigABTest& test);
void from_json(const nlohmann::json& json, AppConfigABTests& tests);

}  // namespace Plumora

/*
 * Turns the A/B test part of the settings into records, from the global country list down through
 * each test to its variants, and keeps "not given" apart from "given but empty".
 */
#include "kit/config/AppConfigABTests.h"

#include "kit/config/AppConfigJson.h"
#include "platform/codec/Json.h"

namespace Plumora {
namespace {

// An empty string in the document comes back as a present, empty text; an absent key, null or a
// number gives nullopt.
std::optional<std::string> ReadOptionalText(const nlohmann::json& json, std::string_view key) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

void from_json(const nlohmann::json& json, AppConfigABTestVariant& variant) {
    using platform::Json;
    variant.variant_id = Json::ReadOr(json, "variant_id", variant.variant_id);
    variant.parameters = Json::ReadOr(json, "parameters", variant.parameters);
}

void from_json(const nlohmann::json& json, AppConfigABTest& test) {
    using platform::Json;
    test.test_id = Json::ReadOr(json, "test_id", test.test_id);
    test.percentage = Json::ReadOr(json, "percentage", test.percentage);
    test.enabled_countries = ReadOptionalText(json, "enabled_countries");
    test.variants = ReadRecordList<AppConfigABTestVariant>(json, "variants");
}

void from_json(const nlohmann::json& json, AppConfigABTests& tests) {
    tests.enabled_countries = ReadOptionalText(json, "enabled_countries");
    // Without the reset, a reused record would keep its old list when the document has none. After
    // it, an absent "tests" stays empty while "tests": [] becomes a present list of zero tests.
    tests.tests.reset();
    if (auto it = json.find("tests"); it != json.end() && it->is_array())
        tests.tests = ReadRecordList<AppConfigABTest>(json, "tests");
}

}  // namespace Plumora

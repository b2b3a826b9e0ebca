/*
 * Converts needs and personality values between enum, name and JSON. Both name tables are indexed
 * by enum value, and lookups in either direction go through them. JSON is read from a name or a
 * number but written as a number.
 */
#include "creatures/registry/AnimalNeeds.h"

#include <array>

#include <nlohmann/json.hpp>

namespace {

// The order must follow the enum values, since position 3 is what makes "HUNGER" mean HUNGER = 3.
constexpr std::array<const char*, kNeedCount> kNeedNames{"ENERGY", "FUN", "SOCIAL", "HUNGER"};
constexpr std::array<const char*, kParamCount> kParamNames{"LAZY_ACTIVE", "SLOW_FAST", "SHORTTEMPER_CALM",
                                                           "SOLITARY_SOCIAL"};

// Accepts an integer from 0 to N - 1 or an exact, case-sensitive name. Anything else, such as 4 or
// "hunger" for a need, reaches the throw at the end.
template <class E, std::size_t N>
E ReadEnum(const nlohmann::json& json, const std::array<const char*, N>& names, const char* what) {
    if (json.is_number_integer()) {
        int value = json.get<int>();
        if (value >= 0 && value < static_cast<int>(N)) return static_cast<E>(value);
    } else if (json.is_string()) {
        for (std::size_t i = 0; i < N; ++i)
            if (json.get<std::string>() == names[i]) return static_cast<E>(i);
    }
    throw nlohmann::json::type_error::create(302, std::string("unknown ") + what + " " + json.dump(), &json);
}

}  // namespace

const char* NeedName(ANIMAL_NEEDS need) {
    int i = static_cast<int>(need);
    // A value cast from outside the enum gives an empty name instead of reading past the table.
    return i >= 0 && i < kNeedCount ? kNeedNames[static_cast<std::size_t>(i)] : "";
}

// On failure the output keeps its earlier value, so check the result before using it.
bool ParseNeed(const std::string& name, ANIMAL_NEEDS& need) {
    for (int i = 0; i < kNeedCount; ++i)
        if (name == kNeedNames[static_cast<std::size_t>(i)]) {
            need = static_cast<ANIMAL_NEEDS>(i);
            return true;
        }
    return false;
}

const char* ParamName(ANIMAL_PARAMS parameter) {
    int i = static_cast<int>(parameter);
    return i >= 0 && i < kParamCount ? kParamNames[static_cast<std::size_t>(i)] : "";
}

bool ParseParam(const std::string& name, ANIMAL_PARAMS& parameter) {
    for (int i = 0; i < kParamCount; ++i)
        if (name == kParamNames[static_cast<std::size_t>(i)]) {
            parameter = static_cast<ANIMAL_PARAMS>(i);
            return true;
        }
    return false;
}

void from_json(const nlohmann::json& json, AnimalNeedKVP& pair) {
    // A missing field makes at() throw, and the value itself is not limited to 0 to 100 here.
    pair.need = ReadEnum<ANIMAL_NEEDS>(json.at("need"), kNeedNames, "need");
    pair.value = json.at("value").get<int>();
}

void to_json(nlohmann::json& json, const AnimalNeedKVP& pair) {
    // Stored numbers survive a renamed constant but not a reordered enum.
    json = {{"need", static_cast<int>(pair.need)}, {"value", pair.value}};
}

void from_json(const nlohmann::json& json, AnimalParamKVP& pair) {
    pair.parameter = ReadEnum<ANIMAL_PARAMS>(json.at("parameter"), kParamNames, "parameter");
    pair.value = json.at("value").get<int>();
}

void to_json(nlohmann::json& json, const AnimalParamKVP& pair) {
    json = {{"parameter", static_cast<int>(pair.parameter)}, {"value", pair.value}};
}

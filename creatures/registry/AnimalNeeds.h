#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

/// A creature's four needs, each 0 to 100.
enum class ANIMAL_NEEDS { ENERGY = 0, FUN = 1, SOCIAL = 2, HUNGER = 3 };
/// A creature's four personality values.
enum class ANIMAL_PARAMS { LAZY_ACTIVE = 0, SLOW_FAST = 1, SHORTTEMPER_CALM = 2, SOLITARY_SOCIAL = 3 };

/// Number of values of each enum.
inline constexpr int kNeedCount = 4;
inline constexpr int kParamCount = 4;

/// One need and its value (live needs, saved needs, an action's need changes).
struct AnimalNeedKVP {
    ANIMAL_NEEDS need = ANIMAL_NEEDS::ENERGY;
    int value = 0;
    friend bool operator==(const AnimalNeedKVP&, const AnimalNeedKVP&) = default;
};

/// One personality value (live values, a catalogue creature's personality list).
struct AnimalParamKVP {
    ANIMAL_PARAMS parameter = ANIMAL_PARAMS::LAZY_ACTIVE;
    int value = 0;
    friend bool operator==(const AnimalParamKVP&, const AnimalParamKVP&) = default;
};

/// Name of a need ("ENERGY") and back; false for an unknown name.
const char* NeedName(ANIMAL_NEEDS need);
bool ParseNeed(const std::string& name, ANIMAL_NEEDS& need);
const char* ParamName(ANIMAL_PARAMS parameter);
bool ParseParam(const std::string& name, ANIMAL_PARAMS& parameter);

/// {"need": "HUNGER" or 3, "value": n}; an unknown need name is a JSON error.
void from_json(const nlohmann::json& json, AnimalNeedKVP& pair);
void to_json(nlohmann::json& json, const AnimalNeedKVP& pair);
/// {"parameter": "SLOW_FAST" or 1, "value": n}.
void from_json(const nlohmann::json& json, AnimalParamKVP& pair);
void to_json(nlohmann::json& json, const AnimalParamKVP& pair);

/*
 * Holds a creature's needs and personality values as lists of pairs, searched by enum. Changes to
 * needs are clamped to 0 to 100; getters log an error and return -1 for an entry that is not
 * there.
 */
#include "creatures/registry/AnimalParams.h"

#include <algorithm>

#include "platform/Log.h"

void AnimalParams::Init() {
    // Clearing first keeps a second call from adding duplicate entries.
    needs.clear();
    parameters.clear();
    for (int i = 0; i < kNeedCount; ++i) needs.push_back({static_cast<ANIMAL_NEEDS>(i), 50});
    for (int i = 0; i < kParamCount; ++i) parameters.push_back({static_cast<ANIMAL_PARAMS>(i), 3});
}

// A need missing from the list is skipped silently.
void AnimalParams::SetNeedValue(ANIMAL_NEEDS need, int amount) {
    for (AnimalNeedKVP& entry : needs)
        if (entry.need == need) entry.value = std::clamp(amount, 0, 100);
}

void AnimalParams::ChangeNeedValue(ANIMAL_NEEDS need, int amount) {
    // Adding 20 to 95 stores 100, and the excess is lost.
    for (AnimalNeedKVP& entry : needs)
        if (entry.need == need) entry.value = std::clamp(entry.value + amount, 0, 100);
}

int AnimalParams::GetNeedValue(ANIMAL_NEEDS need) const {
    for (const AnimalNeedKVP& entry : needs)
        if (entry.need == need) return entry.value;
    platform::Log::Error("AnimalParams - Tried to access a need value of nonexisting type");
    return -1;
}

int AnimalParams::GetParamValue(ANIMAL_PARAMS parameter) const {
    for (const AnimalParamKVP& entry : parameters)
        if (entry.parameter == parameter) return entry.value;
    platform::Log::Error("AnimalParams - Tried to access a parameter value of nonexisting type");
    return -1;
}

void AnimalParams::SubtractNeedAmount(int amount) {
    // Going through ChangeNeedValue stops each need at 0: 5 minus 10 stores 0.
    for (ANIMAL_NEEDS need : {ANIMAL_NEEDS::ENERGY, ANIMAL_NEEDS::FUN, ANIMAL_NEEDS::SOCIAL, ANIMAL_NEEDS::HUNGER})
        ChangeNeedValue(need, -amount);
}

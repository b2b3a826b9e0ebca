/*
 * Supplies sleep times, active times and cycle counts by unlock number and stored stage. Each
 * getter picks a row through Row, then a column by stage, and both inputs come from
 * AnimalManager's saved data, so results change as soon as a creature grows.
 */
#include "creatures/registry/AnimalParameters.h"

#include "creatures/registry/AnimalManager.h"

// Values fill AnimalParameter in field order: sleep, active and cycles for baby, the same for kid,
// then sleep and active for adult.
AnimalParameters::AnimalParameters() {
    // Early creatures grow fast so the first sessions show progress; from the sixth on the rows
    // approach the slow default.
    parameters = {
        {0, {120, 60, 3, 120, 300, 4, 120, 600}},  {1, {1, 1, 0, 5, 15, 0, 20, 120}},
        {2, {10, 10, 1, 10, 30, 1, 30, 180}},      {3, {10, 20, 2, 20, 60, 2, 30, 300}},
        {4, {20, 30, 2, 40, 120, 3, 40, 360}},     {5, {60, 60, 2, 60, 180, 3, 40, 420}},
        {6, {120, 60, 3, 120, 300, 4, 60, 480}},   {7, {120, 60, 3, 120, 300, 4, 60, 540}},
        {8, {120, 60, 3, 120, 300, 4, 60, 600}},   {9, {120, 60, 3, 120, 300, 4, 60, 600}},
        {10, {120, 60, 3, 120, 300, 4, 60, 600}},  {11, {120, 60, 3, 120, 300, 4, 120, 600}},
    };
}

const AnimalParameter& AnimalParameters::Row(const std::string& animalKey, bool& found) const {
    auto row = parameters.find(AnimalManager::GetAnimalNumber(animalKey));
    found = row != parameters.end();
    // Number 15 has no row and falls back to row 0, so row 0 must exist or at() throws.
    return found ? row->second : parameters.at(0);
}

// The third creature unlocked, as a kid, uses row 3 and sleeps 20 seconds.
int AnimalParameters::GetSleepTime(const std::string& animalKey) const {
    bool found = false;
    const AnimalParameter& row = Row(animalKey, found);
    switch (AnimalManager::GetAnimalStage(animalKey)) {
        case AnimalManager::AnimalStage::Baby: return row.babySleepTime;
        case AnimalManager::AnimalStage::Kid: return row.kidSleepTime;
        case AnimalManager::AnimalStage::Adult: return row.adultSleepTime;
        // Eggs and locked creatures skip their own row and get 120.
        default: return parameters.at(0).adultSleepTime;
    }
}

int AnimalParameters::GetActiveTime(const std::string& animalKey) const {
    bool found = false;
    const AnimalParameter& row = Row(animalKey, found);
    switch (AnimalManager::GetAnimalStage(animalKey)) {
        case AnimalManager::AnimalStage::Baby: return row.babyActiveTime;
        case AnimalManager::AnimalStage::Kid: return row.kidActiveTime;
        case AnimalManager::AnimalStage::Adult: return row.adultActiveTime;
        default: return parameters.at(0).adultActiveTime;
    }
}

// Adults have no cycle column, so they take the default of 3.
int AnimalParameters::GetEatSleepIterations(const std::string& animalKey) const {
    bool found = false;
    const AnimalParameter& row = Row(animalKey, found);
    switch (AnimalManager::GetAnimalStage(animalKey)) {
        case AnimalManager::AnimalStage::Kid: return row.kidEatSleepIterations;
        case AnimalManager::AnimalStage::Baby: return row.babyEatSleepIterations;
        default: return parameters.at(0).babyEatSleepIterations;
    }
}

#pragma once
#include <map>
#include <string>

/// One row of the timing table: seconds and cycle counts per stage.
struct AnimalParameter {
    int babySleepTime = 0;
    int babyActiveTime = 0;
    int babyEatSleepIterations = 0;
    int kidSleepTime = 0;
    int kidActiveTime = 0;
    int kidEatSleepIterations = 0;
    int adultSleepTime = 0;
    int adultActiveTime = 0;
};

/// The fixed timing table, by the creature's unlock number; row 0 is the default row (also used
/// for numbers without a row of their own). Built into the program, never changed.
class AnimalParameters {
public:
    AnimalParameters();

    /// Base length of one sleep, seconds, for the creature's stored stage (eggs and locked
    /// creatures: the adult sleep of row 0).
    int GetSleepTime(const std::string& animalKey) const;
    /// Seconds for a need to run down from 100 to 0 at the creature's stored stage.
    int GetActiveTime(const std::string& animalKey) const;
    /// Eat-and-sleep cycles before the creature may grow (kid or baby; other stages: baby of row 0).
    int GetEatSleepIterations(const std::string& animalKey) const;

    std::map<int, AnimalParameter> parameters;

private:
    const AnimalParameter& Row(const std::string& animalKey, bool& found) const;
};

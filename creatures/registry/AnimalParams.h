#pragma once
#include <vector>

#include "creatures/registry/AnimalNeeds.h"

/// The live needs (0..100) and personality values of one creature object.
class AnimalParams {
public:
    /// Both lists replaced: four needs of 50, four personality values of 3.
    void Init();
    /// The need = amount clamped to 0..100.
    void SetNeedValue(ANIMAL_NEEDS need, int amount);
    /// The need += amount, clamped to 0..100.
    void ChangeNeedValue(ANIMAL_NEEDS need, int amount);
    /// The need's value; -1 (logged) when the list has no such need.
    int GetNeedValue(ANIMAL_NEEDS need) const;
    /// The personality value; -1 (logged) when the list has none.
    int GetParamValue(ANIMAL_PARAMS parameter) const;
    /// Lowers ENERGY, FUN, SOCIAL and HUNGER by `amount`, in that order.
    void SubtractNeedAmount(int amount);

    std::vector<AnimalNeedKVP> needs;
    std::vector<AnimalParamKVP> parameters;
};

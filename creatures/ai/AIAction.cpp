/*
 * Scores an action by what its need changes would really add.
 */
#include "creatures/ai/AIAction.h"

#include <algorithm>

#include "creatures/GrownAnimal.h"

int AIAction::NeedGain(GrownAnimal* animal) const {
    int gain = 0;
    // A need at 80 offered 30 gains 20.
    for (const AnimalNeedKVP& change : parameterChanges)
        gain += std::min(100 - animal->GetNeedValue(change.need), change.value);
    return gain;
}

/*
 * Reports itself available to whoever asks, yet throws when it is scored, declared, started or
 * ended.
 */
#pragma once
#include <limits>

#include "creatures/ai/AIAction.h"

/// An authored action class that nothing starts: the AI idles without action objects.
class IdleAction : public AIAction {
public:
    int CalculateUtility(GrownAnimal*) override { throw NotImplementedError(); }
    bool CheckAvailability(GrownAnimal*, bool) override { return true; }
    engine::Vec3 GetPathingPosition(GrownAnimal*) override {
        // Negative infinity on all three axes is no point in the house, so a caller must not walk
        // to it.
        const float low = -std::numeric_limits<float>::infinity();
        return {low, low, low};
    }
    void DeclareIntent(GrownAnimal*) override { throw NotImplementedError(); }
    void InvokeAction(GrownAnimal*, Callback) override { throw NotImplementedError(); }
    void EndAction(GrownAnimal*, bool) override { throw NotImplementedError(); }
};

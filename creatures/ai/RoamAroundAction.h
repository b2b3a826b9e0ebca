/*
 * Reports itself available, but throws when it is scored, asked for a walk goal, declared or
 * ended.
 */
#pragma once
#include <utility>
#include <vector>

#include "creatures/ai/AIAction.h"
#include "engine/core/Object.h"

class Adult;

/// An authored action class that nothing starts: the AI roams without action objects.
class RoamAroundAction : public AIAction {
public:
    std::vector<std::pair<engine::Ref<Adult>, engine::Vec3>> activeRoamingList;

    int CalculateUtility(GrownAnimal*) override { throw NotImplementedError(); }
    bool CheckAvailability(GrownAnimal*, bool) override { return true; }
    engine::Vec3 GetPathingPosition(GrownAnimal*) override { throw NotImplementedError(); }
    void DeclareIntent(GrownAnimal*) override { throw NotImplementedError(); }
    // Returns quietly where its neighbours throw, and drops the callback uncalled: a caller
    // waiting for the end would hear nothing.
    void InvokeAction(GrownAnimal*, Callback) override {}
    void EndAction(GrownAnimal*, bool) override { throw NotImplementedError(); }
};

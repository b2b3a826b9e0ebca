#pragma once
#include "creatures/ai/AIAction.h"

/// The placeholder a story or the tutorial puts in place of a real action: it is always
/// available and never ends by itself, so the AI chooses nothing while it is current.
class EmptyAction : public AIAction {
public:
    /// Authored; not read.
    engine::Vec3 pos;

    int CalculateUtility(GrownAnimal*) override { throw NotImplementedError(); }
    bool CheckAvailability(GrownAnimal*, bool) override { return true; }
    engine::Vec3 GetPathingPosition(GrownAnimal*) override { throw NotImplementedError(); }
    void DeclareIntent(GrownAnimal*) override {}
    /// The callback is never called: the action stays current until someone replaces it.
    void InvokeAction(GrownAnimal*, Callback) override {}
    void EndAction(GrownAnimal*, bool) override {}
};

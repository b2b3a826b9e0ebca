/*
 * Throws from each of its operations.
 */
#pragma once
#include "creatures/ai/AIAction.h"

/// An authored action class that nothing starts and that offers no operation.
class RoomMoveAction : public AIAction {
public:
    int CalculateUtility(GrownAnimal*) override { throw NotImplementedError(); }
    // Throws as well, so even asking whether the action is available needs care: code that goes
    // through a mixed list of actions must leave this one out.
    bool CheckAvailability(GrownAnimal*, bool) override { throw NotImplementedError(); }
    engine::Vec3 GetPathingPosition(GrownAnimal*) override { throw NotImplementedError(); }
    void DeclareIntent(GrownAnimal*) override { throw NotImplementedError(); }
    void InvokeAction(GrownAnimal*, Callback) override { throw NotImplementedError(); }
    void EndAction(GrownAnimal*, bool) override { throw NotImplementedError(); }
};

#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Renderer;
}

/// What the house asks of a minigame door: whether its minigame can be entered yet, and its
/// visible body, which widens the active area once it can. The minigame frame's doors implement
/// it and register with the house controller when they start (minigames sit above the house).
class MinigameDoor : public engine::Behaviour {
public:
    virtual bool IsMinigameUnlocked() const = 0;
    /// The door's visible body, or nullptr.
    virtual engine::Renderer* DoorBody() const = 0;
};

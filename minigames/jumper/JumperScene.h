#pragma once
#include "engine/core/Behaviour.h"

/// The jumper minigame's opening steps that the rest of the game depends on: its start is the
/// tutorial's first minigame.
class JumperStart : public engine::Behaviour {
public:
    void Start() override;
};

/// Builds the scene "JumperV3" (so far only its start).
void BuildJumperScene();

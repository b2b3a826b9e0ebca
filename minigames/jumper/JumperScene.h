#pragma once
#include "engine/core/Behaviour.h"

/// Raises the tutorial to its first-minigame stage when it stands at the first story or below:
/// the jumper's start is the tutorial's first minigame.
void RaiseTutorialToFirstMinigame();

/// The jumper's opening step that the rest of the game depends on, for scenes that only need it.
class JumperStart : public engine::Behaviour {
public:
    void Start() override { RaiseTutorialToFirstMinigame(); }
};

/// Builds the scene "JumperV3" from content/scenes/JumperV3.json: camera, canvas and touch hub,
/// the controller with the level's catalogues, scenery and sky, the playfield's view and the HUD.
void BuildJumperScene();

#pragma once

/// Builds the scene "PetsRacing" from content/scenes/PetsRacing.json: camera, canvas and touch
/// hub, the race controller with its level data and podium rewards, the course's view and the HUD.
void BuildRacingScene();

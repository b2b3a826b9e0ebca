#pragma once

/// Builds the scene "Golf" from content/scenes/Golf.json and the level list
/// content/catalogues/golf_levels.json: camera and its backdrop, the button events, the
/// controller with its levels, the four coloured buttons, the home button and both windows.
void BuildGolfScene();

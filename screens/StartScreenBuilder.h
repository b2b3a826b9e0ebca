#pragma once

class SceneLayout;

/// Builds the start screen from the "startScreen" section of the layout, on the main canvas:
///   "background":     {"sprite": art, "size": [w, h]}                  covers the screen
///   "logo", "playButton", "settingsButton", "privacyButton":
///                     {"sprite": art, "size": [w, h], "anchor": [x, y], "position": [x, y]}
///   "uiClickSound", "introSoundtrackIntro", "introSoundtrackLoop": {"name": key, "group": "Main/SFX"}
///   "playButtonPress": {"scaleTime": s, "scaleMin": m}               the play button's press animation
/// The play and privacy buttons call StartUI's handlers by name. A section that does not read is
/// logged and the screen is not built (the scene stays empty rather than half-wired).
void BuildStartScreen(const SceneLayout& layout);

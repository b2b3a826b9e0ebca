#pragma once

class SceneLayout;

/// Builds, in the active scene, the objects the foundation gives a scene as its layout lists them:
///   "camera":      {"position": [x, y, z], "orthographicSize": s, "background": [r, g, b, a]}
///                  the main camera, with the audio listener and the source sounds play from;
///   "eventSystem": true, the scene's UI event system;
///   "touchHub":    true, the scene's touch hub (its controller is the scene's own code);
///   "mainCanvas":  {"referenceResolution": [w, h], "matchWidthOrHeight": m} the main canvas
///                  with its full-screen fade box, reached through CanvasReferences;
///   "fpsTracker":  {"locationName": name, "autoStart": b} the scene's frame-rate window
///                  (locationName "default" measures under the scene's own name).
/// A section that does not read is logged and left out.
void BuildSceneFoundation(const SceneLayout& layout);

#pragma once

/// Builds the scene "HatDecoration" from content/scenes/HatDecoration.json and the catalogue
/// content/catalogues/hats.json: camera, the shown hat on the layer "Hat", the picture camera,
/// the hat list, the sticker strip, the done, back and home buttons, and the controller.
void BuildHatDecorationScene();

#pragma once

/// Creates the foundation's objects of the intro scene "Plumora_Intro" from its layout
/// (content/scenes/Plumora_Intro.json): the scene's camera, the program-lifetime services (the
/// scene transition with its overlay, the game manager, the sound manager, the currencies and
/// the window registry) and the loader with the intro animation and its progress bar. Called
/// by the intro scene's builder after the kit's start-up object, which brings up the saved data
/// they read.
void BuildIntroScene();

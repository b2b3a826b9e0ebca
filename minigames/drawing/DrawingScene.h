#pragma once

/// Builds the colouring minigame's scene "Drawing" from its layout.
void BuildDrawingScene();

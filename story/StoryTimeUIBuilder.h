#pragma once

/// Builds the house's story pieces under the main canvas and in the house: the letterbox bars,
/// the pause button and its window, the TV on the living-room wall and the program's text table.
/// Without a main canvas only the TV and the table are made (logged).
void BuildStoryTimeUI();

#pragma once

/// Builds the house's story pieces under the main canvas and in the house: the letterbox bars,
/// the pause button and its window, the TV on the living-room wall, the program's text table and
/// the house's answers to a story run.
/// Without a main canvas only the TV and the table are made (logged).
void BuildStoryTimeUI();

class HintManager;

/// The story markers of the house's hint manager: their template, and a tap plays the opening
/// (the lock drops, one reward unit is paid, the story starts).
void ConnectStoryHints(HintManager* hints);

#pragma once

/// Registers the program's scenes in build order ("Plumora_Intro" first), and lets buttons wired
/// in scene data reach their handlers by name.
void RegisterProgramScenes();

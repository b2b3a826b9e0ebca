#pragma once

/// Registers the program's scenes in build order ("Plumora_Intro" first).
void RegisterProgramScenes();

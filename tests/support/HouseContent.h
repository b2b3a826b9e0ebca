#pragma once
#include <memory>

namespace engine {
class ScriptedInputProvider;
}

namespace testsupport {

/// Forgets every catalogue the house scene loads from content (creatures, items, rooms, food,
/// story props, stories) and the creature skeletons and rigs, so that each test reads them afresh.
void ResetHouseContent();

/// Drives a headless house scene as the program does: a 1280 x 720 screen, scripted touches, and
/// buttons wired in scene data calling their handlers by name. Returns the touch script.
std::shared_ptr<engine::ScriptedInputProvider> UseScriptedHouseInput();

/// Undoes it at a house scene test's end, with the managers and saved data the scene made.
void EndScriptedHouseScene();

}  // namespace testsupport

#pragma once
#include <functional>
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class ScriptedInputProvider;
}

namespace testsupport {

/// Drives a headless house scene as the program does: a 1280 x 720 screen, scripted touches, and
/// buttons wired in scene data calling their handlers by name. Returns the touch script.
std::shared_ptr<engine::ScriptedInputProvider> UseScriptedHouseInput();

/// The screen point of a world point now (the camera may have moved).
engine::Vec2 OnScreen(engine::Vec3 world);

/// A finger of `input` goes down on `from`, follows wherever `to()` is on screen over `frames`
/// steps, stays over it ten steps (up to two seconds while `ready` is given and does not hold, as
/// the following camera settles) and lifts. `step(n)` advances the scene n frames.
void DragFinger(engine::ScriptedInputProvider& input, const std::function<void(int)>& step, engine::Vec3 from,
                const std::function<engine::Vec3()>& to, const std::function<bool()>& ready, int frames);

/// Undoes it at a house scene test's end, with the managers the scene made.
void EndScriptedHouseScene();

}  // namespace testsupport

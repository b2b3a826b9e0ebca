/*
 * Forwards the static input calls of game code to the InputModule of the current engine. The class
 * keeps no state here: the module is looked up on each call, and its answers change when it polls.
 * GetTouch alone adds a check before handing out a value.
 */
#include "engine/input/Input.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"
#include "platform/Log.h"

namespace engine {
namespace {

InputModule& Module() { return Engine::Current().Module<InputModule>(); }

}  // namespace

int Input::touchCount() { return static_cast<int>(Module().touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = Module().touches();
    // The negative test comes first because the cast to size_t below would turn -1 into a huge
    // index.
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        platform::Log::Error(fmt::format("Input::GetTouch({}): there are {} touches this frame; check touchCount() "
                                         "first.",
                                         index, touches.size()));
        return Touch{};
    }
    return touches[static_cast<size_t>(index)];
}

// Refers to the module's own list, which the next poll replaces, so copy touches that must outlive
// the frame.
const std::vector<Touch>& Input::touches() { return Module().touches(); }
bool Input::multiTouchEnabled() { return Module().multiTouchEnabled(); }
void Input::SetMultiTouchEnabled(bool enabled) { Module().SetMultiTouchEnabled(enabled); }
bool Input::primaryPointerPressed() { return Module().primaryPointerPressed(); }
bool Input::primaryPointerHeld() { return Module().primaryPointerHeld(); }
bool Input::primaryPointerReleased() { return Module().primaryPointerReleased(); }
Vec2 Input::primaryPointerPosition() { return Module().primaryPointerPosition(); }
bool Input::GetKey(KeyCode key) { return Module().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Module().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Module().GetKeyUp(key); }
const std::string& Input::inputString() { return Module().inputString(); }
// Shows from the next poll on; the touches already stored stay until then.
void Input::SetProvider(std::shared_ptr<IInputProvider> provider) { Module().SetProvider(std::move(provider)); }

}  // namespace engine

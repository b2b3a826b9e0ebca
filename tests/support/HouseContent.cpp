/*
 * Lets a test play a house scene through touches alone: it installs a scripted input provider and
 * a by-name button invoker, turns world points into finger positions, and afterwards clears these
 * hooks along with the managers the scene left behind.
 */
#include "tests/support/HouseContent.h"

#include <any>
#include <string>
#include <vector>

#include "creatures/registry/AnimalManager.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Component.h"
#include "engine/core/MethodRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/ui/UIEvent.h"
#include "foundation/currency/CurrencyManager.h"
#include "house/HouseManager.h"

namespace testsupport {

std::shared_ptr<engine::ScriptedInputProvider> UseScriptedHouseInput() {
    engine::Screen::SetResolution(1280, 720);
    auto input = std::make_shared<engine::ScriptedInputProvider>();
    engine::Input::SetProvider(input);
    engine::PersistentCallInvoker::Set([](engine::Object& target, const std::string& method, const std::vector<std::any>& args) {
        auto* component = dynamic_cast<engine::Component*>(&target);
        // Only a call without arguments on a component is looked up by name; anything else reports
        // false.
        return component && args.empty() && engine::MethodRegistry<>::Invoke(*component, method);
    });
    return input;
}

engine::Vec2 OnScreen(engine::Vec3 world) {
    const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

void DragFinger(engine::ScriptedInputProvider& input, const std::function<void(int)>& step, engine::Vec3 from,
                const std::function<engine::Vec3()>& to, const std::function<bool()>& ready, int frames) {
    const engine::Vec2 start = OnScreen(from);
    input.Finger(0).Press(start);
    step(1);
    for (int i = 1; i <= frames; ++i) {
        const engine::Vec2 goal = OnScreen(to());
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // The start stays a fixed screen point while the goal is recomputed each frame. With 4
        // frames the finger covers 0.25, 0.5, 0.75 and then 1 of the way, ending on the goal.
        input.Finger(0).MoveTo({start.x + (goal.x - start.x) * t, start.y + (goal.y - start.y) * t});
        step(1);
    }
    // `ready` isn't asked during the first ten steps, and 120 steps is the limit if it never
    // holds.
    for (int i = 0; i < 120 && (i < 10 || (ready && !ready())); ++i) {
        input.Finger(0).MoveTo(OnScreen(to()));
        step(1);
    }
    input.Finger(0).Release();
}

void EndScriptedHouseScene() {
    engine::Input::SetProvider(nullptr);
    engine::PersistentCallInvoker::Set(nullptr);
    AnimalManager::Instance.reset();
    HouseManager::Instance.reset();
    CurrencyManager::Instance.reset();
}

}  // namespace testsupport

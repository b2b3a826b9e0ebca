#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace Plumora::Utils::Debug::Console {

/// The testers' console. So far only its presence and open state exist, which the kit reads as
/// the switch that a tester is present (frame-rate reports go on screen instead of to analytics);
/// the window, its pages, the unlock gesture and the commands are not built yet.
class DebugConsole : public engine::Behaviour {
public:
    /// Saved-data key of the open state.
    static constexpr const char* KEY_SAVED_STATE = "debug_console_enabled";

    /// The live console; a second one that wakes while one is live destroys itself.
    static inline engine::Ref<DebugConsole> instance;

    /// True while the window is shown.
    bool console_active() const { return consoleActive_; }
    /// Opens the console and remembers it for the next start; nothing when already open.
    void Show();
    /// Closes the console and remembers that it is closed.
    void Close();

    /// The live console is open.
    static bool IsOpen() { return instance && instance->console_active(); }

    void Awake() override;
    void OnDestroy() override;

private:
    bool consoleActive_ = false;
};

}  // namespace Plumora::Utils::Debug::Console

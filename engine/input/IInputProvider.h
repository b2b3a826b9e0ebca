#pragma once
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/core/Math.h"

namespace engine {

/// Raw input of one frame, as a provider reports it.
struct InputFrame {
    /// In the order fingers went down; each finger at most once.
    std::vector<Touch> touches;
    /// A mouse is attached (desktop runs).
    bool mousePresent = false;
    /// Pixels from the bottom-left corner.
    Vec2 mousePosition;
    /// The main (left) button is down.
    bool mouseButtonHeld = false;
    /// Keys down now.
    std::vector<KeyCode> keysHeld;
    /// Text typed since the last poll (UTF-8), in typing order.
    std::string text;
};

/// A source of touches, mouse and keys (device back end, test script), polled once per frame.
class IInputProvider {
public:
    virtual ~IInputProvider() = default;
    /// Fills `frame` (given empty) with the state of this frame.
    virtual void Poll(InputFrame& frame) = 0;
};

/// No input at all: headless runs without a script.
class NullInputProvider final : public IInputProvider {
public:
    void Poll(InputFrame& frame) override {}
};

}  // namespace engine

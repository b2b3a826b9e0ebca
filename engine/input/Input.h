#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class IInputProvider;

/// What a finger did this frame; the numbers are the ones game code and saved logs use.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// One finger on the screen this frame.
struct Touch {
    /// Stays the same from Began to Ended or Canceled; may be reused by a later finger.
    int fingerId = -1;
    /// Screen pixels from the bottom-left corner.
    Vec2 position;
    /// Pixels moved since the previous frame (zero on Began).
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Canceled;
    /// Quick taps in a row at the same spot, as the device counts them.
    int tapCount = 1;
};

/// Keys the game reads from an attached keyboard.
enum class KeyCode { Space, Escape, Return, LeftArrow, RightArrow, UpArrow, DownArrow, Backspace };

/// This frame's touches, pointer and keys of the current engine, read by game code. Polled once
/// per frame in the input stage (InputModule), so every reader in a frame sees the same values.
class Input {
public:
    /// Touches of this frame, in the provider's order (the order fingers went down).
    static int touchCount();
    /// The touch at `index`; out of range is logged and gives a Canceled touch with finger id -1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    /// On by default. Off: only the first finger down is delivered, and other fingers are left
    /// out until they lift (fingers already down when it is switched off get a Canceled).
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    /// The primary pointer is the first touch, or the mouse's main button when nothing touches.
    /// Pressed and released are true only on the frame the change happens.
    static bool primaryPointerPressed();
    static bool primaryPointerHeld();
    static bool primaryPointerReleased();
    /// Pixels from the bottom-left corner; the last known position when nothing points.
    static Vec2 primaryPointerPosition();

    /// Held this frame.
    static bool GetKey(KeyCode key);
    /// Went down this frame.
    static bool GetKeyDown(KeyCode key);
    /// Went up this frame.
    static bool GetKeyUp(KeyCode key);

    /// Text typed this frame (UTF-8); empty when nothing was typed.
    static const std::string& inputString();

    /// Where input comes from (nullptr: nothing, the default).
    static void SetProvider(std::shared_ptr<IInputProvider> provider);
};

}  // namespace engine

#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// How the game's screen is turned.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// How the device is held, as its sensors report it.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

/// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

/// The device screen. Headless runs (and tests) set these; the desktop window sets the size.
/// Pixels count from the bottom-left corner.
class Screen {
public:
    /// Size in pixels (1920 x 1080 until set).
    static int width();
    static int height();
    /// Sets the size in pixels; a size below 1 is refused with an error.
    static void SetResolution(int width, int height);

    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static DeviceOrientation deviceOrientation();
    static void SetDeviceOrientation(DeviceOrientation orientation);

    /// Display cutouts (notches) in pixels; none by default.
    static const std::vector<Rect>& cutouts();
    static void SetCutouts(std::vector<Rect> cutouts);

    /// The part of the screen clear of cutouts and rounded corners, in pixels; the whole screen
    /// until set.
    static Rect safeArea();
    /// Sets the safe area; a rectangle with a negative size is refused with an error.
    static void SetSafeArea(Rect area);
    /// Makes the safe area the whole screen again.
    static void ClearSafeArea();

    /// Seconds before the display dims, or a SleepTimeout value.
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);

    /// Every setting back to its default (between tests).
    static void Reset();
};

}  // namespace engine

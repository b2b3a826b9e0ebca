/*
 * Holds one set of screen values for the whole process behind static functions. The setters store
 * what they are given, apart from sizes and safe areas that fail their checks, which are logged
 * and leave the old value. Nothing here calls a listener, so readers see a change when they next
 * ask.
 */
#include "engine/camera/Screen.h"

#include <optional>
#include <string>

#include "engine/core/Service.h"
#include "platform/Log.h"

namespace engine {

namespace {
struct ScreenState {
    int width = 1920;
    int height = 1080;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    DeviceOrientation deviceOrientation = DeviceOrientation::Unknown;
    std::vector<Rect> cutouts;
    std::optional<Rect> safeArea;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

ScreenState& State() {
    // Built on first use, so it is ready even when another static initialiser calls in early.
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        platform::Log::Error("Screen.SetResolution(" + std::to_string(width) + ", " + std::to_string(height) +
                             ") refused: both sizes must be at least 1 pixel.");
        return;
    }
    State().width = width;
    State().height = height;
}

ScreenOrientation Screen::orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
DeviceOrientation Screen::deviceOrientation() { return State().deviceOrientation; }
void Screen::SetDeviceOrientation(DeviceOrientation orientation) { State().deviceOrientation = orientation; }

// The reference leads into the shared state, so a later SetCutouts or Reset changes what its
// holder sees.
const std::vector<Rect>& Screen::cutouts() { return State().cutouts; }
void Screen::SetCutouts(std::vector<Rect> cutouts) { State().cutouts = std::move(cutouts); }

Rect Screen::safeArea() {
    const ScreenState& s = State();
    // Without a set area the result follows the resolution: after SetResolution(1280, 720) it is
    // 0, 0, 1280, 720. An area that was set keeps its numbers when the resolution changes.
    return s.safeArea ? *s.safeArea : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(Rect area) {
    if (area.width < 0 || area.height < 0) {
        platform::Log::Error("Screen.SetSafeArea refused: the rectangle's width and height must not be negative.");
        return;
    }
    State().safeArea = area;
}

void Screen::ClearSafeArea() { State().safeArea.reset(); }

int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int seconds) { State().sleepTimeout = seconds; }

// Replaces the whole state, so a field added to ScreenState is reset too, to its default
// initialiser.
void Screen::Reset() { State() = ScreenState{}; }

// Every test starts on the default screen: the test base resets each tracked class.
static const bool resetTracked = (ServiceRegistry::Track(&Screen::Reset), true);

}  // namespace engine

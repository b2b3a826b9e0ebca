#pragma once

namespace engine {

/// Frame time of the current engine. All values are seconds.
class Time {
public:
    /// Scaled frame time: min(unscaled, maximumDeltaTime) x timeScale; the fixed step inside FixedUpdate.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    /// Cap on one frame's scaled time (default 1/3 s).
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Scaled time since start, at the beginning of this frame.
    static double time();
    static double unscaledTime();
    /// Real time since start (stepped time in headless runs).
    static double realtimeSinceStartup();
    /// Frames started so far; the first frame is 1.
    static long long frameCount();
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace Plumora {

/// Measures one 10-second frame-rate window per location (a scene, or a name given by the scene)
/// once per installation and reports it as an analytics event of the category "FPS"; while the
/// debug console is open the result is shown on screen instead, and nothing is reported.
class SceneFPSTracker : public engine::Behaviour {
public:
    /// Seconds before measuring starts, length of a window, and the event category.
    static constexpr float DEFAULT_DELAY = 5;
    static constexpr float DEFAULT_MEASURE_DURATION = 10;
    static constexpr float DEFAULT_TEXT_SHOW_DURATION = 10;
    static constexpr const char* DEFAULT_CATEGORY = "FPS";

    /// The live tracker; a second one removes itself.
    static inline engine::Ref<SceneFPSTracker> instance;

    /// Start measuring on the first frame.
    bool autoStart = true;
    /// "default" (in any case, with blanks around) stands for the active scene's name.
    std::string locationName = "default";
    std::int32_t framesElapsed = 0;
    /// Seconds of capped unscaled time measured so far.
    float measureTime = 0;
    bool measuringInProgress = false;
    /// The on-screen label of the result while the debug console is open; made on demand.
    engine::Ref<engine::Text> debugText;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Begins measuring after DEFAULT_DELAY, or `customDelay`, seconds (for `customLocation`).
    void StartMeasuring();
    void StartMeasuring(float customDelay);
    void StartMeasuring(float customDelay, const std::string& customLocation);
    /// When measuring: reports the window so far if asked, then stops and clears the counters.
    void StopMeasuring(bool shouldTrack);
    /// Starts the window unless this location was already reported.
    void BeginMeasuring();
    /// Reports the window's average (rounded) once per location and installation.
    void TryTrackEvent();

    /// The location name, or the active scene's name for "default".
    std::string GetTrackingLocation() const;
    static std::string GetTrackingPlatform() { return "Android"; }
    /// Location + " (Android)".
    std::string GetTrackingActionName() const;
    /// "tracked FPS_" + action name.
    std::string GetFormattedSaveKey() const;
    bool IsAlreadyTracked() const;

private:
    void ResetCounters();
    /// Shows `text` in the label (made when missing) for DEFAULT_TEXT_SHOW_DURATION seconds.
    void ShowDebugText(const std::string& text);
};

}  // namespace Plumora

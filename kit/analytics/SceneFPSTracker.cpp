/*
 * Counts frames over a time window and turns them into one average per location. Awake settles
 * which tracker is registered, Start schedules the delayed begin, Update adds a frame and its time
 * per call until the window is full, and TryTrackEvent shows or reports the result. A saved key
 * marks a reported location across runs. The counters are cleared when a window ends, not when one
 * begins.
 */
#include "kit/analytics/SceneFPSTracker.h"

#include <cmath>

#include "debug/DebugConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/format/Culture.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/Scene.h"
#include "foundation/common/TimeUtils.h"
#include "foundation/save/SavedData.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "platform/Log.h"

namespace Plumora {
namespace {

constexpr const char* BEGIN_MEASURING = "BeginMeasuring";
constexpr const char* HIDE_DEBUG_TEXT = "HideDebugText";

// Strips spaces, tabs and line breaks at both ends and lowers A to Z only; other bytes stay as
// they are. " Default " becomes "default", and a text of blanks alone becomes empty.
std::string TrimmedLower(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    std::string result = text.substr(begin, end - begin + 1);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

}  // namespace

void SceneFPSTracker::Awake() {
    // A duplicate leaves before the slot is written, so the first tracker stays the registered
    // one.
    if (instance && instance.get() != this) {
        platform::Log::Warning("Found another SceneFPSTracker instance, destroying this script...");
        engine::Destroy(this);
        return;
    }
    instance = this;
}

void SceneFPSTracker::Start() {
    if (instance.get() != this) return;
    if (autoStart) StartMeasuring();
}

void SceneFPSTracker::StartMeasuring() { StartMeasuring(DEFAULT_DELAY); }

void SceneFPSTracker::StartMeasuring(float customDelay) {
    Invoke(BEGIN_MEASURING, customDelay, [this] { BeginMeasuring(); });
}

void SceneFPSTracker::StartMeasuring(float customDelay, const std::string& customLocation) {
    locationName = customLocation;
    StartMeasuring(customDelay);
}

void SceneFPSTracker::BeginMeasuring() {
    std::string location = GetTrackingLocation();
    if (IsAlreadyTracked()) {
        platform::Log::Info("FPS already tracked in '" + location + "'");
        return;
    }
    platform::Log::Info("Started measuring FPS for '" + location + "'");
    measuringInProgress = true;
}

void SceneFPSTracker::Update() {
    if (!measuringInProgress) return;
    // The frame that finds the window full only closes it and isn't counted itself. The time can
    // run slightly past the limit, so the average divides by the measured time, not by the nominal
    // 10 s.
    if (measureTime >= DEFAULT_MEASURE_DURATION) {
        TryTrackEvent();
        ResetCounters();
        return;
    }
    framesElapsed += 1;
    measureTime += Utils::TimeUtils::capped_unscaled_delta_time();
}

void SceneFPSTracker::StopMeasuring(bool shouldTrack) {
    if (!measuringInProgress) return;
    // Must come before the reset, which clears the frame count and time that the average is made
    // from.
    if (shouldTrack) TryTrackEvent();
    ResetCounters();
}

void SceneFPSTracker::TryTrackEvent() {
    std::string location = GetTrackingLocation();
    // A window stopped before any time passed has no rate to report.
    if (measureTime <= 0) return;
    // 597 frames in 10.02 s give 59.58, reported as 60. In the default rounding mode an exact half
    // goes to the even neighbour, so 42.5 becomes 42.
    int average = static_cast<int>(std::nearbyint(framesElapsed / measureTime));
    if (Utils::Debug::Console::DebugConsole::IsOpen()) {
        // A tester is watching: the figure goes on screen, and the location stays unreported.
        const std::string text = "'" + location + "' average FPS: " + std::to_string(average) +
                                 ". Measure duration: " +
                                 engine::NumberFormat::Format(DEFAULT_MEASURE_DURATION, "G", engine::Culture::Invariant()) +
                                 "s.";
        platform::Log::Info(text);
        ShowDebugText(text);
        return;
    }
    // BeginMeasuring made the same check, but the key is built anew from the current location, so
    // the answer can differ by now.
    if (IsAlreadyTracked()) {
        platform::Log::Info("FPS already tracked in '" + location + "'. This should never happen.");
        return;
    }
    GoogleAnalytics::TrackEvent(DEFAULT_CATEGORY, GetTrackingActionName(), std::to_string(average), average);
    SavedData::SetInt(GetFormattedSaveKey(), 1);
    platform::Log::Info("FPS tracked successfully for '" + location + "'");
}

std::string SceneFPSTracker::GetTrackingLocation() const {
    if (TrimmedLower(locationName) != "default") return locationName;
    // Without an active scene, the result falls back to the text of locationName as it stands.
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : locationName;
}

std::string SceneFPSTracker::GetTrackingActionName() const {
    return GetTrackingLocation() + " (" + GetTrackingPlatform() + ")";
}

// For a scene named Menu this gives "tracked FPS_Menu (Android)". Changing any part of the text
// makes locations already reported count as new ones.
std::string SceneFPSTracker::GetFormattedSaveKey() const { return "tracked FPS_" + GetTrackingActionName(); }

// The key's presence decides; the stored value isn't read.
bool SceneFPSTracker::IsAlreadyTracked() const { return SavedData::HasKey(GetFormattedSaveKey()); }

void SceneFPSTracker::ShowDebugText(const std::string& text) {
    if (!debugText) {
        engine::GameObject* container = engine::GameObject::Create("FPS measure container");
        engine::RectTransform::Ensure(container);
        // Shown only while the console is open: above its translucent window, not seen through it.
        container->AddComponent<engine::Canvas>()->SetSortingOrder(Utils::Debug::Console::DebugConsole::SORTING_ORDER + 1);
        engine::GameObject* label = engine::GameObject::Create("Text", container->transform());
        engine::RectTransform* rect = engine::RectTransform::Ensure(label);
        rect->SetAnchors({1, 1}, {1, 1});
        rect->SetAnchoredPosition({-230, -200});
        // Grows leftwards from its place: a centred line this long ran off the screen's right edge.
        rect->SetPivot({1, 0.5f});
        engine::Text* shown = label->AddComponent<engine::Text>();
        shown->SetAlignment(engine::TextAnchor::MiddleRight);
        // Overflows both ways rather than wrapping or clipping.
        shown->SetWordWrapping(false);
        shown->SetFontSize(30);
        shown->SetRaycastTarget(false);
        debugText = shown;
    }
    debugText->SetText(text);
    debugText->gameObject()->SetActive(true);
    // Drops the timer of an earlier message. Without this, a text shown 4 s after another would
    // vanish after 6 s instead of 10.
    CancelInvoke(HIDE_DEBUG_TEXT);
    Invoke(HIDE_DEBUG_TEXT, DEFAULT_TEXT_SHOW_DURATION, [this] {
        if (debugText) debugText->gameObject()->SetActive(false);
    });
}

void SceneFPSTracker::ResetCounters() {
    measuringInProgress = false;
    framesElapsed = 0;
    measureTime = 0;
}

}  // namespace Plumora

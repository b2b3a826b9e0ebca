/*
 * Forwards each call to the TimeState of the current engine. Nothing is stored here, so a changed
 * setting belongs to that engine alone.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

// In a fixed step this returns the step length, so code that multiplies by deltaTime works in both
// kinds of update.
float Time::deltaTime() {
    const TimeState& t = Engine::Current().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// A negative scale is stored as 0: -0.5 stops scaled time instead of running it backwards.
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = scale < 0 ? 0 : scale; }
float Time::maximumDeltaTime() { return Engine::Current().time().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { Engine::Current().time().maximumDeltaTime = seconds; }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { Engine::Current().time().fixedDeltaTime = seconds; }
double Time::time() { return Engine::Current().time().time; }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
double Time::realtimeSinceStartup() { return Engine::Current().time().realtime; }
long long Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace engine

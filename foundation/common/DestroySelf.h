#pragma once
#include <functional>

#include "engine/core/Behaviour.h"

/// Removes its whole object after a delay, optionally calling back first (sound objects, effects).
class DestroySelf : public engine::Behaviour {
public:
    /// After `time` seconds of scaled time: calls `onStop` when set, then destroys the object.
    void Init(float time, std::function<void()> onStop = {});

private:
    engine::Routine DestroyAfter(float time, std::function<void()> onStop);
};

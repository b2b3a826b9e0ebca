#pragma once
#include "engine/core/Component.h"

/// Marks scene objects that carry authored animations appended at load; no behaviour.
class AnimationsAppender : public engine::Component {};
/// Marks the object whose background animations load with the scene; no behaviour.
class BackgroundAnimationsLoadScript : public engine::Component {};
/// Marks background objects loaded with the scene; no behaviour.
class BackgroundLoad : public engine::Component {};

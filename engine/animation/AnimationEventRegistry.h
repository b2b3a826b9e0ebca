#pragma once
#include "engine/core/MethodRegistry.h"

namespace engine {

/// Methods that animation events call, by name: the same table as button handlers and other
/// argument-free methods by name. When a clip reaches an event ("BounceStartEvent"), every component
/// of the animated object whose class registered that name is called, in component order:
///   static const bool registered = AnimationEventRegistry::Register<Bed>("BounceStartEvent", &Bed::BounceStartEvent);
using AnimationEventRegistry = MethodRegistry<>;

}  // namespace engine

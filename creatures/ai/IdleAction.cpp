/*
 * Makes the idle action known to the engine's component types by name.
 */
#include "creatures/ai/IdleAction.h"

#include "engine/core/ComponentTypes.h"

static const bool registered = engine::ComponentTypes::Register<IdleAction>("IdleAction");

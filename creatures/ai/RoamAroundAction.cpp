/*
 * Makes the roaming action known to the engine's component types by name.
 */
#include "creatures/ai/RoamAroundAction.h"

#include "engine/core/ComponentTypes.h"

static const bool registered = engine::ComponentTypes::Register<RoamAroundAction>("RoamAroundAction");

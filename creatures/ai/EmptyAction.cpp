/*
 * Makes the placeholder action known to the engine's component types by name.
 */
#include "creatures/ai/EmptyAction.h"

#include "engine/core/ComponentTypes.h"

static const bool registered = engine::ComponentTypes::Register<EmptyAction>("EmptyAction");

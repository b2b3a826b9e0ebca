/*
 * Makes the room move action known to the engine's component types by name.
 */
#include "creatures/ai/RoomMoveAction.h"

#include "engine/core/ComponentTypes.h"

static const bool registered = engine::ComponentTypes::Register<RoomMoveAction>("RoomMoveAction");

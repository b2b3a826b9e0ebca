/*
 * Registers five developer components under their class names, and gives the one that has
 * behaviour its Start method.
 */
#include "debug/devtools/DevToolMarkers.h"

#include "engine/core/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

namespace {
// The && chain stops at the first registration that yields false, and the names after it are then
// not registered.
const bool registered = engine::ComponentTypes::Register<DebugTools::PointerFollower>("PointerFollower") &&
                        engine::ComponentTypes::Register<DebugTools::PathingPointer>("PathingPointer") &&
                        engine::ComponentTypes::Register<WalkingSpeedTest>("WalkingSpeedTest") &&
                        engine::ComponentTypes::Register<ButtonDisableST>("ButtonDisableST") &&
                        engine::ComponentTypes::Register<SkinAttachmentTest>("SkinAttachmentTest");
}  // namespace

void DebugTools::PointerFollower::Start() {
    agent = engine::Ref<engine::NavMeshAgent>(gameObject()->GetComponent<engine::NavMeshAgent>());
}

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class NavMeshAgent;
}

// Components that developers' test scenes carry and that do nothing of their own; they exist so
// those scenes still load.

namespace DebugTools {

/// Finds its navigation agent on its first frame, for a developer to steer by hand.
class PointerFollower : public engine::Behaviour {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    void Start() override;
};

class PathingPointer : public engine::Behaviour {};

}  // namespace DebugTools

class WalkingSpeedTest : public engine::Behaviour {};
class ButtonDisableST : public engine::Behaviour {};
class SkinAttachmentTest : public engine::Behaviour {};

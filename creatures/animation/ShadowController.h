#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

/// A floor shadow that follows a creature or a piece of food, and goes when it goes.
class ShadowController : public engine::Behaviour {
public:
    static constexpr const char* SHADOW_NAME_SUFFIX = "_Shadow";

    engine::Ref<engine::Transform> transformToFollow;
    engine::Vec3 lastPosition;
    bool initialised = false;

    /// Names the shadow name + "_Shadow" and starts following.
    void Init(engine::Transform* follow, const std::string& name);
    void Update() override;

};

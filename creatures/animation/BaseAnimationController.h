#pragma once
#include <memory>
#include <vector>

#include "creatures/animation/ISpineAnimationsController.h"
#include "creatures/animation/WeightedAnimList.h"
#include "engine/core/Behaviour.h"

/// Base of the creature's animation controllers: each builds its own animation wrapper over the
/// object's skeleton, so controllers never share track records.
class BaseAnimationController : public engine::Behaviour {
public:
    /// Builds `controller`: world wrapper for a world skeleton, UI wrapper for a UI skeleton, else none.
    virtual void Init();

    /// A list of the refs, each on `track` with its weight.
    void AddRefs(WeightedAnimList& list, const std::vector<WeightedAsset>& refs, int track);
    void AddRefs(WeightedAnimSoundList& list, const std::vector<WeightedAssetSound>& refs, int track);

    std::unique_ptr<ISpineAnimationsController> controller;
};

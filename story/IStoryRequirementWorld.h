#pragma once
#include <string>

#include "engine/core/Service.h"

/// What story requirements ask of the house beyond the creature registry: the babies in the
/// nursery bed and whether an item is out. The nursery bed and the item registry answer through
/// this while they live (the house answers through `engine::Service<IStoryRequirementWorld>`);
/// without one, no baby lies in the bed and no item is out.
class IStoryRequirementWorld {
public:
    virtual ~IStoryRequirementWorld() = default;
    /// How many babies hold a place in the nursery bed.
    virtual int BabiesInNurseryBed() = 0;
    /// The item is active in the item registry and its scene object is active.
    virtual bool IsItemActive(const std::string& itemTag) = 0;
};

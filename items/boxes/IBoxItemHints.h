#pragma once
#include "engine/core/Math.h"

namespace engine {
class Component;
}
class HatchableBox;

/// The floating hint over an offered box, answered by the house's hint manager.
class IBoxItemHints {
public:
    virtual ~IBoxItemHints() = default;
    /// A hint over `box` at `position` (with its screen-edge marker); nullptr when none is made.
    virtual engine::Component* ShowBoxHint(engine::Vec3 position, HatchableBox* box) = 0;
    /// Removes a hint made by ShowBoxHint (and its marker).
    virtual void RemoveBoxHint(engine::Component* hint) = 0;
};

#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

/// A closed polygon in its object's x/y plane that camera confiners keep the view inside.
class ConfinerShape : public Component {
public:
    /// Replaces the corners (local x, y, in order); fewer than 3 or a non-finite value is refused
    /// with an error and the old corners stay.
    bool SetPoints(std::vector<Vec2> points);
    const std::vector<Vec2>& points() const { return points_; }
    /// Corners in world x/y through the object's transform.
    std::vector<Vec2> WorldPoints() const;
    /// Box around the world corners.
    Rect WorldBounds() const;
    /// Changes with every SetPoints, so confiners notice a new shape.
    int version() const { return version_; }

private:
    std::vector<Vec2> points_;
    int version_ = 0;
};

}  // namespace engine

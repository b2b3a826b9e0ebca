#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class PolygonCollider2D;

/// A closed polygon in its object's x/y plane that camera confiners keep the view inside.
class ConfinerShape : public Component {
public:
    /// Replaces the corners (local x, y, in order); fewer than 3 or a non-finite value is refused
    /// with an error and the old corners stay.
    bool SetPoints(std::vector<Vec2> points);
    const std::vector<Vec2>& points() const {
        SyncFromCollider();
        return points_;
    }
    /// Follows a polygon collider's outline (its points and offset) from now on, so authored
    /// collider polygons can bound cameras; nullptr stops following.
    void FollowCollider(PolygonCollider2D* collider);
    /// Corners in world x/y through the object's transform (the followed collider's, when following).
    std::vector<Vec2> WorldPoints() const;
    /// Box around the world corners.
    Rect WorldBounds() const;
    /// Changes with every SetPoints, so confiners notice a new shape.
    int version() const {
        SyncFromCollider();
        return version_;
    }

private:
    void SyncFromCollider() const;
    mutable std::vector<Vec2> points_;
    mutable int version_ = 0;
    Ref<PolygonCollider2D> collider_;
};

}  // namespace engine

#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// How far a computed path gets.
enum class NavMeshPathStatus {
    /// The path ends at the requested target.
    PathComplete = 0,
    /// The target cannot be reached; the path ends at the reachable point nearest to it.
    PathPartial = 1,
    /// No path: the start is not on the walkable area.
    PathInvalid = 2,
};

/// A walkable path as a polyline of corners, first corner at the start.
class NavMeshPath {
public:
    /// Corners in walking order, in world space on the walkable surface.
    const std::vector<Vec3>& corners() const { return corners_; }
    NavMeshPathStatus status() const { return status_; }
    /// Empties the path (status Invalid).
    void ClearCorners() {
        corners_.clear();
        status_ = NavMeshPathStatus::PathInvalid;
    }
    /// Sum of the segment lengths.
    float Length() const {
        float total = 0;
        for (size_t i = 1; i < corners_.size(); ++i) total += Vec3::Distance(corners_[i - 1], corners_[i]);
        return total;
    }
    /// Sets the corners and status (the navigation layer fills paths; tests may build them by hand).
    void Assign(std::vector<Vec3> corners, NavMeshPathStatus status) {
        corners_ = std::move(corners);
        status_ = status;
    }

private:
    std::vector<Vec3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace engine

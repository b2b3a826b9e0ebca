#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

/// One member of a target group.
struct CameraTargetGroupMember {
    Ref<Transform> target;
    /// Members of weight 0 are left out of the framing.
    float weight = 1;
    /// Room kept around the member's position, world units.
    float radius = 1;
};

/// A set of objects a virtual camera frames together (make its object the camera's follow target).
class CameraTargetGroup : public Component {
public:
    /// Adds a member at the end; nothing when `target` is null (logged) or already a member.
    void AddMember(Transform* target, float weight = 1, float radius = 1);
    /// Removes the member for `target`, if any.
    void RemoveMember(Transform* target);
    /// Index of `target` among the members, or -1.
    int FindMember(const Transform* target) const;
    void ClearMembers() { members_.clear(); }
    /// Members in the order added (destroyed targets included until removed).
    const std::vector<CameraTargetGroupMember>& members() const { return members_; }

    /// No living member of positive weight.
    bool IsEmpty() const;
    /// Box around every living member of positive weight, each as a sphere of its radius; a zero
    /// box at the group's own position when empty.
    Bounds BoundingBox() const;

private:
    std::vector<CameraTargetGroupMember> members_;
};

}  // namespace engine

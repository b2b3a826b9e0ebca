/*
 * Holds a list of weighted targets and reduces it to one box for framing. IsEmpty and BoundingBox
 * apply the same filter, a set target with positive weight, so they agree on when there is nothing
 * to frame; keep the two in step.
 */
#include "engine/camera/CameraTargetGroup.h"

#include <algorithm>

#include "platform/Log.h"

namespace engine {

void CameraTargetGroup::AddMember(Transform* target, float weight, float radius) {
    if (!target) {
        platform::Log::Error("CameraTargetGroup(" + name() + ") - AddMember needs a target; nothing added.");
        return;
    }
    if (FindMember(target) >= 0) return;
    members_.push_back({Ref<Transform>(target), weight, std::max(0.0f, radius)});
}

void CameraTargetGroup::RemoveMember(Transform* target) {
    int index = FindMember(target);
    if (index >= 0) members_.erase(members_.begin() + index);
}

int CameraTargetGroup::FindMember(const Transform* target) const {
    // Null must not match a member whose own reference is empty.
    if (!target) return -1;
    for (size_t i = 0; i < members_.size(); ++i)
        if (members_[i].target.get() == target) return static_cast<int>(i);
    return -1;
}

bool CameraTargetGroup::IsEmpty() const {
    return std::none_of(members_.begin(), members_.end(),
                        [](const CameraTargetGroupMember& m) { return m.target && m.weight > 0; });
}

Bounds CameraTargetGroup::BoundingBox() const {
    bool any = false;
    Bounds box;
    for (const CameraTargetGroupMember& m : members_) {
        if (!m.target || m.weight <= 0) continue;
        Bounds sphere(m.target->position(), Vec3::one() * (m.radius * 2));
        // The first sphere replaces the default box; encapsulating it instead would pull the
        // default box's place into the result.
        if (!any) box = sphere;
        else box.Encapsulate(sphere);
        any = true;
    }
    if (!any) return Bounds(transform()->position(), Vec3::zero());
    return box;
}

}  // namespace engine

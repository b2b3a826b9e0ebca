/*
 * Stores each pose relative to the parent and works out world values by walking up the parents on
 * every call, with no cache. World setters convert into the parent's space and go through the
 * local setters, which raise the change count and tell the watcher. SetParent keeps the parent
 * link, the parent's child list and the object's scene in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quat q) { SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q); }

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scales, rotates, then moves, and lets the parent do the same. With scale 2, no rotation and
// position (1,0,0), the point (3,0,0) becomes (7,0,0).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localRotation_ * Vec3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost parent first: (7,0,0) in that example gives
// (7-1)/2 = 3 again. An axis with zero scale has no inverse and yields 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation_.Inverse() * (p - localPosition_);
    auto safe = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safe(unrotated.x, localScale_.x), safe(unrotated.y, localScale_.y), safe(unrotated.z, localScale_.z)};
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Moving under itself or one of its own descendants would close a loop, and the walks up the
    // parents would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // The world pose has to be read while the old parent is still linked.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    MarkChanged();
    bool wasActive = gameObject()->activeInHierarchy();
    if (parent_) parent_->RemoveChild(this);
    // Also read before the link changes: a child's own `scene_` is null, and an object that
    // becomes a root must stay in the scene it was in.
    Scene* scene = gameObject()->scene();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        gameObject()->scene_ = nullptr;
    } else {
        gameObject()->scene_ = scene;
        Engine::Current().AddRoot(gameObject());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3::one();
        // World scale 3 under a parent scale of 2 gives local 1.5. Under a zero parent scale the
        // world value itself is kept.
        auto safe = [](float v, float s) { return s == 0.0f ? v : v / s; };
        localScale_ = {safe(worldScale.x, parentScale.x), safe(worldScale.y, parentScale.y),
                       safe(worldScale.z, parentScale.z)};
    }
    // The scale above is written directly, so the watcher is told once more, now that the whole
    // pose is final.
    if (watcher_) watcher_->TransformChanged(this);
    // Activity depends on the parents too, so the move alone can switch the object on or off.
    if (wasActive != gameObject()->activeInHierarchy()) Engine::Current().OnActiveChanged(gameObject(), wasActive);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts after the removal: in A, B, C, moving A to 2 gives B, C, A. Values out of range
// are clamped to the ends; a root is left alone.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Takes the first child that matches each name and never goes back: if the first "a" has no "b", a
// second "a" is not tried.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->gameObject()->name() == part) { next = child; break; }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself, which SetParent's loop check allows for separately.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent removes each child from `children_`, so the loop runs over a copy.
    auto copy = children_;
    for (Transform* child : copy) child->SetParent(nullptr, true);
}

}  // namespace engine

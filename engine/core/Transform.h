#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

/// Told of every change of a transform it watches: its position, rotation, scale or parent. A
/// change of a parent is told for the parent only; what lies below it moved with it.
class TransformWatcher {
public:
    virtual void TransformChanged(Transform* transform) = 0;

protected:
    ~TransformWatcher() = default;
};

/// Position, rotation and scale of an object, and its place in the hierarchy. Every object has one.
class Transform : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Changed();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        Changed();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Changed();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    /// World position.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    /// Product of the scales up the hierarchy (rotation ignored).
    Vec3 lossyScale() const;
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    void Translate(Vec3 delta) { SetPosition(position() + delta); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

    Transform* parent() const { return parent_; }
    /// Moves under `parent` (nullptr = scene root); keeps the world pose when asked.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child by index in sibling order; nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Child by name, or by a "a/b" path of names below this one (inactive ones too).
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();

    /// Goes up whenever any transform (or a collider's shape) changes anywhere, so caches of
    /// world-space data can tell whether they are still good.
    static unsigned long long changeCount() { return changeCount_; }
    static void MarkChanged() { ++changeCount_; }

    /// The one watcher of this transform (the 2D world watches its colliders, bodies and their
    /// parents), or nullptr.
    TransformWatcher* watcher() const { return watcher_; }
    void SetWatcher(TransformWatcher* watcher) { watcher_ = watcher; }

private:
    friend class GameObject;
    friend class Engine;
    void RemoveChild(Transform* child);
    void Changed() {
        MarkChanged();
        if (watcher_) watcher_->TransformChanged(this);
    }

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    TransformWatcher* watcher_ = nullptr;
    static inline unsigned long long changeCount_ = 0;
};

}  // namespace engine

#include "engine/core/GameObject.h"

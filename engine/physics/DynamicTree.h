#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/CollisionGeometry.h"

namespace engine {

/// A bounding-volume tree over world-aligned boxes: the broad phase of the 3D world's queries.
/// Each proxy is a leaf holding the box it was given and a fat box (that box grown by `margin`),
/// so moves inside the fat box leave the tree alone. Leaves go in where they grow the tree's
/// surface least, and rotations keep it height-balanced, so queries stay near logarithmic.
/// Proxy ids are small integers, reused after DestroyProxy.
class DynamicTree {
public:
    /// `margin` in world units on every side of a proxy's box.
    explicit DynamicTree(float margin = 0.1f) : margin_(margin) {}

    /// Adds a proxy for `box`, carrying `userData`; returns its id.
    int CreateProxy(const Bounds& box, void* userData);
    void DestroyProxy(int proxy);
    /// Takes the proxy's new box; re-inserts it only when the box left the fat box. True if re-inserted.
    bool MoveProxy(int proxy, const Bounds& box);

    void* userData(int proxy) const { return nodes_[static_cast<size_t>(proxy)].userData; }
    /// The box last given for the proxy (not the fat one).
    const Bounds& box(int proxy) const { return nodes_[static_cast<size_t>(proxy)].box; }
    /// Levels below the root; 0 for an empty tree or a single leaf.
    int height() const { return root_ == kNull ? 0 : nodes_[static_cast<size_t>(root_)].height; }
    int proxyCount() const { return proxyCount_; }

    /// Calls `visit(proxy)` for every proxy whose fat box meets [lo, hi]; `visit` returns false to stop.
    template <class Visit>
    void Query(Vec3 lo, Vec3 hi, Visit&& visit) const;

    /// Calls `visit(proxy, entry)` for every proxy whose fat box, grown by `grow`, the ray meets
    /// before the current limit, nearer subtrees first; `entry` is where the ray enters that box.
    /// `visit` returns the new limit (the ray's own maximum distance to see everything).
    template <class Visit>
    void RayCast(const geometry::RayBoxTest& ray, float grow, Visit&& visit) const;

    /// Largest coordinate magnitude of any fat box: a scale for callers' rounding allowances.
    float extent() const;

private:
    template <bool kGrow, class Visit>
    void RayWalk(const geometry::RayBoxTest& ray, float grow, Visit& visit) const;

    static constexpr int kNull = -1;
    // Balanced trees stay below 1.44 log2(n) + 2 levels, so 128 entries is far more than any
    // traversal can hold.
    static constexpr size_t kStackSize = 128;

    struct Node {
        Vec3 lo, hi;         // fat box for leaves, union of the children otherwise
        int parent = kNull;  // next free node while on the free list
        int child1 = kNull, child2 = kNull;
        int height = 0;  // 0 for leaves, -1 while free
        void* userData = nullptr;
        Bounds box;
        bool leaf() const { return child1 == kNull; }
    };

    int AllocateNode();
    void FreeNode(int node);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    /// Rotates the subtree at `node` when its children's heights differ by more than one; returns its new root.
    int Balance(int node);
    /// Recomputes heights and boxes from `node` up to the root, balancing on the way.
    void Refit(int node);
    void ReplaceChild(int parent, int oldChild, int newChild);
    Node& at(int node) { return nodes_[static_cast<size_t>(node)]; }
    const Node& at(int node) const { return nodes_[static_cast<size_t>(node)]; }

    float margin_;
    std::vector<Node> nodes_;
    int root_ = kNull;
    int free_ = kNull;
    int proxyCount_ = 0;
};

template <class Visit>
void DynamicTree::Query(Vec3 lo, Vec3 hi, Visit&& visit) const {
    if (root_ == kNull) return;
    std::array<int, kStackSize> stack;
    size_t top = 0;
    stack[top++] = root_;
    while (top > 0) {
        int id = stack[--top];
        const Node& n = at(id);
        if (n.lo.x > hi.x || n.hi.x < lo.x || n.lo.y > hi.y || n.hi.y < lo.y || n.lo.z > hi.z || n.hi.z < lo.z)
            continue;
        if (n.leaf()) {
            if (!visit(id)) return;
            continue;
        }
        stack[top++] = n.child2;
        stack[top++] = n.child1;
    }
}

template <class Visit>
void DynamicTree::RayCast(const geometry::RayBoxTest& ray, float grow, Visit&& visit) const {
    // Rays test the fat boxes as they are; only swept spheres pay for growing each box.
    if (grow > 0)
        RayWalk<true>(ray, grow, visit);
    else
        RayWalk<false>(ray, grow, visit);
}

template <bool kGrow, class Visit>
void DynamicTree::RayWalk(const geometry::RayBoxTest& ray, float grow, Visit& visit) const {
    if (root_ == kNull) return;
    const Vec3 g{grow, grow, grow};
    auto meets = [&](const Node& n, float& entry) {
        if constexpr (kGrow)
            return ray.Meets(n.lo - g, n.hi + g, entry);
        else
            return ray.Meets(n.lo, n.hi, entry);
    };
    struct Pending {
        int node;
        float entry;
    };
    std::array<Pending, kStackSize> stack;
    size_t top = 0;
    float limit = ray.maxDistance;
    float entry = 0;
    if (!meets(at(root_), entry)) return;
    stack[top++] = {root_, entry};
    while (top > 0) {
        Pending p = stack[--top];
        if (p.entry > limit) continue;
        const Node& n = at(p.node);
        if (n.leaf()) {
            limit = visit(p.node, p.entry);
            continue;
        }
        float e1 = 0, e2 = 0;
        bool in1 = meets(at(n.child1), e1) && e1 <= limit;
        bool in2 = meets(at(n.child2), e2) && e2 <= limit;
        // The nearer child goes on top, so it is searched first and can shorten the limit.
        if (in1 && in2 && e1 <= e2) {
            stack[top++] = {n.child2, e2};
            stack[top++] = {n.child1, e1};
        } else if (in1 && in2) {
            stack[top++] = {n.child1, e1};
            stack[top++] = {n.child2, e2};
        } else if (in1) {
            stack[top++] = {n.child1, e1};
        } else if (in2) {
            stack[top++] = {n.child2, e2};
        }
    }
}

}  // namespace engine

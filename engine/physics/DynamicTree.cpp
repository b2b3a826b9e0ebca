/*
 * Keeps boxes in a binary tree stored in one node array, with links held as indices and freed
 * slots chained for reuse. Creating a proxy links in a new leaf, moving one relinks its leaf only
 * when the new box leaves the stored fat box, and destroying one unlinks it before its slot is
 * freed. An inner node has exactly two children, so linking a leaf adds a parent node and
 * unlinking it removes that parent. Both then climb to the root, rotating where needed and
 * recomputing heights and boxes.
 */
#include "engine/physics/DynamicTree.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// What a box costs a query: the chance a random ray meets it grows with its surface.
float Surface(Vec3 lo, Vec3 hi) {
    Vec3 d = hi - lo;
    return 2.0f * (d.x * d.y + d.y * d.z + d.z * d.x);
}

// Shared faces count as inside, so a box that just reaches the fat box's edge does not cause a
// re-insert.
bool Contains(Vec3 outerLo, Vec3 outerHi, Vec3 lo, Vec3 hi) {
    return outerLo.x <= lo.x && outerLo.y <= lo.y && outerLo.z <= lo.z && hi.x <= outerHi.x && hi.y <= outerHi.y &&
           hi.z <= outerHi.z;
}

}  // namespace

// Growing the array can move every node, so a Node reference taken before this call must not be
// used after it.
int DynamicTree::AllocateNode() {
    if (free_ == kNull) {
        nodes_.emplace_back();
        return static_cast<int>(nodes_.size() - 1);
    }
    int node = free_;
    // The free list's next link sits in `parent`, so it has to be read before the slot is reset.
    free_ = at(node).parent;
    at(node) = Node{};
    return node;
}

void DynamicTree::FreeNode(int node) {
    at(node) = Node{};
    at(node).parent = free_;
    at(node).height = -1;
    free_ = node;
}

int DynamicTree::CreateProxy(const Bounds& box, void* userData) {
    int leaf = AllocateNode();
    Node& n = at(leaf);
    Vec3 m{margin_, margin_, margin_};
    n.lo = box.min() - m;
    n.hi = box.max() + m;
    n.box = box;
    n.userData = userData;
    InsertLeaf(leaf);
    ++proxyCount_;
    return leaf;
}

void DynamicTree::DestroyProxy(int proxy) {
    RemoveLeaf(proxy);
    FreeNode(proxy);
    --proxyCount_;
}

bool DynamicTree::MoveProxy(int proxy, const Bounds& box) {
    Node& n = at(proxy);
    // Stored even when the tree stays as it is, because box() must return the exact box and not
    // the fat one.
    n.box = box;
    Vec3 lo = box.min(), hi = box.max();
    if (Contains(n.lo, n.hi, lo, hi)) return false;
    // This unlinks the leaf without freeing its slot, so the proxy's id and user data survive the
    // re-insertion.
    RemoveLeaf(proxy);
    Vec3 m{margin_, margin_, margin_};
    at(proxy).lo = lo - m;
    at(proxy).hi = hi + m;
    InsertLeaf(proxy);
    return true;
}

float DynamicTree::extent() const {
    if (root_ == kNull) return 0;
    // The root's box is the union of all leaves, so its six coordinates bound every fat box.
    const Node& r = at(root_);
    return std::max({std::fabs(r.lo.x), std::fabs(r.lo.y), std::fabs(r.lo.z), std::fabs(r.hi.x), std::fabs(r.hi.y),
                     std::fabs(r.hi.z)});
}

// Updates only the link from above; the caller sets the child's own `parent`.
void DynamicTree::ReplaceChild(int parent, int oldChild, int newChild) {
    if (parent == kNull) {
        root_ = newChild;
    } else if (at(parent).child1 == oldChild) {
        at(parent).child1 = newChild;
    } else {
        at(parent).child2 = newChild;
    }
}

void DynamicTree::InsertLeaf(int leaf) {
    if (root_ == kNull) {
        root_ = leaf;
        at(leaf).parent = kNull;
        return;
    }
    // Copied by value, because AllocateNode below may move the nodes.
    const Vec3 lo = at(leaf).lo, hi = at(leaf).hi;

    // Walk down to the sibling that makes the tree's total surface grow least.
    int index = root_;
    while (!at(index).leaf()) {
        const Node& n = at(index);
        float combined = Surface(Min(n.lo, lo), Max(n.hi, hi));
        float here = 2.0f * combined;  // a new parent over this node and the leaf
        float inherited = 2.0f * (combined - Surface(n.lo, n.hi));  // every level below grows this much
        // A leaf child is charged the whole new parent box, an inner child only its growth. With
        // `combined` 10 and this node's surface 8, stopping here costs 20 and `inherited` is 4; a
        // leaf child grown to 9 costs 13, so the walk goes on.
        auto costOf = [&](int child) {
            const Node& c = at(child);
            float grown = Surface(Min(c.lo, lo), Max(c.hi, hi));
            return (c.leaf() ? grown : grown - Surface(c.lo, c.hi)) + inherited;
        };
        float cost1 = costOf(n.child1), cost2 = costOf(n.child2);
        if (here < cost1 && here < cost2) break;
        index = cost1 < cost2 ? n.child1 : n.child2;
    }

    int sibling = index;
    int oldParent = at(sibling).parent;
    int newParent = AllocateNode();
    Node& p = at(newParent);
    p.parent = oldParent;
    p.lo = Min(lo, at(sibling).lo);
    p.hi = Max(hi, at(sibling).hi);
    p.height = at(sibling).height + 1;
    p.child1 = sibling;
    p.child2 = leaf;
    ReplaceChild(oldParent, sibling, newParent);
    at(sibling).parent = newParent;
    at(leaf).parent = newParent;
    Refit(newParent);
}

void DynamicTree::RemoveLeaf(int leaf) {
    if (leaf == root_) {
        root_ = kNull;
        return;
    }
    int parent = at(leaf).parent;
    int grandParent = at(parent).parent;
    int sibling = at(parent).child1 == leaf ? at(parent).child2 : at(parent).child1;
    ReplaceChild(grandParent, parent, sibling);
    at(sibling).parent = grandParent;
    FreeNode(parent);
    at(leaf).parent = kNull;
    // When the removed parent was the root, this is kNull and nothing is left to refit.
    Refit(grandParent);
}

void DynamicTree::Refit(int node) {
    while (node != kNull) {
        // Balancing comes first and may return another node, which is the one whose height and box
        // then need recomputing.
        node = Balance(node);
        Node& n = at(node);
        const Node& a = at(n.child1);
        const Node& b = at(n.child2);
        n.height = 1 + std::max(a.height, b.height);
        n.lo = Min(a.lo, b.lo);
        n.hi = Max(a.hi, b.hi);
        node = n.parent;
    }
}

int DynamicTree::Balance(int a) {
    if (at(a).leaf() || at(a).height < 2) return a;
    int b = at(a).child1, c = at(a).child2;
    int balance = at(c).height - at(b).height;
    if (balance >= -1 && balance <= 1) return a;

    // The taller child `up` takes a's place; a keeps its other child and the shorter grandchild,
    // `up` keeps the taller grandchild.
    bool rightHeavy = balance > 1;
    int up = rightHeavy ? c : b;
    int stay = rightHeavy ? b : c;
    int f = at(up).child1, g = at(up).child2;
    // With child heights 1 and 3 and grandchildren 2 and 1, `a` ends at height 2 and `up` at 3,
    // one less than before.
    int tall = at(f).height > at(g).height ? f : g;
    int shorter = tall == f ? g : f;

    at(up).parent = at(a).parent;
    ReplaceChild(at(a).parent, a, up);
    at(up).child1 = a;
    at(up).child2 = tall;
    at(a).parent = up;
    if (rightHeavy)
        at(a).child2 = shorter;
    else
        at(a).child1 = shorter;
    at(shorter).parent = a;

    // `a` is now below `up`, so its box and height must be ready before those of `up` are built
    // from them.
    at(a).lo = Min(at(stay).lo, at(shorter).lo);
    at(a).hi = Max(at(stay).hi, at(shorter).hi);
    at(a).height = 1 + std::max(at(stay).height, at(shorter).height);
    at(up).lo = Min(at(a).lo, at(tall).lo);
    at(up).hi = Max(at(a).hi, at(tall).hi);
    at(up).height = 1 + std::max(at(a).height, at(tall).height);
    return up;
}

}  // namespace engine

#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Behaviour;
class Renderer;

/// Where a draw list is seen from: a camera's place and turn (depth is measured along its
/// forward), and the object layers it draws.
struct DrawView {
    Vec3 position;
    Quat rotation = Quat::identity();
    /// Bit i set: objects on layer i are drawn.
    int cullingMask = ~0;
};

/// One piece of a draw list.
struct DrawItem {
    /// What is drawn: a renderer, or another piece a back end draws itself (a world skeleton).
    Behaviour* drawable = nullptr;
    /// `drawable` as a renderer, when it is one.
    Renderer* renderer = nullptr;
    /// The sorting layer value (SortingLayer's list position) the piece sorts at among all the
    /// others: its sorting group's when it is in one, else its own. Set by DrawOrder::Sort.
    int sortingLayer = 0;
};

/// The one draw order of every back end (camera renders into textures, the desktop window), back
/// to front:
///   1. sorting layer, by position in SortingLayer's list (an unknown name sorts as "Default");
///   2. order in layer, lower first;
///   3. depth: farther from the view first (the z of the piece's position in the view's frame);
///   4. creation order: the object made first draws first, and pieces on one object in the
///      order their components were added.
/// A piece under a sorting group (the nearest one on its object or above it, when that one is
/// enabled) sorts among the others as the group: at the group's layer, order and depth (its
/// object's position), after (in front of) pieces outside any group that tie with it, and two
/// groups that tie by their creation order; inside the group its members sort by their own
/// layer, order, depth and creation order. A piece that is not a renderer (a skeleton) takes its
/// layer and order from the first renderer on its object, else "Default" and 0.
class DrawOrder {
public:
    /// Puts `items` into draw order as `view` sees them and sets each one's `sortingLayer`;
    /// which pieces are in the list is the caller's choice.
    static void Sort(std::vector<DrawItem>& items, const DrawView& view);
    /// Whether a piece is drawn by a view with `cullingMask`: enabled on an active object that is
    /// not being destroyed, on a layer in the mask, and (a renderer) with something to draw.
    static bool IsDrawn(const Behaviour& drawable, int cullingMask);
    /// The item for `drawable` (its renderer found when it is one).
    static DrawItem ItemFor(Behaviour* drawable);
};

}  // namespace engine

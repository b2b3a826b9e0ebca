#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class PolygonCollider2D;
class SpriteRenderer;
}

/// Owns one of the house's camera confiner rectangles and rewrites it when the house hands it
/// new bounds. The polygon's points are world x-y, so its object stands at the origin unturned.
class ConfinerController : public engine::Behaviour {
public:
    engine::Ref<engine::PolygonCollider2D> confiner;

    /// Replaces the polygon with the rectangle of the bounds' x-y extent.
    virtual void RebuildConfiner(const engine::Bounds& newRoomBounds);
    /// Box of the polygon's points (zero without a polygon).
    engine::Bounds ConfinerBounds() const { return PolygonBounds(confiner.get()); }
    /// Box of a polygon's points, no depth (zero for none or an empty one).
    static engine::Bounds PolygonBounds(const engine::PolygonCollider2D* polygon);

    /// Keeps a shadow at the left or right edge of `confinerBounds`, exactly as tall as it.
    static void PlaceShadowAtEdge(engine::SpriteRenderer* shadow, const engine::Bounds& confinerBounds, bool rightEdge);
};

#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Sprite;
class PixelImage;
struct RectInt;

/// The alpha outline of a sprite, for polygon colliders made to fit a picture (hats).
///
/// The outline follows pixel edges around the largest 4-connected group of pixels whose alpha is at
/// least `alphaThreshold`; holes are ignored, and pixels touching only at a corner count as apart.
/// It is then simplified (points within `tolerance` pixels of the kept outline are dropped), and
/// returned counterclockwise in the sprite's own units (pixels / pixels per unit, around its pivot).
/// The outline may be concave and have any number of points: PolygonCollider2D splits it into the
/// convex pieces of at most 8 corners Box2D takes. Empty when no pixel reaches the threshold.
class SpriteOutline {
public:
    static std::vector<Vec2> Trace(const Sprite& sprite, float alphaThreshold = 0.5f, float tolerance = 1.0f);
    /// The same over `rect` of raw pixels; points in pixels from the rect's lower-left corner.
    static std::vector<Vec2> TracePixels(const PixelImage& pixels, RectInt rect, float alphaThreshold, float tolerance);
};

}  // namespace engine

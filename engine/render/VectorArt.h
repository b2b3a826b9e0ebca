#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A picture authored as shapes: the look of every sprite and skeleton attachment until a picture
/// file replaces it. The file format (content/art/<path>.json; content/art/README.md has the whole
/// description with examples):
///
///   { "size": [w, h],            canvas in pixels at scale 1 (100 px = one world unit)
///     "pivot": [px, py],         the point placed at the sprite's or bone's position, as a
///                                fraction of the size ([0.5, 0.5], the centre, when left out)
///     "yDown": false,            true: y counts down from the top (SVG habits); else up from the bottom
///     "shapes": [ shape, ... ] } drawn in order, later ones on top
///
///   shape = { "name": "belly",   optional; a group's name selects it ("cat#head")
///             one of  "ellipse": {"center": [x, y], "radius": [rx, ry]} (or "radius": r)
///                     "roundedRect": {"rect": [x, y, w, h], "radius": r}   (x, y: lower-left corner)
///                     "polygon": [[x, y], ...]
///                     "path": "M x y L x y Q cx cy x y C c1x c1y c2x c2y x y H x V y Z ..."
///                     "shapes": [ shape, ... ]                              (a group)
///             "fill": "#RRGGBB" | "#RRGGBBAA" | gradient,
///             "outline": {"color": "#RRGGBB" | gradient, "width": px}, drawn centred on the edge,
///             "soft": px             feathered edge (shadows, blush),
///             "opacity": 0..1,
///             "transform": {"translate": [x, y], "rotate": degrees, "scale": s | [sx, sy],
///                           "origin": [x, y]}   rotation and scale about origin, then the move }
///   gradient = {"linear": {"from": [x, y], "to": [x, y]}, "stops": ["#..", "#.."]}
///            | {"radial": {"center": [x, y], "radius": r}, "stops": [[0, "#.."], [1, "#.."]]}
///
/// Coordinates are canvas pixels; a shape's gradient lies in the shape's own coordinates.
class VectorArt {
public:
    /// A colour or a gradient of colours.
    struct Paint {
        enum class Kind { None, Solid, Linear, Radial };
        Kind kind = Kind::None;
        engine::Color color;
        engine::Vec2 from, to;  // linear: from -> to; radial: centre, (radius, 0)
        std::vector<std::pair<float, engine::Color>> stops;
        /// The paint at a point of the shape's own coordinates.
        engine::Color At(engine::Vec2 point) const;
    };

    /// x' = a*x + b*y + tx, y' = c*x + d*y + ty.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        engine::Vec2 Apply(engine::Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
        Affine Then(const Affine& outer) const;
        Affine Inverse() const;
        /// Mean length change (the square root of the area change).
        float Scale() const;
    };

    /// One drawable shape with its group's transforms and opacity folded in.
    struct Shape {
        enum class Kind { Ellipse, RoundedRect, Polygon };
        Kind kind = Kind::Ellipse;
        engine::Vec2 center, radius;          // ellipse
        engine::Rect rect;                    // rounded rectangle
        float cornerRadius = 0;
        std::vector<std::vector<engine::Vec2>> contours;  // polygon and path
        /// Per contour: ended with Z (polygons always). An open contour's outline does not return
        /// to its start; its fill still closes it.
        std::vector<bool> closed;
        Paint fill, outline;
        float outlineWidth = 0;
        float soft = 0;
        float opacity = 1;
        Affine toCanvas;    // shape coordinates -> canvas pixels
        Affine fromCanvas;  // its inverse
        /// Names of the groups it sits in, outermost first, and its own name last.
        std::vector<std::string> names;
        /// Signed distance of a shape-space point to the edge, in shape units: positive inside.
        float SignedDistance(engine::Vec2 point) const;
        /// Distance to the outlined edge, in shape units: |SignedDistance| except that open contours
        /// have no closing segment.
        float OutlineDistance(engine::Vec2 point) const;
        /// Bounds in shape coordinates, without outline or feathering.
        engine::Rect LocalBounds() const;
    };

    /// Reads an art file's text; on failure the error names `source` and what is wrong.
    static std::optional<VectorArt> Parse(const std::string& text, const std::string& source, std::string& error);

    /// Canvas size in pixels at scale 1.
    engine::Vec2 size() const { return size_; }
    /// The placement point as a fraction of the size.
    engine::Vec2 pivot() const { return pivot_; }
    /// Every shape in drawing order.
    const std::vector<Shape>& shapes() const { return shapes_; }
    /// Whether a group or shape of this name exists.
    bool HasPart(const std::string& name) const;

private:
    engine::Vec2 size_;
    engine::Vec2 pivot_{0.5f, 0.5f};
    std::vector<Shape> shapes_;
};

}  // namespace engine

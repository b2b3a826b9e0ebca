#pragma once
#include <algorithm>
#include <array>

#include "engine/core/Math.h"

// Exact 3D intersection tests shared by the 3D colliders, queries and the rigid-body step.
namespace engine::geometry {

/// Oriented box: centre, three unit axes and the half extents along them.
struct Obb {
    Vec3 center;
    std::array<Vec3, 3> axes{Vec3::right(), Vec3::up(), Vec3::forward()};
    Vec3 half;
};

/// A convex solid: a core (point, segment, box or triangle) grown by `radius`.
/// Spheres are points, capsules segments, boxes and triangles have radius 0.
struct ConvexShape {
    enum class Kind { Point, Segment, Box, Triangle };
    Kind kind = Kind::Point;
    std::array<Vec3, 8> vertices{};
    int vertexCount = 0;
    float radius = 0;
    std::array<Vec3, 3> faceNormals{};
    int faceCount = 0;
    std::array<Vec3, 3> edges{};
    int edgeCount = 0;
    Vec3 centre;

    static ConvexShape Sphere(Vec3 center, float radius);
    static ConvexShape Capsule(Vec3 a, Vec3 b, float radius);
    static ConvexShape Box(const Obb& box);
    static ConvexShape Triangle(Vec3 a, Vec3 b, Vec3 c);
    /// World-aligned box around the whole solid.
    Bounds bounds() const;
    /// The core's vertex furthest along `direction`.
    Vec3 Support(Vec3 direction) const;
    /// Half the thinnest size of the solid (how far it may move in one go without passing through a wall).
    float thickness() const;
};

/// Where a ray or swept sphere first meets a solid: travel distance of the origin, the touched
/// point on the solid's surface and the surface normal there.
struct CastHit {
    float distance = 0;
    Vec3 point;
    Vec3 normal;
};

/// StartsInside: the ray (or sphere) begins inside the solid; such solids are not reported.
enum class CastResult { Miss, Hit, StartsInside };

/// `direction` must be a unit vector. A `radius` above 0 sweeps a sphere instead of a ray.
CastResult CastCapsule(Vec3 a, Vec3 b, float capsuleRadius, float radius, Vec3 origin, Vec3 direction,
                       float maxDistance, CastHit& hit);
/// A ray only hits a box face with an area: a box flattened to a line or a point is never hit by rays.
CastResult CastBox(const Obb& box, float radius, Vec3 origin, Vec3 direction, float maxDistance, CastHit& hit);
/// Triangles are two-sided; the normal faces the caster.
CastResult CastTriangle(Vec3 a, Vec3 b, Vec3 c, float radius, Vec3 origin, Vec3 direction, float maxDistance,
                        CastHit& hit);
/// Whether a ray meets a world-aligned box within `maxDistance` (starting inside counts).
bool RayMeetsBounds(const Bounds& bounds, Vec3 origin, Vec3 direction, float maxDistance);
/// A ray made ready for many box tests, answering exactly as RayMeetsBounds does.
struct RayBoxTest {
    RayBoxTest(Vec3 origin, Vec3 direction, float maxDistance);
    /// Whether the ray meets the box [lo, hi] within the distance; `entry` is where it first is inside.
    bool Meets(Vec3 lo, Vec3 hi, float& entry) const {
        const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
        float tMin = 0, tMax = maxDistance;
        bool inside = true;  // within the slabs of the axes the ray runs along
        // No early exits: the answer is the same, and the tree's many tests run without branch misses.
        for (int i = 0; i < 3; ++i) {
            if (parallel[i]) {
                inside &= (origin[i] >= l[i]) & (origin[i] <= h[i]);
                continue;
            }
            float t1 = (l[i] - origin[i]) * inverse[i], t2 = (h[i] - origin[i]) * inverse[i];
            tMin = std::max(tMin, std::min(t1, t2));
            tMax = std::min(tMax, std::max(t1, t2));
        }
        entry = tMin;
        return inside && tMin <= tMax;
    }

    float origin[3], inverse[3], maxDistance;
    bool parallel[3];
};

/// Closest distance between the cores of two shapes (radii ignored) with the witness points; 0 when they meet.
float CoreDistance(const ConvexShape& a, const ConvexShape& b, Vec3& pointA, Vec3& pointB);

/// Contact of two solids. `normal` points from b towards a (the way a must move to leave b);
/// `separation` is the gap, negative while they overlap; `point` lies between the two surfaces.
struct Contact {
    Vec3 normal{0, 1, 0};
    float separation = 0;
    Vec3 point;
};
/// True when the solids are closer than `margin`, with the contact filled in.
bool Collide(const ConvexShape& a, const ConvexShape& b, float margin, Contact& contact);
/// Whether the solids overlap or touch.
bool Overlap(const ConvexShape& a, const ConvexShape& b);

}  // namespace engine::geometry

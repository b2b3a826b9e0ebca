/*
 * Answers three kinds of question about convex solids: where a ray or moving sphere first meets
 * one, how far apart two are, and how two touch. Casts turn a moving sphere into a ray against a
 * solid grown by the sphere's radius, then take the nearest hit among simple pieces. Distance and
 * contact see a solid as a core plus a radius: CoreDistance searches the cores with GJK, and
 * Collide uses its witness points while the cores are apart and turns to the separating axes of
 * CoreDepth once they meet. No state is kept between calls, and hit and contact outputs carry a
 * result only when the call reports Hit or true.
 */
#include "engine/physics/CollisionGeometry.h"

#include <cmath>
#include <limits>

namespace engine::geometry {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Compared with a direction component in the box tests but with a squared length in RayCapsule,
// where it stands for a sideways part of about 1e-4.
constexpr float kParallel = 1e-8f;

float Dot(Vec3 a, Vec3 b) { return Vec3::Dot(a, b); }
Vec3 Cross(Vec3 a, Vec3 b) { return Vec3::Cross(a, b); }

// ---- casts ----

// Ray against a sphere; `r` already includes the swept radius.
CastResult RaySphere(Vec3 center, float r, Vec3 o, Vec3 d, float maxDistance, float& t, Vec3& normal) {
    // Solves t² + 2bt + c = 0, which relies on d being a unit vector. Centre 0, r 1, origin
    // (-3,0,0) and direction +x give c = 8, b = -3, disc = 1 and a hit at t = 2.
    Vec3 m = o - center;
    float c = Dot(m, m) - r * r;
    if (c <= 0) return CastResult::StartsInside;
    float b = Dot(m, d);
    // The origin is outside at this point, so a ray heading away from the centre cannot reach the
    // sphere.
    if (b > 0) return CastResult::Miss;
    float disc = b * b - c;
    if (disc < 0) return CastResult::Miss;
    float hitT = -b - std::sqrt(disc);
    if (hitT < 0) hitT = 0;
    if (hitT > maxDistance) return CastResult::Miss;
    t = hitT;
    normal = (o + d * hitT - center).Normalized();
    return CastResult::Hit;
}

// Position along a-b, from 0 to 1, of the point nearest p. For a = (0,0,0), b = (4,0,0), p =
// (1,5,0) it is 4 / 16 = 0.25. A segment without length gives 0 instead of dividing by zero.
float SegmentParameter(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = Dot(ab, ab);
    if (len2 <= 0) return 0;
    return Mathf::Clamp01(Dot(p - a, ab) / len2);
}

// Ray against a capsule (segment a-b grown by r): the cylinder between the caps, then both caps.
CastResult RayCapsule(Vec3 a, Vec3 b, float r, Vec3 o, Vec3 d, float maxDistance, float& t, Vec3& normal) {
    if (r <= 0) return CastResult::Miss;
    float s0 = SegmentParameter(a, b, o);
    Vec3 nearest = a + (b - a) * s0;
    // Distance to the core segment covers the cylinder and both caps in one test, and the surface
    // itself counts as inside.
    if ((o - nearest).SqrMagnitude() <= r * r) return CastResult::StartsInside;

    float best = kInf;
    Vec3 bestNormal;
    Vec3 axis = b - a;
    float length = axis.Magnitude();
    // A capsule without length has no cylinder and no usable axis; the cap spheres below then do
    // all the work.
    if (length > 1e-6f) {
        Vec3 u = axis / length;
        Vec3 w = o - a;
        // Removing the part along the axis leaves a flat problem: a ray against a circle of radius
        // r. The resulting t is still a distance along the full ray.
        Vec3 dPerp = d - u * Dot(d, u);
        Vec3 wPerp = w - u * Dot(w, u);
        float qa = Dot(dPerp, dPerp);
        // A ray running along the axis cannot cross the side wall, and qa would be close to zero
        // in the division; only the caps can be hit.
        if (qa > kParallel) {
            float qb = 2 * Dot(wPerp, dPerp);
            float qc = Dot(wPerp, wPerp) - r * r;
            float disc = qb * qb - 4 * qa * qc;
            if (disc >= 0) {
                // Only the entering root matters. If it is negative, the origin is already within
                // the endless cylinder or past it, so any entry into the capsule is through a cap.
                float hitT = (-qb - std::sqrt(disc)) / (2 * qa);
                if (hitT >= 0) {
                    float along = Dot(w + d * hitT, u);
                    // The quadratic describes an endless cylinder, so hits beyond either end are
                    // dropped and left to the caps.
                    if (along >= 0 && along <= length && hitT <= maxDistance) {
                        best = hitT;
                        Vec3 p = o + d * hitT;
                        bestNormal = (p - (a + u * along)).Normalized();
                    }
                }
            }
        }
    }
    // The caps are tested as whole spheres. Their inner halves lie within the cylinder and cannot
    // be reached before its wall, so the smallest distance is on the outer surface.
    for (Vec3 cap : {a, b}) {
        float capT;
        Vec3 capNormal;
        if (RaySphere(cap, r, o, d, maxDistance, capT, capNormal) == CastResult::Hit && capT < best) {
            best = capT;
            bestNormal = capNormal;
        }
    }
    if (best == kInf) return CastResult::Miss;
    t = best;
    normal = bestNormal;
    return CastResult::Hit;
}

// Ray against a box given in its own frame (centre at the origin, axes x, y, z).
CastResult RayLocalBox(Vec3 half, Vec3 o, Vec3 d, float maxDistance, bool requireFaceArea, float& t,
                       Vec3& normal) {
    // Intersects the ray's intervals inside the three pairs of face planes. With half extents 1,
    // origin (-3,0,0) and direction +x, the x interval is 2 to 4, so the hit is at 2 with normal
    // (-1,0,0).
    const float oc[3] = {o.x, o.y, o.z};
    const float dc[3] = {d.x, d.y, d.z};
    const float hc[3] = {half.x, half.y, half.z};
    if (std::fabs(oc[0]) <= hc[0] && std::fabs(oc[1]) <= hc[1] && std::fabs(oc[2]) <= hc[2])
        return CastResult::StartsInside;
    float tMin = -kInf, tMax = kInf;
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of planes does not cross them: it misses if it starts
        // outside them, and otherwise the axis sets no limit.
        if (std::fabs(dc[i]) < kParallel) {
            if (std::fabs(oc[i]) > hc[i]) return CastResult::Miss;
            continue;
        }
        float inv = 1.0f / dc[i];
        float t1 = (-hc[i] - oc[i]) * inv;
        float t2 = (hc[i] - oc[i]) * inv;
        float sign = -1;  // entering through the -half face
        // A ray travelling towards the negative side meets the +half plane first. From x = 3 along
        // -x with half extent 1, t1 = 4 and t2 = 2 swap, and the normal's sign becomes +1.
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The ray is inside the box only after its latest entry, so that axis supplies the normal.
        // On a tie the earlier axis keeps it.
        if (t1 > tMin) {
            tMin = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return CastResult::Miss;
    }
    // No entering axis means the direction had no usable component. The origin is outside here, so
    // a negative entry puts the box behind the ray.
    if (enterAxis < 0 || tMin < 0 || tMin > maxDistance) return CastResult::Miss;
    // The two other half extents span the entered face. For half extents (1,0,1), entry along x
    // gives 0 * 1 and misses, while entry along y gives 1 * 1 and hits.
    if (requireFaceArea && hc[(enterAxis + 1) % 3] * hc[(enterAxis + 2) % 3] <= 0) return CastResult::Miss;
    t = tMin;
    float n[3] = {0, 0, 0};
    n[enterAxis] = enterSign;
    normal = {n[0], n[1], n[2]};
    return CastResult::Hit;
}

// Ray against a triangle, both sides.
bool RayTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 o, Vec3 d, float maxDistance, float& t, Vec3& normal) {
    // Möller–Trumbore: solves for the distance and the weights u of b and v of c together, without
    // first finding the plane point.
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = Cross(d, e2);
    float det = Dot(e1, p);
    // The determinant vanishes when the ray runs parallel to the plane or the triangle has no
    // area; both count as a miss.
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    Vec3 s = o - a;
    float u = Dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    Vec3 q = Cross(s, e1);
    float v = Dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    float hitT = Dot(e2, q) * inv;
    if (hitT < 0 || hitT > maxDistance) return false;
    t = hitT;
    normal = Cross(e1, e2).Normalized();
    // The winding decides which way the cross product points, so it is flipped to face the caster
    // whichever side is hit.
    if (Dot(normal, d) > 0) normal = -normal;
    return true;
}

// Runs one cast of a union of solids and keeps the nearest hit.
template <class F>
void Keep(F&& cast, float& best, Vec3& bestNormal, bool& inside) {
    float t = 0;
    Vec3 normal;
    CastResult result = cast(t, normal);
    // Starting inside is recorded rather than returned, because the caller must let it outweigh
    // hits on the other pieces.
    if (result == CastResult::StartsInside) inside = true;
    if (result == CastResult::Hit && t < best) {
        best = t;
        bestNormal = normal;
    }
}

// ---- distance (GJK) ----

struct SimplexVertex {
    // w is a - b, a point of the difference of the two cores. The source points are kept so that
    // the weights found for w also rebuild the witness points.
    Vec3 w, a, b;
};

struct Simplex {
    // The first count entries are in use, and after a solver has run their lambdas sum to 1. Four
    // vertices exist only between adding a point and SolveTetrahedron.
    std::array<SimplexVertex, 4> v;
    std::array<float, 4> lambda{};
    int count = 0;
};

// The furthest point of the difference a - b along a direction pairs a's furthest vertex that way
// with b's furthest vertex the opposite way.
SimplexVertex SupportOf(const ConvexShape& a, const ConvexShape& b, Vec3 direction) {
    Vec3 pa = a.Support(direction);
    Vec3 pb = b.Support(-direction);
    return {pa - pb, pa, pb};
}

void Keep1(Simplex& s, int i) {
    s.v[0] = s.v[static_cast<size_t>(i)];
    s.lambda[0] = 1;
    s.count = 1;
}

void Keep2(Simplex& s, int i, int j, float li, float lj) {
    // Both vertices are copied before any slot is written, since i and j may themselves name slots
    // 0 or 1.
    SimplexVertex vi = s.v[static_cast<size_t>(i)], vj = s.v[static_cast<size_t>(j)];
    s.v[0] = vi;
    s.v[1] = vj;
    s.lambda[0] = li;
    s.lambda[1] = lj;
    s.count = 2;
}

// Closest point of segment (i, j) to the origin, dropping an end that does not support it. For a =
// (1,-1,0) and b = (1,3,0), t = 4 / 16 = 0.25, so the weights 0.75 and 0.25 give (1,0,0).
void SolveSegment(Simplex& s, int i, int j) {
    Vec3 a = s.v[static_cast<size_t>(i)].w, b = s.v[static_cast<size_t>(j)].w;
    Vec3 ab = b - a;
    float len2 = Dot(ab, ab);
    if (len2 <= 1e-20f) return Keep1(s, i);
    float t = -Dot(a, ab) / len2;
    if (t <= 0) return Keep1(s, i);
    if (t >= 1) return Keep1(s, j);
    Keep2(s, i, j, 1 - t, t);
}

// Closest point of triangle (i, j, k) to the origin; keeps the sub-simplex that supports it.
void SolveTriangle(Simplex& s, int i, int j, int k) {
    // Tests corner regions and edge regions before the face, so the simplex shrinks to the
    // vertices that matter. The copies are needed because the final writes reorder the slots.
    SimplexVertex vi = s.v[static_cast<size_t>(i)], vj = s.v[static_cast<size_t>(j)],
                  vk = s.v[static_cast<size_t>(k)];
    Vec3 a = vi.w, b = vj.w, c = vk.w;
    Vec3 ab = b - a, ac = c - a;
    // d1 to d6 measure how far the origin lies from each corner along ab and ac; their signs tell
    // which region it falls in.
    float d1 = -Dot(ab, a), d2 = -Dot(ac, a);
    if (d1 <= 0 && d2 <= 0) return Keep1(s, i);
    float d3 = -Dot(ab, b), d4 = -Dot(ac, b);
    if (d3 >= 0 && d4 <= d3) return Keep1(s, j);
    // vc, and vb and va below, are the unscaled weights of c, b and a. One that is zero or
    // negative puts the origin on or beyond the edge opposite that corner.
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        float t = d1 / (d1 - d3);
        return Keep2(s, i, j, 1 - t, t);
    }
    float d5 = -Dot(ab, c), d6 = -Dot(ac, c);
    if (d6 >= 0 && d5 <= d6) return Keep1(s, k);
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        float t = d2 / (d2 - d6);
        return Keep2(s, i, k, 1 - t, t);
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        float t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return Keep2(s, j, k, 1 - t, t);
    }
    float sum = va + vb + vc;
    // The sum is the squared length of the triangle's cross product, so for a sliver the division
    // below would blow up.
    if (std::fabs(sum) <= 1e-20f) {  // degenerate: the best of the three edges
        Simplex best;
        float bestDist = kInf;
        for (auto [p, q] : {std::pair{i, j}, std::pair{i, k}, std::pair{j, k}}) {
            // Each edge works on its own copy because SolveSegment moves vertices into the first
            // slots.
            Simplex trial = s;
            SolveSegment(trial, p, q);
            Vec3 point;
            for (int n = 0; n < trial.count; ++n) point += trial.v[static_cast<size_t>(n)].w * trial.lambda[static_cast<size_t>(n)];
            if (point.SqrMagnitude() < bestDist) {
                bestDist = point.SqrMagnitude();
                best = trial;
            }
        }
        s = best;
        return;
    }
    float v = vb / sum, w = vc / sum;
    s.v[0] = vi;
    s.v[1] = vj;
    s.v[2] = vk;
    s.lambda[0] = 1 - v - w;
    s.lambda[1] = v;
    s.lambda[2] = w;
    s.count = 3;
}

// Valid only after a solver has set the weights for the current vertices.
Vec3 ClosestOf(const Simplex& s) {
    Vec3 p;
    for (int i = 0; i < s.count; ++i) p += s.v[static_cast<size_t>(i)].w * s.lambda[static_cast<size_t>(i)];
    return p;
}

// Returns false when the origin lies inside the tetrahedron.
bool SolveTetrahedron(Simplex& s) {
    // Each row names the three corners of a face, then the vertex opposite it.
    const int faces[4][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
    Simplex best;
    float bestDist = kInf;
    bool anyOutside = false;
    for (const auto& f : faces) {
        Vec3 a = s.v[static_cast<size_t>(f[0])].w, b = s.v[static_cast<size_t>(f[1])].w,
             c = s.v[static_cast<size_t>(f[2])].w, d = s.v[static_cast<size_t>(f[3])].w;
        Vec3 n = Cross(b - a, c - a);
        float signOrigin = -Dot(a, n);
        float signOpposite = Dot(d - a, n);
        float scale = n.Magnitude() * std::max((d - a).Magnitude(), 1e-6f);
        bool degenerate = std::fabs(signOpposite) <= 1e-7f * std::max(scale, 1e-12f);
        // The origin on the same side as the opposite vertex means this face does not separate it.
        // A product of signs is used, so the winding of the face is irrelevant. For a flat
        // tetrahedron that side is unreliable, so the face is solved anyway and the simplex is not
        // reported as enclosing the origin.
        if (!degenerate && signOrigin * signOpposite >= 0) continue;
        anyOutside = true;
        // The nearest of the separating faces wins; solving it also cuts the simplex to at most
        // three vertices, which frees the fourth slot for the next step.
        Simplex trial = s;
        SolveTriangle(trial, f[0], f[1], f[2]);
        float dist = ClosestOf(trial).SqrMagnitude();
        if (dist < bestDist) {
            bestDist = dist;
            best = trial;
        }
    }
    if (!anyOutside) return false;
    s = best;
    return true;
}

// ---- penetration (separating axes) ----

void Project(const ConvexShape& s, Vec3 axis, float& lo, float& hi) {
    // Covers the vertices only; the radius is left out and subtracted later by Collide.
    lo = kInf;
    hi = -kInf;
    for (int i = 0; i < s.vertexCount; ++i) {
        float p = Dot(s.vertices[static_cast<size_t>(i)], axis);
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
}

// Signed depth along the best axis of the cores (positive = overlapping); normal from b to a.
float CoreDepth(const ConvexShape& a, const ConvexShape& b, Vec3& normal) {
    // Two boxes need the most axes among the shapes built below: 3 + 3 face normals and 9 edge
    // pairs, 15 in all.
    std::array<Vec3, 24> axes;
    int count = 0;
    auto add = [&](Vec3 axis) {
        // Parallel edges have a cross product near zero, which gives no axis. The others are
        // scaled to unit length so that depths along different axes can be compared.
        float len = axis.Magnitude();
        if (len > 1e-6f && count < static_cast<int>(axes.size())) axes[static_cast<size_t>(count++)] = axis / len;
    };
    for (int i = 0; i < a.faceCount; ++i) add(a.faceNormals[static_cast<size_t>(i)]);
    for (int i = 0; i < b.faceCount; ++i) add(b.faceNormals[static_cast<size_t>(i)]);
    // Face normals alone miss the case of two solids touching edge against edge; the cross
    // products add those directions.
    for (int i = 0; i < a.edgeCount; ++i)
        for (int j = 0; j < b.edgeCount; ++j) add(Cross(a.edges[static_cast<size_t>(i)], b.edges[static_cast<size_t>(j)]));
    if (a.faceCount + b.faceCount == 0) {
        // Points and segments have no faces: try the line between them and the world axes.
        add(a.centre - b.centre);
        add(Vec3::up());
        add(Vec3::right());
        add(Vec3::forward());
    }
    float best = kInf;
    normal = Vec3::up();
    for (int i = 0; i < count; ++i) {
        Vec3 axis = axes[static_cast<size_t>(i)];
        float loA, hiA, loB, hiB;
        Project(a, axis, loA, hiA);
        Project(b, axis, loB, hiB);
        // If a spans 0 to 2 and b spans 1.5 to 4, moving a back takes 0.5 and moving it ahead
        // takes 4. The depth is 0.5 and the normal is -axis, the shorter way out.
        float pushBack = hiA - loB;   // a moves along -axis
        float pushAhead = hiB - loA;  // a moves along +axis
        float depth = std::min(pushBack, pushAhead);
        if (depth < best) {
            best = depth;
            normal = pushBack < pushAhead ? -axis : axis;
        }
    }
    return best;
}

}  // namespace

// ---- shapes ----

ConvexShape ConvexShape::Sphere(Vec3 center, float radius) {
    ConvexShape s;
    s.kind = Kind::Point;
    s.vertices[0] = center;
    s.vertexCount = 1;
    s.radius = radius;
    s.centre = center;
    return s;
}

ConvexShape ConvexShape::Capsule(Vec3 a, Vec3 b, float radius) {
    ConvexShape s;
    s.kind = Kind::Segment;
    s.vertices[0] = a;
    s.vertices[1] = b;
    s.vertexCount = 2;
    s.radius = radius;
    s.edges[0] = b - a;
    // A capsule with coinciding ends acts as a sphere: it has no edge direction to offer as an
    // axis.
    s.edgeCount = (b - a).SqrMagnitude() > 1e-12f ? 1 : 0;
    s.centre = (a + b) * 0.5f;
    return s;
}

ConvexShape ConvexShape::Box(const Obb& box) {
    ConvexShape s;
    s.kind = Kind::Box;
    Vec3 ex = box.axes[0] * box.half.x, ey = box.axes[1] * box.half.y, ez = box.axes[2] * box.half.z;
    int n = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) s.vertices[static_cast<size_t>(n++)] = box.center + ex * sx + ey * sy + ez * sz;
    s.vertexCount = 8;
    for (int i = 0; i < 3; ++i) {
        // Opposite faces and parallel edges share a direction, so the three axes stand for all six
        // normals and all twelve edges.
        s.faceNormals[static_cast<size_t>(i)] = box.axes[static_cast<size_t>(i)];
        s.edges[static_cast<size_t>(i)] = box.axes[static_cast<size_t>(i)];
    }
    s.faceCount = 3;
    s.edgeCount = 3;
    s.centre = box.center;
    return s;
}

ConvexShape ConvexShape::Triangle(Vec3 a, Vec3 b, Vec3 c) {
    ConvexShape s;
    s.kind = Kind::Triangle;
    s.vertices[0] = a;
    s.vertices[1] = b;
    s.vertices[2] = c;
    s.vertexCount = 3;
    Vec3 n = Cross(b - a, c - a);
    // The normal is stored without scaling, as CoreDepth scales it. A triangle without area has no
    // face, but its edges still supply axes.
    s.faceCount = n.SqrMagnitude() > 1e-20f ? 1 : 0;
    s.faceNormals[0] = n;
    s.edges[0] = b - a;
    s.edges[1] = c - b;
    s.edges[2] = a - c;
    s.edgeCount = 3;
    s.centre = (a + b + c) / 3.0f;
    return s;
}

Bounds ConvexShape::bounds() const {
    Vec3 lo = vertices[0], hi = vertices[0];
    for (int i = 1; i < vertexCount; ++i) {
        Vec3 v = vertices[static_cast<size_t>(i)];
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    Vec3 r{radius, radius, radius};
    // The radius widens the core's box on both sides. A capsule from (0,0,0) to (0,1,0) with
    // radius 0.5 gets centre (0,0.5,0) and size (1,2,1).
    return Bounds((lo + hi) * 0.5f, hi - lo + r * 2.0f);
}

// The length of the direction does not affect the choice, so callers need not normalise it. On a
// tie the earlier vertex wins.
Vec3 ConvexShape::Support(Vec3 direction) const {
    int best = 0;
    float bestDot = Dot(vertices[0], direction);
    for (int i = 1; i < vertexCount; ++i) {
        float d = Dot(vertices[static_cast<size_t>(i)], direction);
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    return vertices[static_cast<size_t>(best)];
}

float ConvexShape::thickness() const {
    // Spheres and capsules are thinnest across their radius. A triangle has radius 0, so its
    // thickness is 0.
    if (kind != Kind::Box) return radius;
    float smallest = kInf;
    for (int i = 0; i < 3; ++i) {
        Vec3 axis = faceNormals[static_cast<size_t>(i)];
        float lo, hi;
        // Measures the full width from the vertices along each face normal; half extents of 1,
        // 0.25 and 3 give 0.25.
        Project(*this, axis, lo, hi);
        smallest = std::min(smallest, (hi - lo) * 0.5f);
    }
    return smallest + radius;
}

// ---- casts ----

CastResult CastCapsule(Vec3 a, Vec3 b, float capsuleRadius, float radius, Vec3 origin, Vec3 direction,
                       float maxDistance, CastHit& hit) {
    float t;
    Vec3 normal;
    // A sphere moving against a capsule equals its centre moving against a capsule with both radii
    // added.
    CastResult result = RayCapsule(a, b, capsuleRadius + radius, origin, direction, maxDistance, t, normal);
    if (result != CastResult::Hit) return result;
    hit.distance = t;
    hit.normal = normal;
    // The ray ends at the moving sphere's centre, so the touched point is one radius back along
    // the normal. With radii 0.5 and 0.25 the centre stops 0.75 from the core and the point lies
    // at 0.5.
    hit.point = origin + direction * t - normal * radius;
    return result;
}

CastResult CastBox(const Obb& box, float radius, Vec3 origin, Vec3 direction, float maxDistance, CastHit& hit) {
    Vec3 rel = origin - box.center;
    // Projecting on the unit axes moves the ray into the box's frame without changing lengths, so
    // distances found there hold in world space.
    Vec3 o{Dot(rel, box.axes[0]), Dot(rel, box.axes[1]), Dot(rel, box.axes[2])};
    Vec3 d{Dot(direction, box.axes[0]), Dot(direction, box.axes[1]), Dot(direction, box.axes[2])};
    Vec3 h = box.half;
    float best = kInf;
    Vec3 bestNormal;
    bool inside = false;
    if (radius <= 0) {
        float t;
        Vec3 normal;
        CastResult r = RayLocalBox(h, o, d, maxDistance, true, t, normal);
        if (r != CastResult::Hit) return r;
        best = t;
        bestNormal = normal;
    } else {
        // The box grown by a sphere: the box widened along each axis in turn, plus a capsule per edge.
        auto widened = [&](Vec3 size) {
            // Face area is not required here, because a flattened box gains thickness once it is
            // grown by the sphere.
            Keep([&](float& t, Vec3& n) { return RayLocalBox(size, o, d, maxDistance, false, t, n); }, best, bestNormal,
                 inside);
        };
        widened({h.x + radius, h.y, h.z});
        widened({h.x, h.y + radius, h.z});
        widened({h.x, h.y, h.z + radius});
        const float hc[3] = {h.x, h.y, h.z};
        for (int axis = 0; axis < 3; ++axis) {
            // For each axis, the four sign pairs of the other two pick the four edges parallel to
            // it, twelve in total. The capsule ends also round the corners.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (float su : {-1.0f, 1.0f})
                for (float sv : {-1.0f, 1.0f}) {
                    float pa[3], pb[3];
                    pa[axis] = -hc[axis];
                    pb[axis] = hc[axis];
                    pa[u] = pb[u] = su * hc[u];
                    pa[v] = pb[v] = sv * hc[v];
                    Vec3 a{pa[0], pa[1], pa[2]}, b{pb[0], pb[1], pb[2]};
                    Keep([&](float& t, Vec3& n) { return RayCapsule(a, b, radius, o, d, maxDistance, t, n); }, best,
                         bestNormal, inside);
                }
        }
        // Being inside one piece means being inside the whole solid, so this outweighs a hit found
        // on another piece.
        if (inside) return CastResult::StartsInside;
        if (best == kInf) return CastResult::Miss;
    }
    Vec3 worldNormal = (box.axes[0] * bestNormal.x + box.axes[1] * bestNormal.y + box.axes[2] * bestNormal.z).Normalized();
    hit.distance = best;
    hit.normal = worldNormal;
    hit.point = origin + direction * best - worldNormal * radius;
    return CastResult::Hit;
}

CastResult CastTriangle(Vec3 a, Vec3 b, Vec3 c, float radius, Vec3 origin, Vec3 direction, float maxDistance,
                        CastHit& hit) {
    float t;
    Vec3 normal;
    if (radius <= 0) {
        if (!RayTriangle(a, b, c, origin, direction, maxDistance, t, normal)) return CastResult::Miss;
        hit.distance = t;
        hit.normal = normal;
        hit.point = origin + direction * t;
        return CastResult::Hit;
    }
    Vec3 n = Cross(b - a, c - a).Normalized();
    // Without a normal there are no offset faces to build, so a swept sphere misses a triangle
    // that has collapsed to a line or point.
    if (n.SqrMagnitude() == 0) return CastResult::Miss;
    // Inside the slab over the triangle?
    float height = Dot(origin - a, n);
    if (std::fabs(height) <= radius) {
        Vec3 p = origin - n * height;
        float tt;
        Vec3 nn;
        // The start is dropped onto the plane and tested with a ray from one unit above to one
        // unit below. Starts near the rim but outside the triangle are caught by the edge
        // capsules.
        if (RayTriangle(a, b, c, p + n, -n, 2.0f, tt, nn)) return CastResult::StartsInside;
    }
    float best = kInf;
    Vec3 bestNormal;
    bool inside = false;
    for (float side : {-1.0f, 1.0f}) {
        // The grown triangle is bounded by two copies moved out by the radius on either side,
        // joined by rounded edges.
        Vec3 offset = n * (radius * side);
        if (RayTriangle(a + offset, b + offset, c + offset, origin, direction, maxDistance, t, normal) && t < best) {
            best = t;
            bestNormal = normal;
        }
    }
    // Plain pairs, not structured bindings: clang 14 cannot capture a binding in a lambda.
    for (const std::pair<Vec3, Vec3>& edge : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
        Keep([&](float& tt, Vec3& nn) {
            return RayCapsule(edge.first, edge.second, radius, origin, direction, maxDistance, tt, nn);
        }, best, bestNormal, inside);
    if (inside) return CastResult::StartsInside;
    if (best == kInf) return CastResult::Miss;
    hit.distance = best;
    hit.normal = bestNormal;
    hit.point = origin + direction * best - bestNormal * radius;
    return CastResult::Hit;
}

bool RayMeetsBounds(const Bounds& bounds, Vec3 origin, Vec3 direction, float maxDistance) {
    // The test demands an entry distance, which this yes-or-no form discards.
    float entry;
    return RayBoxTest(origin, direction, maxDistance).Meets(bounds.min(), bounds.max(), entry);
}

RayBoxTest::RayBoxTest(Vec3 o, Vec3 direction, float maxDistance_)
    : origin{o.x, o.y, o.z}, inverse{}, maxDistance(maxDistance_), parallel{} {
    const float d[3] = {direction.x, direction.y, direction.z};
    for (int i = 0; i < 3; ++i) {
        parallel[i] = std::fabs(d[i]) < kParallel;
        // Meets skips the inverse on parallel axes and checks the position instead. The zero
        // avoids an infinite inverse, which would give NaN when multiplied by a zero offset.
        inverse[i] = parallel[i] ? 0.0f : 1.0f / d[i];
    }
}

// ---- distance and contact ----

float CoreDistance(const ConvexShape& a, const ConvexShape& b, Vec3& pointA, Vec3& pointB) {
    Simplex s;
    Vec3 start = a.centre - b.centre;
    // Coinciding centres give no direction to search along, so an arbitrary one starts the search.
    if (start.SqrMagnitude() < 1e-12f) start = Vec3::right();
    s.v[0] = SupportOf(a, b, -start);
    s.lambda[0] = 1;
    s.count = 1;
    Vec3 v = s.v[0].w;
    // v is the point of the difference a - b nearest the origin so far, and its length is the
    // current distance. The fixed limit ends the search even if rounding prevents it from
    // settling.
    for (int iteration = 0; iteration < 64; ++iteration) {
        float vv = v.SqrMagnitude();
        if (vv < 1e-14f) break;
        SimplexVertex next = SupportOf(a, b, -v);
        // The new point lies hardly closer to the origin along v than v itself, so v is the
        // closest point to within a relative 1e-6.
        if (vv - Dot(v, next.w) <= 1e-6f * vv) break;
        bool duplicate = false;
        for (int i = 0; i < s.count; ++i)
            if ((s.v[static_cast<size_t>(i)].w - next.w).SqrMagnitude() < 1e-14f) duplicate = true;
        // Adding a vertex the simplex already holds would flatten it and bring no progress.
        if (duplicate) break;
        Simplex before = s;
        // The solvers leave at most three vertices, so the new one fits in the four slots.
        s.v[static_cast<size_t>(s.count)] = next;
        s.count++;
        bool outside = true;
        switch (s.count) {
            case 2: SolveSegment(s, 0, 1); break;
            case 3: SolveTriangle(s, 0, 1, 2); break;
            default: outside = SolveTetrahedron(s); break;
        }
        if (!outside) {
            // Overlapping cores have no closest pair, so both outputs get the midpoint of the
            // centres. Callers should rely on the returned 0, not on these points.
            pointA = pointB = (a.centre + b.centre) * 0.5f;
            return 0;
        }
        Vec3 closer = ClosestOf(s);
        if (closer.SqrMagnitude() >= vv) {  // no progress: keep the previous answer
            s = before;
            break;
        }
        v = closer;
    }
    pointA = pointB = Vec3{};
    for (int i = 0; i < s.count; ++i) {
        // The weights that give the closest point of the difference also give the matching point
        // on each core.
        pointA += s.v[static_cast<size_t>(i)].a * s.lambda[static_cast<size_t>(i)];
        pointB += s.v[static_cast<size_t>(i)].b * s.lambda[static_cast<size_t>(i)];
    }
    float dist = (pointA - pointB).Magnitude();
    return dist < 1e-7f ? 0 : dist;
}

bool Collide(const ConvexShape& a, const ConvexShape& b, float margin, Contact& contact) {
    Vec3 pa, pb;
    float dist = CoreDistance(a, b, pa, pb);
    // The direction between the witness points is usable only while the cores are clearly apart;
    // below this distance the division would magnify rounding.
    if (dist > 1e-5f) {
        float separation = dist - a.radius - b.radius;
        if (separation > margin) return false;
        Vec3 n = (pa - pb) / dist;
        contact.normal = n;
        contact.separation = separation;
        // Halfway between the two surfaces. With a at (3,0,0) radius 1 and b at the origin radius
        // 1.5, the gap is 0.5 and the surfaces at x = 2 and 1.5 give x = 1.75.
        contact.point = ((pa - n * a.radius) + (pb + n * b.radius)) * 0.5f;
        return true;
    }
    Vec3 n;
    float depth = CoreDepth(a, b, n);
    // The radii deepen the overlap of the cores: a depth of 0.2 with radii 0 and 0.5 gives a
    // separation of -0.7.
    float separation = -depth - a.radius - b.radius;
    if (separation > margin) return false;
    contact.normal = n;
    contact.separation = separation;
    // Takes the vertex of each solid that reaches furthest into the other, moved out to the
    // surface by its radius.
    Vec3 deepA = a.Support(-n) - n * a.radius;
    Vec3 deepB = b.Support(n) + n * b.radius;
    contact.point = (deepA + deepB) * 0.5f;
    return true;
}

bool Overlap(const ConvexShape& a, const ConvexShape& b) {
    Vec3 pa, pb;
    // The small allowance lets solids that just touch count as overlapping despite rounding.
    return CoreDistance(a, b, pa, pb) <= a.radius + b.radius + 1e-6f;
}

}  // namespace engine::geometry

#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

/// A 2D point or direction in doubles, for geometry where float rounding would flip inside and
/// outside answers (points on edges and corners of confiners and navigation polygons).
struct Vec2d {
    double x = 0, y = 0;
};

inline Vec2d operator+(Vec2d a, Vec2d b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2d operator-(Vec2d a, Vec2d b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2d operator*(Vec2d a, double s) { return {a.x * s, a.y * s}; }
inline double Dot(Vec2d a, Vec2d b) { return a.x * b.x + a.y * b.y; }
/// The z of the 3D cross product: positive when `b` turns counter-clockwise from `a`.
inline double Cross(Vec2d a, Vec2d b) { return a.x * b.y - a.y * b.x; }
inline double Length(Vec2d a) { return std::sqrt(Dot(a, a)); }

/// The point of segment a-b nearest to `p` (`a` for an empty segment).
inline Vec2d ClosestOnSegment(Vec2d p, Vec2d a, Vec2d b) {
    Vec2d ab = b - a;
    double len2 = Dot(ab, ab);
    if (len2 <= 0) return a;
    return a + ab * std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0);
}

/// Adds to `ts` the parameters t along a->b where the segment meets an edge of the closed ring
/// `pts` (each edge, wrapping): crossings and touches with t within [-slack, 1 + slack], clamped
/// to [0, 1], and the inner ends of collinear overlaps.
inline void SegmentCrossings(Vec2d a, Vec2d b, const std::vector<Vec2d>& pts, double slack, std::vector<double>& ts) {
    Vec2d r = b - a;
    double rLen = Length(r);
    if (rLen <= 0 || pts.size() < 2) return;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        Vec2d c = pts[j], d = pts[i];
        Vec2d s = d - c;
        double sLen = Length(s);
        if (sLen <= 0) continue;
        double denom = Cross(r, s);
        if (std::fabs(denom) > 1e-12 * rLen * sLen) {
            double t = Cross(c - a, s) / denom;
            double u = Cross(c - a, r) / denom;
            if (t >= -slack && t <= 1 + slack && u >= -1e-12 && u <= 1 + 1e-12) ts.push_back(std::clamp(t, 0.0, 1.0));
        } else if (std::fabs(Cross(c - a, r)) <= 1e-12 * rLen * std::max(1.0, Length(c - a))) {
            for (Vec2d e : {c, d}) {
                double t = Dot(e - a, r) / (rLen * rLen);
                if (t > 0 && t < 1) ts.push_back(t);
            }
        }
    }
}

}  // namespace engine

/*
 * Answers geometric questions about a closed corner list, whose last corner joins the first, and
 * cuts such outlines into convex pieces. Decompose first cleans the corners and makes them run
 * counterclockwise, since its ear and merge tests read a positive cross product as a left turn. It
 * then clips triangles off a shrinking ring and joins neighbouring pieces while the result stays
 * convex and within the corner limit.
 */
#include "engine/physics2d/Polygon2D.h"

#include <algorithm>
#include <cmath>

namespace engine::polygon2d {
namespace {

// Twice the signed area of triangle o, a, b, positive for a left turn. For (0,0), (1,0), (0,1) it
// gives 1; swapping the last two gives -1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Strictly inside triangle abc (counterclockwise); points on its edges do not block an ear.
bool InsideTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    constexpr float eps = 1e-9f;
    return Cross(a, b, p) > eps && Cross(b, c, p) > eps && Cross(c, a, p) > eps;
}

// Looks for a right turn along a counterclockwise list; the small negative tolerance lets straight
// corners and rounding noise pass.
bool IsConvex(const std::vector<Vec2>& poly) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) < -1e-7f) return false;
    return true;
}

// Drops repeated and collinear corners.
std::vector<Vec2> Clean(const std::vector<Vec2>& outline) {
    std::vector<Vec2> pts;
    for (Vec2 p : outline)
        if (pts.empty() || (p - pts.back()).SqrMagnitude() > 1e-12f) pts.push_back(p);
    while (pts.size() > 1 && (pts.front() - pts.back()).SqrMagnitude() <= 1e-12f) pts.pop_back();
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            size_t n = pts.size();
            Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            // The cross product is both edge lengths times the sine of the turn, so scaling by the
            // lengths makes the limit one on angle, not size.
            float scale = std::max((b - a).Magnitude() * (c - b).Magnitude(), 1e-12f);
            if (std::fabs(Cross(a, b, c)) <= 1e-6f * scale) {
                pts.erase(pts.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
        }
    }
    return pts;
}

// Joins two convex pieces along a shared edge when the result stays convex and small enough.
bool TryMerge(const std::vector<Vec2>& a, const std::vector<Vec2>& b, int maxVertices, std::vector<Vec2>& merged) {
    // The two ends of the shared edge count once: two triangles make 3 + 3 - 2 = 4 corners.
    if (static_cast<int>(a.size() + b.size()) - 2 > maxVertices) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        Vec2 p = a[i], q = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            // Both pieces run counterclockwise, so a shared edge appears in opposite directions.
            // Exact equality is enough because the corners are copies from one ring.
            if (!(b[j] == q && b[(j + 1) % b.size()] == p)) continue;
            merged.clear();
            // a from q round to p, then b's corners strictly between p and q.
            for (size_t k = 0; k < a.size(); ++k) merged.push_back(a[(i + 1 + k) % a.size()]);
            for (size_t k = 2; k < b.size(); ++k) merged.push_back(b[(j + k) % b.size()]);
            return IsConvex(merged);
        }
    }
    return false;
}

}  // namespace

float SignedArea(const std::vector<Vec2>& outline) {
    float area = 0;
    for (size_t i = 0, n = outline.size(); i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

bool Contains(const std::vector<Vec2>& outline, Vec2 p) {
    bool inside = false;
    for (size_t i = 0, n = outline.size(), j = n - 1; i < n; j = i++) {
        Vec2 a = outline[i], b = outline[j];
        // Flips for each edge that a ray going right from p crosses. The first test also
        // guarantees that the ends differ in height, so the division is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

Vec2 ClosestOnOutline(const std::vector<Vec2>& outline, Vec2 p) {
    Vec2 best = outline.empty() ? p : outline[0];
    float bestDist = (best - p).SqrMagnitude();
    for (size_t i = 0, n = outline.size(); i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        Vec2 ab = b - a;
        float len2 = Vec2::Dot(ab, ab);
        // The projection of p onto the edge, held between its ends; a zero-length edge uses its
        // start.
        float t = len2 > 0 ? Mathf::Clamp01(Vec2::Dot(p - a, ab) / len2) : 0.0f;
        Vec2 q = a + ab * t;
        float d = (q - p).SqrMagnitude();
        if (d < bestDist) {
            bestDist = d;
            best = q;
        }
    }
    return best;
}

bool Decompose(const std::vector<Vec2>& outline, int maxVertices, std::vector<std::vector<Vec2>>& pieces) {
    pieces.clear();
    std::vector<Vec2> pts = Clean(outline);
    if (pts.size() < 3) return false;
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    if (IsConvex(pts) && static_cast<int>(pts.size()) <= maxVertices) {
        pieces.push_back(pts);
        return true;
    }

    // Ear clipping, then merging neighbours back into larger convex pieces.
    std::vector<std::vector<Vec2>> triangles;
    std::vector<Vec2> ring = pts;
    bool complete = true;
    while (ring.size() > 3) {
        bool clipped = false;
        size_t n = ring.size();
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (Cross(a, b, c) <= 1e-9f) continue;
            bool blocked = false;
            for (size_t k = 0; k < n && !blocked; ++k) {
                if (k == i || k == (i + n - 1) % n || k == (i + 1) % n) continue;
                blocked = InsideTriangle(a, b, c, ring[k]);
            }
            if (blocked) continue;
            triangles.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // A full pass without an ear ends the clipping; the triangles found so far are still
        // merged and handed back, with false as the result.
        if (!clipped) {
            complete = false;
            break;
        }
    }
    if (complete && Cross(ring[0], ring[1], ring[2]) > 1e-9f) triangles.push_back(ring);
    else if (complete) complete = false;

    pieces = std::move(triangles);
    bool merged = true;
    // Each join removes one piece and restarts the search, as the larger piece may now fit others;
    // the loop ends when no pair joins.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                std::vector<Vec2> joined;
                if (!TryMerge(pieces[i], pieces[j], maxVertices, joined)) continue;
                pieces[i] = std::move(joined);
                pieces.erase(pieces.begin() + static_cast<long>(j));
                merged = true;
            }
    }
    return complete;
}

}  // namespace engine::polygon2d

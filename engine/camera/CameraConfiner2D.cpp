/*
 * Moves a view centre to the nearest point from which the whole view rectangle stays in a polygon.
 * Confine checks the cached Region against the shape's world corners and the view size, rebuilds
 * it when they differ, and asks Nearest for the answer. A rebuild swells each polygon edge by the
 * view rectangle into a convex hull; the allowed centres lie in the polygon and strictly inside
 * none of the hulls. The pipeline callback runs Confine after the body stage and puts the shift
 * into the camera state.
 */
#include "engine/camera/CameraConfiner2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Vec2d.h"

namespace engine {

namespace {

using D = Vec2d;

constexpr double kTolerance = 1e-6;

struct Box {
    D lo, hi;
    bool Overlaps(const Box& o) const {
        return lo.x <= o.hi.x + kTolerance && o.lo.x <= hi.x + kTolerance && lo.y <= o.hi.y + kTolerance &&
               o.lo.y <= hi.y + kTolerance;
    }
    bool Near(D p) const {
        return p.x >= lo.x - kTolerance && p.x <= hi.x + kTolerance && p.y >= lo.y - kTolerance &&
               p.y <= hi.y + kTolerance;
    }
};

Box BoxOf(const std::vector<D>& pts) {
    Box b{pts.front(), pts.front()};
    for (D p : pts) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
    }
    return b;
}

// Counter-clockwise hull without collinear points (monotone chain).
std::vector<D> ConvexHull(std::vector<D> pts) {
    std::sort(pts.begin(), pts.end(), [](D a, D b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end(), [](D a, D b) { return Length(a - b) < 1e-12; }), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<D> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // t keeps the finished lower chain from being popped while the upper chain is built on top of
    // it.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 1] - hull[k - 2], pts[i - 1] - hull[k - 2]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped.
    hull.resize(k - 1);
    return hull;
}

// Counts the edges crossed by a ray from p towards +x; an odd count means inside. The y test skips
// horizontal edges, so the division below never meets a zero. In a square from 0 to 4, p = (1, 2)
// crosses just the side at x = 4 and is inside.
bool EvenOdd(D p, const std::vector<D>& pts) {
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        if ((pts[i].y > p.y) != (pts[j].y > p.y)) {
            double x = pts[i].x + (p.y - pts[i].y) * (pts[j].x - pts[i].x) / (pts[j].y - pts[i].y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

double BoundaryDistance(D p, const std::vector<D>& pts) {
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        best = std::min(best, Length(p - ClosestOnSegment(p, pts[j], pts[i])));
    return best;
}

struct Hull {
    std::vector<D> pts;  // counter-clockwise; fewer than 3 points: no inside
    Box box;
    bool StrictlyContains(D p) const {
        if (pts.size() < 3 || !box.Near(p)) return false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            D edge = pts[i] - pts[j];
            // Cross divided by the edge length is the distance of p to the left of the edge. A
            // point on the border counts as outside the hull, so a centre whose view just touches
            // the polygon's edge stays allowed.
            if (Cross(edge, p - pts[j]) <= kTolerance * Length(edge)) return false;
        }
        return true;
    }
};

}  // namespace

// The allowed view centres F = {c : c + view inside P}: P minus the sum of every edge of P with
// the view rectangle. Its boundary is kept as segments for nearest-point queries.
struct CameraConfiner2D::Region {
    const ConfinerShape* shape = nullptr;
    int version = -1;
    std::vector<Vec2> world;
    Vec2 halfExtents;

    std::vector<D> polygon;
    Box polygonBox;
    std::vector<Hull> hulls;
    std::vector<std::pair<D, D>> boundary;
    bool centreX = false, centreY = false;
    D middle;

    // The even-odd test can go either way on the outline itself, so points within tolerance of it
    // are accepted separately.
    bool InPolygon(D p) const {
        return polygonBox.Near(p) && (EvenOdd(p, polygon) || BoundaryDistance(p, polygon) <= kTolerance);
    }
    bool Allowed(D p) const {
        if (!InPolygon(p)) return false;
        for (const Hull& h : hulls)
            if (h.StrictlyContains(p)) return false;
        return true;
    }

    // Cuts each hull's border where other hulls or the polygon cross it and keeps the pieces on
    // allowed ground. For a square from 0 to 10 and half extents 2 by 1, the bottom edge swells to
    // x -2..12, y -1..1; its top side is cut at x = 0, 2, 8 and 10, and just the piece 2..8
    // survives.
    void Build(double hx, double hy) {
        hulls.clear();
        boundary.clear();
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            std::vector<D> corners;
            for (D end : {polygon[j], polygon[i]})
                for (double sx : {-hx, hx})
                    for (double sy : {-hy, hy}) corners.push_back(end + D{sx, sy});
            Hull h;
            h.pts = ConvexHull(corners);
            h.box = BoxOf(h.pts);
            hulls.push_back(std::move(h));
        }
        for (size_t hi = 0; hi < hulls.size(); ++hi) {
            const std::vector<D>& pts = hulls[hi].pts;
            // A two-point hull is a single segment; closing the loop would add it again in
            // reverse.
            size_t edges = pts.size() < 3 ? pts.size() - 1 : pts.size();
            for (size_t e = 0; e < edges; ++e) {
                D a = pts[e], b = pts[(e + 1) % pts.size()];
                Box edgeBox = BoxOf({a, b});
                std::vector<double> ts{0.0, 1.0};
                for (size_t other = 0; other < hulls.size(); ++other)
                    if (other != hi && hulls[other].box.Overlaps(edgeBox))
                        SegmentCrossings(a, b, hulls[other].pts, 0.0, ts);
                SegmentCrossings(a, b, polygon, 0.0, ts);
                std::sort(ts.begin(), ts.end());
                for (size_t t = 1; t < ts.size(); ++t) {
                    if (ts[t] - ts[t - 1] <= 1e-12) continue;
                    D pa = a + (b - a) * ts[t - 1], pb = a + (b - a) * ts[t];
                    // No border crosses a piece between two neighbouring cuts, so its midpoint
                    // speaks for the whole piece.
                    D mid = (pa + pb) * 0.5;
                    bool keep = InPolygon(mid);
                    for (size_t other = 0; keep && other < hulls.size(); ++other)
                        if (other != hi && hulls[other].StrictlyContains(mid)) keep = false;
                    if (keep) boundary.push_back({pa, pb});
                }
            }
        }
    }

    void Rebuild(const std::vector<Vec2>& points, Vec2 half) {
        polygon.clear();
        for (Vec2 p : points) polygon.push_back({p.x, p.y});
        polygonBox = BoxOf(polygon);
        middle = (polygonBox.lo + polygonBox.hi) * 0.5;
        // With a box 10 wide and a half width of 6, 12 > 10 fixes x at the middle and hx becomes
        // 0.1. A view exactly as wide as the box is not fixed here.
        centreX = 2.0 * half.x > polygonBox.hi.x - polygonBox.lo.x;
        centreY = 2.0 * half.y > polygonBox.hi.y - polygonBox.lo.y;
        // On an axis the view cannot fit, the centre is fixed; a thin view there (not a zero
        // one, whose edge-on contacts would let it slip past corners) still confines the other axis.
        double hx = centreX ? (polygonBox.hi.x - polygonBox.lo.x) * 0.01 : half.x;
        double hy = centreY ? (polygonBox.hi.y - polygonBox.lo.y) * 0.01 : half.y;
        // A view that fits the polygon's box may still not fit its shape: shrink it step by step
        // until some place fits, so the camera still ends up as far inside as it can be.
        for (int step = 0; step < 40; ++step) {
            double scale = std::pow(0.9, step);
            Build(hx * scale, hy * scale);
            if (!boundary.empty()) return;
        }
        // With a zero view the hulls shrink to the polygon's own edges, so its outline becomes the
        // boundary.
        Build(0, 0);
    }

    D Nearest(D p) const {
        // The fixed axis is set before the search so that distances are measured from the middle
        // line, and again afterwards because the nearest boundary point may lie off that line.
        if (centreX) p.x = middle.x;
        if (centreY) p.y = middle.y;
        D result = p;
        if (!Allowed(p)) {
            double best = std::numeric_limits<double>::infinity();
            for (const auto& [a, b] : boundary) {
                D c = ClosestOnSegment(p, a, b);
                double d = Length(c - p);
                if (d < best) {
                    best = d;
                    result = c;
                }
            }
        }
        if (centreX) result.x = middle.x;
        if (centreY) result.y = middle.y;
        return result;
    }
};

// Region is complete only in this source, and unique_ptr needs the complete type to delete it.
CameraConfiner2D::CameraConfiner2D() = default;
CameraConfiner2D::~CameraConfiner2D() = default;

void CameraConfiner2D::SetBoundingShape(ConfinerShape* shape) {
    shape_ = shape;
    region_.reset();
}

void CameraConfiner2D::InvalidateCache() { region_.reset(); }

Vec2 CameraConfiner2D::Confine(Vec2 centre, Vec2 halfExtents) {
    ConfinerShape* shape = shape_.get();
    if (!shape || shape->points().size() < 3) return centre;
    std::vector<Vec2> world = shape->WorldPoints();
    halfExtents = {std::max(0.0f, halfExtents.x), std::max(0.0f, halfExtents.y)};
    // The version covers new corners, while comparing world corners also notices a moved or turned
    // object. A shape in motion or a changing view size therefore means a rebuild on each call.
    if (!region_ || region_->shape != shape || region_->version != shape->version() || region_->world != world ||
        region_->halfExtents != halfExtents) {
        region_ = std::make_unique<Region>();
        region_->shape = shape;
        region_->version = shape->version();
        region_->world = world;
        region_->halfExtents = halfExtents;
        region_->Rebuild(world, halfExtents);
    }
    D result = region_->Nearest({centre.x, centre.y});
    return {static_cast<float>(result.x), static_cast<float>(result.y)};
}

void CameraConfiner2D::PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                                 float deltaTime) {
    // Later stages are not confined: a noise offset added after this can still carry the view past
    // the edge.
    if (stage != CameraStage::Body) return;
    Vec3 position = state.finalPosition();
    Vec2 confined = Confine(position.xy(), {state.orthographicSize * state.aspect, state.orthographicSize});
    const Vec3 delta{confined.x - position.x, confined.y - position.y, 0};
    if (confineCameraObject)
        state.rawPosition += delta;
    else
        state.positionCorrection += delta;
}

}  // namespace engine

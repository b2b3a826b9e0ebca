/*
 * Answers point, nearest-point, movement and shortest-path queries over a flat region: the
 * walkable polygons picked by an area mask, minus the obstacles. Build only stores the polygons
 * and drops the derived data; the first query with a given mask derives the region's boundary
 * pieces and, from their ends, a visibility graph. The queries rest on two tests, Contains for a
 * point and FirstExit for a segment, both working in x/z. Height is added last, by Lift. The
 * derived data refers to polygons by index, so the polygon lists and the masks must be replaced
 * together.
 */
#include "engine/navigation/PolygonNavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/core/Vec2d.h"

namespace engine {

namespace {

// Geometry runs in doubles: agents and paths sit exactly on edges and corners, and float
// rounding there would flip inside/outside answers.
// A point on the ground: y holds the world z.
using P = Vec2d;

// Points this close to an edge count as on it (world units).
constexpr double kEdgeTolerance = 1e-4;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

P ToP(Vec3 v) { return {v.x, v.z}; }

// Needs at least one point: the edge loops start at pts.size() - 1, which would wrap around on an
// empty list. Build lets in only outlines of three or more points.
struct Poly {
    std::vector<P> pts;
    int area = 0;
    NavMeshPlane plane;
    P lo, hi;

    // The plane's z slope multiplies p.y because that holds the world z. With baseHeight 1, slopeX
    // 0.5 and slopeZ 0, the point (2, 7) lies at height 2.
    double Height(P p) const { return plane.baseHeight + plane.slopeX * p.x + plane.slopeZ * p.y; }
    // A cheap first test before the edge loops. The box is widened by the tolerance so that points
    // just outside an edge still reach the exact test in ContainsClosed.
    bool NearBox(P p) const {
        return p.x >= lo.x - kEdgeTolerance && p.x <= hi.x + kEdgeTolerance && p.y >= lo.y - kEdgeTolerance &&
               p.y <= hi.y + kEdgeTolerance;
    }
    // Counts the edges crossed by a ray towards +x; an odd count means inside, whatever the
    // winding. In a square from 0 to 2, the point (1, 1) meets edges at x 0 and x 2, and only the
    // second lies to its right, so it is inside.
    bool EvenOdd(P p) const {
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const P& a = pts[i];
            const P& b = pts[j];
            // The one-sided comparison counts a corner at the ray's height once where the outline
            // passes through it. It also skips level edges, so the division below never has a zero
            // divisor.
            if ((a.y > p.y) != (b.y > p.y)) {
                double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (p.x < x) inside = !inside;
            }
        }
        return inside;
    }
    // Unsigned: the result is the same for a point inside and one equally far outside, so the
    // callers pair it with EvenOdd.
    double BoundaryDistance(P p) const {
        double best = kInfinity;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
            best = std::min(best, Length(p - ClosestOnSegment(p, pts[j], pts[i])));
        return best;
    }
    // Inside or on the edge.
    bool ContainsClosed(P p) const { return NearBox(p) && (EvenOdd(p) || BoundaryDistance(p) <= kEdgeTolerance); }
    // Inside and clear of the edge.
    bool ContainsStrictly(P p) const { return NearBox(p) && EvenOdd(p) && BoundaryDistance(p) > kEdgeTolerance; }
};

Poly MakePoly(const std::vector<Vec2>& points, int area, NavMeshPlane plane) {
    Poly poly;
    poly.area = area;
    poly.plane = plane;
    for (Vec2 v : points) poly.pts.push_back({v.x, v.y});
    // The box starts from a real point, not from zero, so it doesn't stretch to the origin for
    // polygons far away from it.
    poly.lo = poly.hi = poly.pts.front();
    for (P p : poly.pts) {
        poly.lo = {std::min(poly.lo.x, p.x), std::min(poly.lo.y, p.y)};
        poly.hi = {std::max(poly.hi.x, p.x), std::max(poly.hi.y, p.y)};
    }
    return poly;
}

// Parameters t along a->b where the segment meets an edge of `poly` (crossings, touches and the
// ends of collinear overlaps).
void CollectCrossings(P a, P b, const Poly& poly, std::vector<double>& ts) {
    // Skips polygons whose box the segment's box can't touch, which spares the exact edge test in
    // the pairwise visibility checks.
    P segLo{std::min(a.x, b.x), std::min(a.y, b.y)}, segHi{std::max(a.x, b.x), std::max(a.y, b.y)};
    if (segHi.x < poly.lo.x - kEdgeTolerance || segLo.x > poly.hi.x + kEdgeTolerance ||
        segHi.y < poly.lo.y - kEdgeTolerance || segLo.y > poly.hi.y + kEdgeTolerance)
        return;
    SegmentCrossings(a, b, poly.pts, 1e-12, ts);
}

// A stretch of the region's edge between two neighbouring crossings, with walkable ground on
// exactly one side.
struct Piece {
    P a, b;
};

}  // namespace

struct PolygonNavMesh::Impl {
    // What is derived for one area mask. nodes, nodes3 and adjacency share their indexes, and
    // polys keeps the Build order, which decides whose height and area count where polygons
    // overlap.
    struct MaskData {
        std::vector<int> polys;
        std::vector<Piece> boundary;
        std::vector<P> nodes;
        std::vector<Vec3> nodes3;
        std::vector<std::vector<std::pair<int, double>>> adjacency;
    };

    std::vector<Poly> walkable;
    std::vector<Poly> obstacles;
    // A std::map keeps references to its entries valid when others are added, so a MaskData handed
    // out by Data lasts until Build clears the map.
    std::map<int, MaskData> masks;

    // Walkable polygons count with their edges, obstacles without theirs, so a path may run along
    // an obstacle's rim. A point less than the tolerance inside an obstacle is still free ground.
    bool Contains(P p, const MaskData& m) const {
        bool in = false;
        for (int k : m.polys)
            if (walkable[k].ContainsClosed(p)) {
                in = true;
                break;
            }
        if (!in) return false;
        for (const Poly& o : obstacles)
            if (o.ContainsStrictly(p)) return false;
        return true;
    }

    double HeightAt(P p, const MaskData& m) const {
        for (int k : m.polys)
            if (walkable[k].ContainsClosed(p)) return walkable[k].Height(p);
        // Off every polygon (only for points just outside an edge): the nearest one decides.
        double best = kInfinity;
        // Stays 0 only when the mask picks no polygon.
        double height = 0;
        for (int k : m.polys) {
            double d = walkable[k].BoundaryDistance(p);
            if (d < best) {
                best = d;
                height = walkable[k].Height(p);
            }
        }
        return height;
    }

    // Searches in the same order as HeightAt, so for a point on a polygon both answers come from
    // the same one. Off every polygon the first one's area is given, not the nearest one's.
    int AreaAt(P p, const MaskData& m) const {
        for (int k : m.polys)
            if (walkable[k].ContainsClosed(p)) return walkable[k].area;
        return m.polys.empty() ? 0 : walkable[m.polys.front()].area;
    }

    // Rounding to float can shift a point slightly off an edge; kEdgeTolerance absorbs small
    // shifts when the result is queried again.
    Vec3 Lift(P p, const MaskData& m) const {
        return {static_cast<float>(p.x), static_cast<float>(HeightAt(p, m)), static_cast<float>(p.y)};
    }

    // Whether a point belongs to the region can change only at these edges, so between two
    // neighbouring crossings one test speaks for the whole stretch. Obstacles apply whatever the
    // mask.
    void Crossings(P a, P b, const MaskData& m, std::vector<double>& ts) const {
        for (int k : m.polys) CollectCrossings(a, b, walkable[k], ts);
        for (const Poly& o : obstacles) CollectCrossings(a, b, o, ts);
    }

    // A short step square to a->b, just past the edge tolerance.
    static P Side(P a, P b) {
        // The turned vector is as long as the segment, so dividing by len leaves a step of three
        // tolerances. For (0, 0) to (2, 0) it is (0, 0.0003), beyond the 0.0001 band in which a
        // point still counts as on the edge.
        P d = b - a;
        double len = Length(d);
        if (len <= 0) return {0, 0};
        return P{-d.y, d.x} * (3 * kEdgeTolerance / len);
    }

    // Largest t such that a->a+(b-a)t stays in the region (a itself must be in it; else 0).
    double FirstExit(P a, P b, const MaskData& m) const {
        if (!Contains(a, m)) return 0;
        // The seeds 0 and 1 make the stretches cover the whole segment. From x 0 to 10 with an
        // obstacle between 4 and 6, the list is 0, 0.4, 0.6, 1; the midpoint at 0.2 is free, the
        // one at 0.5 is blocked, so the result is 0.4.
        std::vector<double> ts{0.0, 1.0};
        Crossings(a, b, m, ts);
        std::sort(ts.begin(), ts.end());
        P side = Side(a, b);
        for (size_t i = 1; i < ts.size(); ++i) {
            // Several polygons can report the same crossing; such empty stretches hold nothing to
            // test.
            if (ts[i] - ts[i - 1] <= 1e-12) continue;
            P mid = a + (b - a) * ((ts[i] + ts[i - 1]) * 0.5);
            // Along an edge, free ground must lie to one side: no walking down the seam where
            // two obstacles, or an obstacle and the floor's rim, meet.
            if (!Contains(mid, m) || (!Contains(mid + side, m) && !Contains(mid - side, m))) return ts[i - 1];
        }
        // The midpoints say nothing about the end point itself, so it has its own test. If it
        // fails, the last crossing before the end is the answer.
        if (Contains(b, m)) return 1.0;
        return ts.size() > 2 ? ts[ts.size() - 2] : 0.0;
    }

    // The end is tested again because FirstExit's last fallback returns a crossing value, which
    // can itself be 1.
    bool Visible(P a, P b, const MaskData& m) const { return FirstExit(a, b, m) >= 1.0 && Contains(b, m); }

    // Cuts each polygon edge wherever another polygon meets it and keeps the pieces that border
    // the region. Coinciding edges of two polygons may both stay; BuildGraph merges their ends,
    // and the nearest-piece searches take the first.
    void BuildBoundary(MaskData& m) const {
        struct Owner {
            const Poly* poly;
            bool isObstacle;
        };
        std::vector<Owner> owners;
        for (int k : m.polys) owners.push_back({&walkable[k], false});
        for (const Poly& o : obstacles) owners.push_back({&o, true});
        for (size_t oi = 0; oi < owners.size(); ++oi) {
            const Poly& poly = *owners[oi].poly;
            for (size_t i = 0, j = poly.pts.size() - 1; i < poly.pts.size(); j = i++) {
                P a = poly.pts[j], b = poly.pts[i];
                std::vector<double> ts{0.0, 1.0};
                for (size_t other = 0; other < owners.size(); ++other)
                    if (other != oi) CollectCrossings(a, b, *owners[other].poly, ts);
                std::sort(ts.begin(), ts.end());
                for (size_t t = 1; t < ts.size(); ++t) {
                    if (ts[t] - ts[t - 1] <= 1e-12) continue;
                    P pa = a + (b - a) * ts[t - 1], pb = a + (b - a) * ts[t];
                    // The midpoint stands for the whole piece, since nothing crosses within it. A
                    // floor edge from x 0 to 10 under an obstacle from 4 to 6 falls into three
                    // pieces; the middle one lies strictly inside the obstacle and is dropped.
                    P mid = (pa + pb) * 0.5;
                    bool keep = true;
                    if (owners[oi].isObstacle) {
                        bool onWalkable = false;
                        for (int k : m.polys) onWalkable |= walkable[k].ContainsClosed(mid);
                        keep = onWalkable;
                    }
                    // Walkable edges inside other walkable polygons or obstacles are not edges of
                    // the region; obstacle edges only vanish inside other obstacles.
                    for (size_t other = 0; keep && other < owners.size(); ++other)
                        if (other != oi && (!owners[oi].isObstacle || owners[other].isObstacle) &&
                            owners[other].poly->ContainsStrictly(mid))
                            keep = false;
                    // A true edge has walkable ground on exactly one side (not a seam between two
                    // walkable polygons, nor between two blockers).
                    P side = Side(pa, pb);
                    if (keep && Contains(mid + side, m) != Contains(mid - side, m)) m.boundary.push_back({pa, pb});
                }
            }
        }
    }

    void BuildGraph(MaskData& m) const {
        // Neighbouring pieces share their ends, so close points are merged into one node. The
        // order of first appearance fixes the node numbers, which settle ties in the search.
        auto addNode = [&](P p) {
            for (P q : m.nodes)
                if (Length(p - q) < 1e-7) return;
            m.nodes.push_back(p);
        };
        for (const Piece& piece : m.boundary) {
            addNode(piece.a);
            addNode(piece.b);
        }
        for (P p : m.nodes) m.nodes3.push_back(Lift(p, m));
        m.adjacency.assign(m.nodes.size(), {});
        // Tests every pair of nodes against the polygons' edges, so the cost grows at least with
        // the square of the corner count. This is why the graph is kept per mask.
        for (size_t i = 0; i < m.nodes.size(); ++i)
            for (size_t j = i + 1; j < m.nodes.size(); ++j)
                if (Visible(m.nodes[i], m.nodes[j], m)) {
                    // The cost is the straight 3D distance between the two lifted ends; slopes in
                    // between don't lengthen it.
                    double cost = Vec3::Distance(m.nodes3[i], m.nodes3[j]);
                    m.adjacency[i].push_back({static_cast<int>(j), cost});
                    m.adjacency[j].push_back({static_cast<int>(i), cost});
                }
    }

    MaskData& Data(int areaMask) {
        auto found = masks.find(areaMask);
        if (found != masks.end()) return found->second;
        // The entry is filled in a fixed order: the boundary needs polys, and the graph needs the
        // boundary.
        MaskData& m = masks[areaMask];
        // Bit n of the mask stands for area n: mask 5 has bits 0 and 2 set and so picks the
        // polygons of areas 0 and 2.
        for (size_t k = 0; k < walkable.size(); ++k)
            if (areaMask & (1 << walkable[k].area)) m.polys.push_back(static_cast<int>(k));
        BuildBoundary(m);
        BuildGraph(m);
        return m;
    }

    // Nearest region point to p in x/z, or none when the region is empty.
    std::optional<P> NearestInPlane(P p, const MaskData& m) const {
        if (Contains(p, m)) return p;
        std::optional<P> best;
        double bestDistance = kInfinity;
        // From outside, or from within an obstacle, the nearest region point lies on the boundary.
        // The strict comparison keeps the first piece on a tie.
        for (const Piece& piece : m.boundary) {
            P c = ClosestOnSegment(p, piece.a, piece.b);
            double d = Length(c - p);
            if (d < bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
        return best;
    }
};

PolygonNavMesh::PolygonNavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
PolygonNavMesh::~PolygonNavMesh() = default;

void PolygonNavMesh::Build(const NavMeshSource& source) {
    impl_->walkable.clear();
    impl_->obstacles.clear();
    // The masks hold indexes into the old walkable list and geometry cut from the old obstacles,
    // so they can't outlive either.
    impl_->masks.clear();
    // Polygons with fewer than three points or an area outside 0 to 31 are skipped silently; an
    // area has to fit a bit of the mask.
    for (const NavMeshPolygon& polygon : source.walkable)
        if (polygon.points.size() >= 3 && polygon.area >= 0 && polygon.area < 32)
            impl_->walkable.push_back(MakePoly(polygon.points, polygon.area, polygon.plane));
    // Area and plane are placeholders: obstacles are used only for containment and crossings,
    // never for height.
    for (const auto& obstacle : source.obstacles)
        if (obstacle.size() >= 3) impl_->obstacles.push_back(MakePoly(obstacle, 0, {}));
}

std::optional<NavMeshHit> PolygonNavMesh::SamplePosition(Vec3 position, float maxDistance, int areaMask) {
    const Impl::MaskData& m = impl_->Data(areaMask);
    double bestDistance = kInfinity;
    Vec3 best;
    auto consider = [&](Vec3 candidate) {
        double d = Vec3::Distance(candidate, position);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    };
    // Inside a polygon the nearest point is the perpendicular foot on its plane ...
    for (int k : m.polys) {
        const Poly& poly = impl_->walkable[k];
        // (gx, 1, gz) is the plane's upward normal and f the vertical gap to it. With slopeX 1,
        // baseHeight 0 and the position (0, 2, 0), f is 2 and scale 2 / 2 = 1, so the foot is at x
        // 1, height 1: about 1.41 away, nearer than the 2 straight down.
        double gx = -poly.plane.slopeX, gz = -poly.plane.slopeZ;
        double f = position.y - poly.Height(ToP(position));
        double scale = f / (gx * gx + 1 + gz * gz);
        P foot{position.x - gx * scale, position.z - gz * scale};
        if (!poly.ContainsClosed(foot) || !impl_->Contains(foot, m)) continue;
        // Where polygons overlap, the first one gives the height.
        if (std::fabs(impl_->HeightAt(foot, m) - poly.Height(foot)) > kEdgeTolerance) continue;
        consider(impl_->Lift(foot, m));
    }
    // ... otherwise it lies on the region's edge.
    for (const Piece& piece : m.boundary) {
        Vec3 a = impl_->Lift(piece.a, m), b = impl_->Lift(piece.b, m);
        Vec3 ab = b - a;
        // Measured between the lifted ends, so the nearest point is sought in 3D, unlike in
        // NearestInPlane. A zero-length piece uses its first end.
        float len2 = ab.SqrMagnitude();
        float t = len2 > 0 ? Mathf::Clamp01(Vec3::Dot(position - a, ab) / len2) : 0.0f;
        P onEdge = piece.a + (piece.b - piece.a) * t;
        consider(impl_->Lift(onEdge, m));
    }
    // Without a candidate the distance is still infinite and so beyond any finite maxDistance.
    if (bestDistance > maxDistance) return std::nullopt;
    // The hit reports the area as a mask bit, not as a number: area 3 gives 8.
    return NavMeshHit{best, static_cast<float>(bestDistance), 1 << impl_->AreaAt(ToP(best), m)};
}

std::optional<Vec3> PolygonNavMesh::FindOnMesh(Vec3 position, NavMeshQueryExtents extents, int areaMask) {
    const Impl::MaskData& m = impl_->Data(areaMask);
    P p = ToP(position);
    std::optional<P> nearest = impl_->NearestInPlane(p, m);
    // The tolerance lets a point on the very edge pass even with a horizontal extent of 0.
    if (!nearest || Length(*nearest - p) > extents.horizontal + kEdgeTolerance) return std::nullopt;
    Vec3 onMesh = impl_->Lift(*nearest, m);
    // Only the nearest point in x/z is judged by height; if it is too far above or below, no other
    // point is tried.
    if (std::fabs(onMesh.y - position.y) > extents.vertical) return std::nullopt;
    return onMesh;
}

NavMeshPathStatus PolygonNavMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshQueryExtents extents,
                                                std::vector<Vec3>& corners) {
    corners.clear();
    // Without a start there is no path and corners stays empty. A goal that isn't found is no
    // failure: the search then goes on to a partial path.
    std::optional<Vec3> start3 = FindOnMesh(from, extents, areaMask);
    if (!start3) return NavMeshPathStatus::PathInvalid;
    std::optional<Vec3> goal3 = FindOnMesh(to, extents, areaMask);
    const Impl::MaskData& m = impl_->Data(areaMask);
    P start = ToP(*start3);

    // Shortest distances from the start to every corner of the region.
    size_t n = m.nodes.size();
    std::vector<double> dist(n, kInfinity);
    std::vector<int> prev(n, -1);  // -1: reached straight from the start
    std::vector<bool> done(n, false);
    // Seeds the search with the corners visible from the start, so the start needn't become a node
    // of the cached graph.
    for (size_t i = 0; i < n; ++i)
        if (impl_->Visible(start, m.nodes[i], m)) dist[i] = Vec3::Distance(*start3, m.nodes3[i]);
    for (;;) {
        int u = -1;
        // The strict comparison takes the lowest-numbered corner among equals, which keeps results
        // repeatable.
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && dist[i] < kInfinity && (u < 0 || dist[i] < dist[u])) u = static_cast<int>(i);
        if (u < 0) break;
        done[u] = true;
        for (auto [v, cost] : m.adjacency[u])
            if (dist[u] + cost < dist[v] - 1e-12) {
                dist[v] = dist[u] + cost;
                prev[v] = u;
            }
    }

    // Cheapest way to a target point: straight from the start, or from the best corner seeing it.
    auto route = [&](P target, Vec3 target3, std::vector<Vec3>& out) {
        double best = kInfinity;
        // -2 means no way found, -1 straight from the start, and 0 or more the last corner before
        // the target.
        int via = -2;
        if (impl_->Visible(start, target, m)) {
            best = Vec3::Distance(*start3, target3);
            via = -1;
        }
        for (size_t i = 0; i < n; ++i) {
            if (dist[i] == kInfinity) continue;
            double cost = dist[i] + Vec3::Distance(m.nodes3[i], target3);
            // The cheap cost comparison comes first, so the costly visibility test runs only for
            // corners that would improve the route.
            if (cost < best - 1e-12 && impl_->Visible(m.nodes[i], target, m)) {
                best = cost;
                via = static_cast<int>(i);
            }
        }
        if (via == -2) return false;
        std::vector<Vec3> reversed{target3};
        // Follows prev back from the last corner until -1, so the points come out goal first and
        // are turned round below.
        for (int at = via; at >= 0; at = prev[at]) reversed.push_back(m.nodes3[at]);
        reversed.push_back(*start3);
        out.clear();
        for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
            if (out.empty() || Vec3::Distance(out.back(), *it) > 1e-5f) out.push_back(*it);
        // A path has at least two corners, even when start and target coincide.
        if (out.size() == 1) out.push_back(out.front());
        return true;
    };

    if (goal3 && route(ToP(*goal3), *goal3, corners)) return NavMeshPathStatus::PathComplete;

    // Partial: the reachable point nearest to the target in x/z. Every reachable point is seen
    // from the start or from a reachable corner (shortest paths bend only at corners).
    P target = ToP(to);
    // Covers a target over the region whose height is beyond the vertical extent: the path leads
    // to the ground at the same x/z and counts as partial.
    if (impl_->Contains(target, m) && route(target, impl_->Lift(target, m), corners))
        return NavMeshPathStatus::PathPartial;
    std::vector<std::pair<double, P>> candidates;
    for (const Piece& piece : m.boundary) {
        P c = ClosestOnSegment(target, piece.a, piece.b);
        candidates.push_back({Length(c - target), c});
    }
    // Tries the nearest edge points first and stops at the first reachable one. The stable sort
    // keeps the piece order among equal distances.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, c] : candidates)
        if (route(c, impl_->Lift(c, m), corners)) return NavMeshPathStatus::PathPartial;
    // Nothing could be reached: the path stays at the start, still with two corners.
    corners = {*start3, *start3};
    return NavMeshPathStatus::PathPartial;
}

// Takes both positions as they are, without snapping or a height check, so a start off the region
// gives false.
bool PolygonNavMesh::IsStraightWalkable(Vec3 from, Vec3 to, int areaMask) {
    return impl_->Visible(ToP(from), ToP(to), impl_->Data(areaMask));
}

Vec3 PolygonNavMesh::MoveAlongSurface(Vec3 from, Vec3 to, int areaMask) {
    const Impl::MaskData& m = impl_->Data(areaMask);
    P a = ToP(from), b = ToP(to);
    // A start off the region isn't pulled back onto it; the position returns unchanged, height
    // included.
    if (!impl_->Contains(a, m)) return from;
    double t = impl_->FirstExit(a, b, m);
    if (t >= 1.0) return impl_->Lift(b, m);
    P stop = a + (b - a) * t;
    // Slide the rest of the move along the edge that stopped it.
    const Piece* wall = nullptr;
    // FirstExit tells where the move stopped but not at which edge, so the piece nearest to the
    // stop is taken as the wall.
    double wallDistance = kInfinity;
    for (const Piece& piece : m.boundary) {
        double d = Length(stop - ClosestOnSegment(stop, piece.a, piece.b));
        if (d < wallDistance) {
            wallDistance = d;
            wall = &piece;
        }
    }
    if (!wall) return impl_->Lift(stop, m);
    P along = wall->b - wall->a;
    double len = Length(along);
    if (len <= 0) return impl_->Lift(stop, m);
    along = along * (1.0 / len);
    // Keeps only the part of the remaining move that runs along the wall. Going from (0, 0) to (4,
    // 4) against a wall along x at z 2, the move stops at (2, 2); of the remaining (2, 2) the x
    // part stays, so the slide aims at (4, 2).
    P slideTarget = stop + along * Dot(b - stop, along);
    // The slide is clipped like the first move. There is no second slide, so in a corner the agent
    // stops at the next wall.
    double slide = impl_->FirstExit(stop, slideTarget, m);
    return impl_->Lift(stop + (slideTarget - stop) * slide, m);
}

}  // namespace engine

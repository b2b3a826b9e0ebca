/*
 * Turns the opaque pixels of an image rectangle into one closed polygon around their largest
 * connected piece. TracePixels marks cells in a mask, keeps the biggest group, walks the pixel
 * edges into loops and picks the outer one, then optionally thins its corners. Trace wraps this
 * for a sprite and converts the result from pixels to world units around the pivot. Coordinates
 * count cell corners from the rectangle's lower-left, so a w × h mask has (w + 1) × (h + 1)
 * possible points.
 */
#include "engine/render/SpriteOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};
// East, north, west, south.
constexpr int kDx[4] = {1, 0, -1, 0};
// Directions run counterclockwise, so (d + 1) % 4 is a left turn and (d + 3) % 4 a right turn; the
// edge bits and turn choice in Loops rely on this order.
constexpr int kDy[4] = {0, 1, 0, -1};

// The largest 4-connected group of set cells; its cells are marked 1, all others 0.
void KeepLargestGroup(std::vector<std::uint8_t>& mask, int w, int h) {
    std::vector<int> group(mask.size(), -1);
    int best = -1, bestSize = 0, next = 0;
    std::deque<int> queue;
    for (int start = 0; start < w * h; ++start) {
        if (!mask[start] || group[start] >= 0) continue;
        int size = 0;
        // Cells are numbered when queued, not when taken out, so none enters the queue twice and
        // `size` stays exact.
        group[start] = next;
        queue.push_back(start);
        while (!queue.empty()) {
            int cell = queue.front();
            queue.pop_front();
            ++size;
            int cx = cell % w, cy = cell / w;
            for (int d = 0; d < 4; ++d) {
                int nx = cx + kDx[d], ny = cy + kDy[d];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                int n = ny * w + nx;
                if (mask[n] && group[n] < 0) {
                    group[n] = next;
                    queue.push_back(n);
                }
            }
        }
        // The strict comparison lets the first group met, scanning from the bottom row, win a tie.
        if (size > bestSize) best = next, bestSize = size;
        ++next;
    }
    // In an empty mask `best` stays -1 and equals every cell's group number; the `best >= 0` test
    // keeps such a mask all zero.
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = group[i] == best && best >= 0 ? 1 : 0;
}

// Shoelace sum: positive for a counterclockwise loop, negative for a clockwise one. The unit
// square (0,0), (1,0), (1,1), (0,1) gives 1.
double Area(const std::vector<Point>& loop) {
    double twice = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Point& a = loop[i];
        const Point& b = loop[(i + 1) % loop.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return twice / 2;
}

// Loops of pixel edges with the group on their left (counterclockwise around the group).
std::vector<std::vector<Point>> Loops(const std::vector<std::uint8_t>& mask, int w, int h) {
    // Cells beyond the grid read as unset, so pixels on its border get edges too.
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && mask[y * w + x]; };
    // Outgoing edge directions per corner (a corner has at most two).
    const int cw = w + 1;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(cw) * (h + 1), 0);
    auto add = [&](int x, int y, int d) { out[static_cast<std::size_t>(y) * cw + x] |= static_cast<std::uint8_t>(1 << d); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!in(x, y)) continue;
            // Only sides facing an unset cell become edges; a side shared by two set cells adds
            // nothing.
            if (!in(x, y - 1)) add(x, y, 0);          // bottom side, eastward
            if (!in(x + 1, y)) add(x + 1, y, 1);      // right side, northward
            if (!in(x, y + 1)) add(x + 1, y + 1, 2);  // top side, westward
            if (!in(x - 1, y)) add(x, y + 1, 3);      // left side, southward
        }
    std::vector<std::vector<Point>> loops;
    for (int sy = 0; sy <= h; ++sy)
        for (int sx = 0; sx <= w; ++sx) {
            // Repeats because one corner can still hold an edge of another loop after the first is
            // walked.
            while (out[static_cast<std::size_t>(sy) * cw + sx]) {
                std::vector<Point> loop;
                Point p{sx, sy};
                int dir = -1;
                for (;;) {
                    std::uint8_t& edges = out[static_cast<std::size_t>(p.y) * cw + p.x];
                    if (!edges) break;
                    int pick = -1;
                    if (dir < 0) {
                        for (int d = 0; d < 4 && pick < 0; ++d)
                            if (edges & (1 << d)) pick = d;
                    } else {
                        // Left first: pixels that touch only at a corner stay apart.
                        for (int turn : {1, 0, 3})
                            if (pick < 0 && (edges & (1 << ((dir + turn) % 4)))) pick = (dir + turn) % 4;
                    }
                    if (pick < 0) break;
                    // Each edge is used once, which guarantees that the walk ends: it stops on a
                    // corner with no edge left to take.
                    edges &= static_cast<std::uint8_t>(~(1 << pick));
                    // Straight runs add no points: a row of three pixels yields 4 corners, not 8.
                    if (pick != dir) loop.push_back(p);  // corners only
                    dir = pick;
                    p = {p.x + kDx[pick], p.y + kDy[pick]};
                }
                if (!loop.empty() && loop.front() == loop.back()) loop.pop_back();
                if (loop.size() >= 3) loops.push_back(std::move(loop));
            }
        }
    return loops;
}

double DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // Clamping t measures to the nearer end when the foot of the perpendicular lies outside the
    // segment; a zero-length segment is treated as a point.
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Douglas-Peucker over points[first..last], keeping the ends.
void Simplify(const std::vector<Vec2>& points, std::size_t first, std::size_t last, float tolerance,
              std::vector<bool>& keep) {
    if (last <= first + 1) return;
    double worst = -1;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        double d = DistanceToSegment(points[i], points[first], points[last]);
        if (d > worst) worst = d, at = i;
    }
    // Everything between the ends stays dropped when the farthest point is within tolerance. For
    // (0,0), (5,1), (10,0) the distance is 1, so tolerance 1 drops the middle point and 0.5 keeps
    // it.
    if (worst <= tolerance) return;
    keep[at] = true;
    Simplify(points, first, at, tolerance, keep);
    Simplify(points, at, last, tolerance, keep);
}

}  // namespace

std::vector<Vec2> SpriteOutline::TracePixels(const PixelImage& pixels, RectInt rect, float alphaThreshold,
                                             float tolerance) {
    const int w = rect.width, h = rect.height;
    if (w <= 0 || h <= 0) return {};
    // A threshold of 0.5 becomes 127.5, so alpha 128 counts and 127 does not.
    const float threshold = std::clamp(alphaThreshold, 0.0f, 1.0f) * 255.0f;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, 0);
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int px = rect.x + x, py = rect.y + y;
            // Contains is tested before At, so parts of the rectangle outside the image count as
            // unset. The `> 0` test keeps fully transparent pixels out even at threshold 0.
            bool set = pixels.Contains(px, py) && pixels.At(px, py).a >= threshold && pixels.At(px, py).a > 0;
            mask[static_cast<std::size_t>(y) * w + x] = set;
            any = any || set;
        }
    if (!any) return {};
    KeepLargestGroup(mask, w, h);
    std::vector<std::vector<Point>> loops = Loops(mask, w, h);
    const std::vector<Point>* outer = nullptr;
    // Holes are walked clockwise and have negative area, so they never become the outline.
    for (const auto& loop : loops)
        if (Area(loop) > 0 && (!outer || Area(loop) > Area(*outer))) outer = &loop;
    if (!outer) return {};

    // Start at the lowest-leftmost corner so the result does not depend on the tracing start.
    std::vector<Vec2> points;
    auto start = std::min_element(outer->begin(), outer->end(), [](const Point& a, const Point& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    for (std::size_t i = 0; i < outer->size(); ++i) {
        const Point& p = (*outer)[(static_cast<std::size_t>(start - outer->begin()) + i) % outer->size()];
        points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    }
    // Zero, negative or NaN tolerance returns the exact corners; four or fewer have nothing worth
    // dropping.
    if (!(tolerance > 0) || points.size() <= 4) return points;
    // Split the closed loop at its start and the corner farthest from it, and simplify both halves.
    std::size_t far = 0;
    double farthest = -1;
    for (std::size_t i = 1; i < points.size(); ++i) {
        double d = std::hypot(points[i].x - points[0].x, points[i].y - points[0].y);
        if (d > farthest) farthest = d, far = i;
    }
    std::vector<Vec2> closed = points;
    // Repeating the first point gives the second half an end to simplify towards; the copy loop
    // below stops before it, so it is not returned twice.
    closed.push_back(points[0]);
    std::vector<bool> keep(closed.size(), false);
    keep[0] = keep[far] = keep[closed.size() - 1] = true;
    Simplify(closed, 0, far, tolerance, keep);
    Simplify(closed, far, closed.size() - 1, tolerance, keep);
    std::vector<Vec2> simplified;
    for (std::size_t i = 0; i + 1 < closed.size(); ++i)
        if (keep[i]) simplified.push_back(closed[i]);
    // A large tolerance can leave just the start and the far corner, which enclose nothing; the
    // exact outline is returned then.
    return simplified.size() >= 3 ? simplified : points;
}

std::vector<Vec2> SpriteOutline::Trace(const Sprite& sprite, float alphaThreshold, float tolerance) {
    const PixelImage* pixels = sprite.texture ? sprite.texture->image() : nullptr;
    if (!pixels) return {};
    // The origin is floored and the size rounded to whole pixels, while the pivot offset below
    // uses the unrounded size.
    RectInt rect{static_cast<int>(std::floor(sprite.rect.x)), static_cast<int>(std::floor(sprite.rect.y)),
                 static_cast<int>(std::lround(sprite.rect.width)), static_cast<int>(std::lround(sprite.rect.height))};
    std::vector<Vec2> outline = TracePixels(*pixels, rect, alphaThreshold, tolerance);
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
    // With a 32 × 16 rect, a centred pivot and 100 pixels per unit, corner (0,0) becomes (-0.16,
    // -0.08) and (32,16) becomes (0.16, 0.08).
    for (Vec2& p : outline)
        p = {(p.x - sprite.pivot.x * sprite.rect.width) / ppu, (p.y - sprite.pivot.y * sprite.rect.height) / ppu};
    return outline;
}

}  // namespace engine

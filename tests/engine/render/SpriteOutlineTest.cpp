#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics2d/Polygon2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteOutline.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// Pixels from rows of text, top row first: '#' opaque, '+' faint (alpha 0.25), '.' clear.
std::shared_ptr<Texture2D> Picture(const std::vector<std::string>& rows) {
    int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    auto texture = std::make_shared<Texture2D>("picture", w, h);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            char c = rows[row][x];
            texture->SetPixel(x, h - 1 - row, Color(1, 1, 1, c == '#' ? 1.0f : c == '+' ? 0.25f : 0.0f));
        }
    texture->Apply();
    return texture;
}

std::vector<Vec2> Trace(const std::vector<std::string>& rows, float tolerance = 0) {
    auto texture = Picture(rows);
    return SpriteOutline::TracePixels(texture->pixels(), {0, 0, texture->width(), texture->height()}, 0.5f, tolerance);
}

TEST(SpriteOutline, FollowsPixelEdgesCounterclockwiseAroundTheLargestOpaqueGroup) {
    // An L of opaque pixels, a faint pixel below the threshold, and a smaller separate group.
    std::vector<Vec2> outline = Trace({
        "#...#",
        "#....",
        "###+.",
    });
    EXPECT_EQ(outline, (std::vector<Vec2>{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}));
    EXPECT_GT(polygon2d::SignedArea(outline), 0);

    // Pixels touching only at a corner are apart: the larger one wins, holes are ignored.
    EXPECT_EQ(Trace({"..##", "..##", "#..."}), (std::vector<Vec2>{{2, 1}, {4, 1}, {4, 3}, {2, 3}}));
    EXPECT_EQ(Trace({"###", "#.#", "###"}), (std::vector<Vec2>{{0, 0}, {3, 0}, {3, 3}, {0, 3}}));
    EXPECT_TRUE(Trace({"...", "+++"}).empty());
}

TEST(SpriteOutline, SimplifiesStaircasesAndSplitsIntoColliderPieces) {
    // A staircase triangle: simplified within one pixel it keeps few points and still
    // decomposes into convex pieces of at most 8 corners.
    std::vector<std::string> rows;
    for (int i = 0; i < 12; ++i) rows.push_back(std::string(static_cast<std::size_t>(i + 1), '#') + std::string(static_cast<std::size_t>(11 - i), '.'));
    std::vector<Vec2> exact = Trace(rows);
    std::vector<Vec2> simple = Trace(rows, 1.0f);
    EXPECT_EQ(exact.size(), 26u);  // every step corner
    EXPECT_LE(simple.size(), 5u);
    EXPECT_GE(simple.size(), 3u);
    for (Vec2 p : exact) {  // no corner strays more than the tolerance from the simplified outline
        Vec2 q = polygon2d::ClosestOnOutline(simple, p);
        EXPECT_LE(std::hypot(q.x - p.x, q.y - p.y), 1.0f + 1e-4f);
    }
    std::vector<std::vector<Vec2>> pieces;
    EXPECT_TRUE(polygon2d::Decompose(simple, 8, pieces));
    EXPECT_FALSE(pieces.empty());
}

TEST(SpriteOutline, SpriteOutlineIsInUnitsAroundThePivot) {
    auto texture = Picture({"....", ".##.", ".##.", "...."});
    auto sprite = Sprite::Create("hat", texture, Rect{0, 0, 4, 4}, {0.5f, 0.5f}, 2);
    EXPECT_EQ(SpriteOutline::Trace(*sprite), (std::vector<Vec2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}));
    // A sprite cut from part of its texture traces only its rect.
    auto corner = Sprite::Create("corner", texture, Rect{0, 0, 2, 2}, {0, 0}, 1);
    EXPECT_EQ(SpriteOutline::Trace(*corner), (std::vector<Vec2>{{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
}

}  // namespace

/*
 * Turns vector shapes into 8-bit pixels by measuring the distance from each pixel centre to a
 * shape's edge and using it as coverage. Both entry points start from a clear float image, let
 * DrawShape blend into it, and pass it to ToBytes. The float image keeps its rows from the top
 * while the result starts at the bottom, so ToBytes flips them as its last step.
 */
#include "engine/render/ArtRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using engine::Color;
using engine::Vec2;

struct FloatImage {
    int width = 0, height = 0;
    std::vector<Color> pixels;  // straight alpha
    // Blends `c` over the stored pixel. Alpha is straight, so each colour is weighted by its alpha
    // and the sum divided by the new one: 0.5 over 0.5 gives alpha 0.75, two thirds new colour and
    // one third old. The early return keeps a zero outA out of the division. Callers must clip x
    // and y.
    void Over(int x, int y, Color c, float coverage) {
        float sa = c.a * coverage;
        if (sa <= 0) return;
        Color& d = pixels[static_cast<size_t>(y) * width + x];
        float outA = sa + d.a * (1 - sa);
        float k = d.a * (1 - sa);
        d.r = (c.r * sa + d.r * k) / outA;
        d.g = (c.g * sa + d.g * k) / outA;
        d.b = (c.b * sa + d.b * k) / outA;
        d.a = outA;
    }
};

void DrawShape(FloatImage& image, const VectorArt::Shape& shape, Vec2 canvasSize) {
    float sx = image.width / canvasSize.x, sy = image.height / canvasSize.y;
    // One scale stands for both axes, as a geometric mean: a 100 x 100 canvas drawn at 200 x 50
    // has sx 2 and sy 0.5, giving 1.
    float pixelsPerUnit = std::sqrt(sx * sy) * shape.toCanvas.Scale();
    // A shape scaled down to nothing is skipped, which also keeps the division by pixelsPerUnit
    // below finite.
    if (pixelsPerUnit <= 0) return;
    float halfOutline = shape.outlineWidth / 2;
    // Half the outline and the blur reach beyond the bounds; two more pixels leave room for the
    // smoothed edge.
    float grow = halfOutline + shape.soft + 2 / pixelsPerUnit;
    engine::Rect b = shape.LocalBounds();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // All four corners are mapped, because under a rotation the extremes can come from different
    // ones.
    for (Vec2 corner : {Vec2{b.x - grow, b.y - grow}, Vec2{b.x + b.width + grow, b.y - grow},
                        Vec2{b.x - grow, b.y + b.height + grow}, Vec2{b.x + b.width + grow, b.y + b.height + grow}}) {
        Vec2 c = shape.toCanvas.Apply(corner);
        x0 = std::min(x0, c.x * sx), x1 = std::max(x1, c.x * sx);
        y0 = std::min(y0, c.y * sy), y1 = std::max(y1, c.y * sy);
    }
    int px0 = std::max(0, static_cast<int>(std::floor(x0))), px1 = std::min(image.width, static_cast<int>(std::ceil(x1)));
    // Canvas y is up; image rows are from the top.
    int row0 = std::max(0, image.height - static_cast<int>(std::ceil(y1)));
    // With height 100, a shape from 10 to 30 pixels up covers rows 70 up to 90.
    int row1 = std::min(image.height, image.height - static_cast<int>(std::floor(y0)));
    bool hasFill = shape.fill.kind != VectorArt::Paint::Kind::None;
    bool hasOutline = shape.outline.kind != VectorArt::Paint::Kind::None && shape.outlineWidth > 0;
    float soft = shape.soft * pixelsPerUnit;
    const bool openOutline = std::find(shape.closed.begin(), shape.closed.end(), false) != shape.closed.end();
    for (int row = row0; row < row1; ++row)
        for (int px = px0; px < px1; ++px) {
            Vec2 canvas{(px + 0.5f) / sx, (image.height - row - 0.5f) / sy};
            Vec2 local = shape.fromCanvas.Apply(canvas);
            float sd = shape.SignedDistance(local) * pixelsPerUnit;  // pixels, positive inside
            if (hasFill) {
                // A centre exactly on the edge is half covered. Without blur, half a pixel either
                // way reaches 0 or 1; with a blur of 4 pixels the ramp runs from 2 outside to 2
                // inside.
                float coverage = soft > 0 ? engine::Mathf::Clamp01(0.5f + sd / soft) : engine::Mathf::Clamp01(0.5f + sd);
                if (coverage > 0) {
                    Color c = shape.fill.At(local);
                    c.a *= shape.opacity;
                    image.Over(px, row, c, coverage);
                }
            }
            if (hasOutline) {
                float half = shape.outlineWidth / 2 * pixelsPerUnit;
                // A single open contour switches the whole shape to OutlineDistance; otherwise the
                // distance already measured for the fill is reused.
                float distance = openOutline ? shape.OutlineDistance(local) * pixelsPerUnit : std::fabs(sd);
                float coverage = engine::Mathf::Clamp01(0.5f + half - distance);
                if (coverage > 0) {
                    Color c = shape.outline.At(local);
                    c.a *= shape.opacity;
                    image.Over(px, row, c, coverage);
                }
            }
        }
}

engine::PixelImage ToBytes(const FloatImage& image) {
    engine::PixelImage out(image.width, image.height);
    auto byte = [](float v) { return static_cast<std::uint8_t>(engine::Mathf::Clamp01(v) * 255.0f + 0.5f); };
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            size_t i = static_cast<size_t>(y) * image.width + x;
            Color c = image.pixels[i];
            // Clear pixels take a neighbour's colour, so smooth scaling does not darken the edges.
            if (c.a <= 0) {
                // Neighbours are read from the float image, not from `out`, so colour spreads by
                // one pixel only. The first one with alpha wins.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
                    Color n = image.pixels[static_cast<size_t>(ny) * image.width + nx];
                    if (n.a > 0) {
                        c = {n.r, n.g, n.b, 0};
                        break;
                    }
                }
            }
            out.Set(x, image.height - 1 - y, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});  // float rows run top-down
        }
    return out;
}

}  // namespace

engine::PixelImage ArtRasterizer::Rasterize(const VectorArt& art, int width, int height, const std::string& part) {
    FloatImage image{std::max(1, width), std::max(1, height), {}};
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, Color{0, 0, 0, 0});
    // Later shapes paint over earlier ones. A part name that matches no shape leaves the image
    // clear.
    for (const VectorArt::Shape& shape : art.shapes())
        if (part.empty() || std::find(shape.names.begin(), shape.names.end(), part) != shape.names.end())
            DrawShape(image, shape, art.size());
    return ToBytes(image);
}

engine::PixelImage ArtRasterizer::Placeholder(int width, int height, Color color) {
    width = std::max(1, width), height = std::max(1, height);
    auto shade = [&](float k) { return Color{color.r * k, color.g * k, color.b * k, color.a}; };
    auto light = [&](float k) {
        return Color{color.r + (1 - color.r) * k, color.g + (1 - color.g) * k, color.b + (1 - color.b) * k, color.a};
    };
    VectorArt::Shape body;
    body.kind = VectorArt::Shape::Kind::RoundedRect;
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // For 100 x 50 pixels the rim is 2, the body 96 x 46 and the corner radius 16.1. The outline
    // is centred on the body's edge, so about one pixel around it stays clear.
    float rim = std::max(1.5f, std::min(w, h) * 0.04f);
    body.rect = {rim, rim, w - 2 * rim, h - 2 * rim};
    body.cornerRadius = std::min(body.rect.width, body.rect.height) * 0.35f;
    body.fill.kind = VectorArt::Paint::Kind::Linear;
    // Canvas y is up, so the gradient's first, lighter stop lies at the top.
    body.fill.from = {0, h};
    body.fill.to = {0, 0};
    body.fill.stops = {{0, light(0.35f)}, {1, color}};
    body.outline.kind = VectorArt::Paint::Kind::Solid;
    body.outline.color = shade(0.8f);
    body.outlineWidth = rim;
    FloatImage image{width, height, std::vector<Color>(static_cast<size_t>(width) * height, Color{0, 0, 0, 0})};
    DrawShape(image, body, {w, h});
    return ToBytes(image);
}

}  // namespace engine

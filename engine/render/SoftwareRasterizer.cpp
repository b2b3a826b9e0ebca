#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The pixels the view fills: its area cut to the target, else the whole target.
RectInt AreaOf(const PixelImage& target, const RasterView& view) {
    if (!view.area) return {0, 0, target.width(), target.height()};
    const RectInt& a = *view.area;
    const int x0 = std::max(0, a.x), y0 = std::max(0, a.y);
    const int x1 = std::min(target.width(), a.x + a.width), y1 = std::min(target.height(), a.y + a.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The view's own pixel rectangle (not cut to the target): world points map onto it.
RectInt Frame(const PixelImage& target, const RasterView& view) {
    return view.area ? *view.area : RectInt{0, 0, target.width(), target.height()};
}

// Target pixel coordinates of a world point.
Vec2 ToPixels(const RectInt& frame, const RasterView& view, Vec3 world) {
    Vec3 local = view.rotation.Inverse() * (world - view.position);
    return {frame.x + (local.x / view.halfWidth + 1) * 0.5f * frame.width,
            frame.y + (local.y / view.halfHeight + 1) * 0.5f * frame.height};
}

// The world point (on the plane z = `z`) at target pixel coordinates.
Vec3 ToWorld(const RectInt& frame, const RasterView& view, Vec2 pixel, float z) {
    Vec3 local{((pixel.x - frame.x) / frame.width * 2 - 1) * view.halfWidth,
               ((pixel.y - frame.y) / frame.height * 2 - 1) * view.halfHeight, 0};
    Vec3 world = view.position + view.rotation * local;
    world.z = z;
    return world;
}

// Texel offset (0..spritePixels) along one axis of the point `at` world units into a drawn
// length of `drawn`: simple sprites stretch, sliced ones keep their borders (shrunk in proportion
// when the drawn length is shorter than both) and stretch the middle, tiled ones repeat.
float TexelOffset(float at, float drawn, float spritePixels, float borderLow, float borderHigh, float ppu,
                  SpriteDrawMode mode) {
    if (mode == SpriteDrawMode::Tiled) {
        float tile = spritePixels / ppu;
        return std::fmod(at, tile) * ppu;
    }
    if (mode == SpriteDrawMode::Simple) return at / drawn * spritePixels;
    float low = borderLow / ppu, high = borderHigh / ppu;
    if (drawn < low + high) {
        float shrink = drawn / (low + high);
        return at < low * shrink ? at / shrink * ppu : spritePixels - (drawn - at) / shrink * ppu;
    }
    if (at < low) return at * ppu;
    if (at >= drawn - high) return spritePixels - (drawn - at) * ppu;
    float middle = drawn - low - high;
    return borderLow + (at - low) / middle * (spritePixels - borderLow - borderHigh);
}

Color Sample(const PixelImage& image, FilterMode filter, Vec2 uv) {
    if (filter != FilterMode::Point) return image.Bilinear(uv.x, uv.y);
    return image.At(static_cast<int>(std::floor(uv.x * image.width())), static_cast<int>(std::floor(uv.y * image.height())))
        .ToColor();
}

// Samples a material texture at a mesh uv, through the texture's scale and offset.
bool SampleTexture(const Material& material, const char* name, Vec2 uv, Color& out) {
    std::shared_ptr<Texture> texture = material.GetTexture(name);
    const PixelImage* image = texture ? texture->image() : nullptr;
    if (!image || image->empty()) return false;
    Vec2 scale = material.GetTextureScale(name), offset = material.GetTextureOffset(name);
    out = Sample(*image, texture->filterMode(), {uv.x * scale.x + offset.x, uv.y * scale.y + offset.y});
    return true;
}

// From `x` on: writes `result` over the pixels whose texel is `texel` (the repeat of the last
// opaque one) and skips those with a transparent texel; gives the first pixel that is neither.
// Kept apart so that the loop holds its values in registers.
int RepeatRun(const Color32* texelLine, const int* column, Color32* line, int x, int last, Color32 texel,
              Color32 result) {
    std::uint32_t want, put, alpha;
    std::memcpy(&want, &texel, sizeof want);
    std::memcpy(&put, &result, sizeof put);
    const Color32 alphaOnly{0, 0, 0, 255};
    std::memcpy(&alpha, &alphaOnly, sizeof alpha);
    for (; x <= last; ++x) {
        std::uint32_t word;
        std::memcpy(&word, &texelLine[column[x]], sizeof word);
        if ((word & alpha) == 0) continue;
        if (word != want) break;
        std::memcpy(&line[x], &put, sizeof put);
    }
    return x;
}

// Left and bottom edges of a counterclockwise triangle own the pixel centres on them.
bool OwnsCentresOn(Vec2 a, Vec2 b) { return b.y < a.y || (b.y == a.y && b.x > a.x); }

}  // namespace

void SoftwareRasterizer::DrawSprite(PixelImage& target, const RasterView& view, const SpriteRenderer& renderer) {
    const Sprite* sprite = renderer.sprite().get();
    if (!sprite || !sprite->texture || target.empty() || !(view.halfWidth > 0) || !(view.halfHeight > 0)) return;
    const PixelImage* texels = sprite->texture->image();
    if (!texels || texels->empty() || !(sprite->rect.width > 0) || !(sprite->rect.height > 0)) return;
    const RectInt area = AreaOf(target, view), frame = Frame(target, view);
    if (area.width <= 0 || area.height <= 0) return;
    const Transform* transform = renderer.transform();
    const Vec2 size = renderer.size();
    if (!(size.x > 0) || !(size.y > 0)) return;
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    const SpriteDrawMode mode = renderer.drawMode();
    const float z = transform->position().z;

    // Pixel box of the quad's corners.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (float cx : {0.0f, 1.0f})
        for (float cy : {0.0f, 1.0f}) {
            Vec3 local{(cx - sprite->pivot.x) * size.x, (cy - sprite->pivot.y) * size.y, 0};
            Vec2 p = ToPixels(frame, view, transform->TransformPoint(local));
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) return;
    int x0 = std::max(area.x, static_cast<int>(std::floor(minX - 0.5f)));
    int y0 = std::max(area.y, static_cast<int>(std::floor(minY - 0.5f)));
    int x1 = std::min(area.x + area.width - 1, static_cast<int>(std::ceil(maxX)));
    int y1 = std::min(area.y + area.height - 1, static_cast<int>(std::ceil(maxY)));

    const Color tint = renderer.color();
    const bool bilinear = sprite->texture->filterMode() != FilterMode::Point;
    const Rect& rect = sprite->rect;
    // Pixel to sprite space is affine (rotation about z only), so three points give the whole map.
    auto toLocal = [&](float px, float py) { return transform->InverseTransformPoint(ToWorld(frame, view, {px, py}, z)); };
    const Vec3 origin = toLocal(x0 + 0.5f, y0 + 0.5f);
    const Vec3 stepX = toLocal(x0 + 1.5f, y0 + 0.5f) - origin;
    const Vec3 stepY = toLocal(x0 + 0.5f, y0 + 1.5f) - origin;
    if (!bilinear && mode == SpriteDrawMode::Simple && !renderer.flipX() && !renderer.flipY()) {
        // The brush stamps' path: the same arithmetic per pixel as below, without the calls, and a
        // texel's blended colour reused while the texels repeat (an opaque result does not depend
        // on what it covers; a transparent texel draws nothing).
        const int tx0 = static_cast<int>(rect.x), ty0 = static_cast<int>(rect.y);
        const int tx1 = static_cast<int>(std::ceil(rect.x + rect.width)) - 1;
        const int ty1 = static_cast<int>(std::ceil(rect.y + rect.height)) - 1;
        const int texW = texels->width(), texH = texels->height();
        const std::vector<Color32>& source = texels->pixels();
        std::vector<Color32>& out = target.pixels();
        const int targetW = target.width();
        Color32 lastTexel{0, 0, 0, 0};
        Color32 lastResult{0, 0, 0, 0};
        bool haveLast = false;
        // One texel's drawing: a transparent texel draws nothing, and an opaque result does not
        // depend on what it covers, so it is reused while the texel repeats.
        auto drawTexel = [&](int x, int y, Color32 texel) {
            if (texel.a == 0) return;
            Color32& pixel = out[static_cast<std::size_t>(y) * targetW + x];
            if (haveLast && texel == lastTexel) {
                pixel = lastResult;
                return;
            }
            const Color src = texel.ToColor() * tint;
            target.BlendOver(x, y, src);
            if (std::clamp(src.a, 0.0f, 1.0f) >= 1) {
                haveLast = true;
                lastTexel = texel;
                lastResult = pixel;
            }
        };
        auto texelColumn = [&](float u) {
            const float texelX = rect.x + u * size.x / size.x * rect.width;
            return std::clamp(std::clamp(static_cast<int>(std::floor(texelX)), tx0, tx1), 0, texW - 1);
        };
        auto texelRow = [&](float v) {
            const float texelY = rect.y + v * size.y / size.y * rect.height;
            return std::clamp(std::clamp(static_cast<int>(std::floor(texelY)), ty0, ty1), 0, texH - 1);
        };
        if (x1 < x0 || y1 < y0) return;  // the quad lies outside the view's area
        if (stepX.y == 0 && stepY.x == 0) {
            // Unturned: u depends on the column alone and v on the row alone (the other step adds
            // an exact zero), so each is worked out once per column or row, to the same value as
            // per pixel below; u grows with the column, so the columns inside are one run.
            std::vector<int> columns(static_cast<std::size_t>(x1 - x0 + 1), -1);
            for (int x = x0; x <= x1; ++x) {
                const float u = (origin.x + stepX.x * static_cast<float>(x - x0)) / size.x + sprite->pivot.x;
                if (u >= 0 && u < 1) columns[static_cast<std::size_t>(x - x0)] = texelColumn(u);
            }
            const auto first = std::find_if(columns.begin(), columns.end(), [](int c) { return c >= 0; });
            if (first == columns.end()) return;
            const auto last = std::find_if(columns.rbegin(), columns.rend(), [](int c) { return c >= 0; }).base();
            const int cx0 = x0 + static_cast<int>(first - columns.begin());
            const int cx1 = x0 + static_cast<int>(last - columns.begin()) - 1;
            for (int y = y0; y <= y1; ++y) {
                const float v = (origin.y + stepY.y * static_cast<float>(y - y0)) / size.y + sprite->pivot.y;
                if (!(v >= 0 && v < 1)) continue;
                const Color32* texelLine = source.data() + static_cast<std::size_t>(texelRow(v)) * texW;
                Color32* line = out.data() + static_cast<std::size_t>(y) * targetW;
                const int* column = columns.data() - x0;
                int x = cx0;
                while (x <= cx1) {
                    // Without an opaque texel yet nothing repeats: a transparent texel, skipped
                    // first, is all the wanted word could match.
                    x = RepeatRun(texelLine, column, line, x, cx1, haveLast ? lastTexel : Color32{0, 0, 0, 0},
                                  lastResult);
                    if (x > cx1) break;
                    drawTexel(x, y, texelLine[column[x]]);
                    ++x;
                }
            }
            return;
        }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Vec3 local = origin + stepX * static_cast<float>(x - x0) + stepY * static_cast<float>(y - y0);
                float u = local.x / size.x + sprite->pivot.x;
                float v = local.y / size.y + sprite->pivot.y;
                if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) continue;
                drawTexel(x, y, source[static_cast<std::size_t>(texelRow(v)) * texW + texelColumn(u)]);
            }
        return;
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Vec3 local = origin + stepX * static_cast<float>(x - x0) + stepY * static_cast<float>(y - y0);
            // Fractions of the quad; the left and bottom edges are in, the right and top out.
            float u = local.x / size.x + sprite->pivot.x;
            float v = local.y / size.y + sprite->pivot.y;
            if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) continue;
            if (renderer.flipX()) u = 1 - u;
            if (renderer.flipY()) v = 1 - v;
            const float texelX = rect.x + TexelOffset(u * size.x, size.x, rect.width, sprite->border.x,
                                                      sprite->border.z, ppu, mode);
            const float texelY = rect.y + TexelOffset(v * size.y, size.y, rect.height, sprite->border.y,
                                                      sprite->border.w, ppu, mode);
            Color texel;
            if (bilinear) {
                texel = texels->Bilinear(texelX / texels->width(), texelY / texels->height());
            } else {
                int tx = std::clamp(static_cast<int>(std::floor(texelX)), static_cast<int>(rect.x),
                                    static_cast<int>(std::ceil(rect.x + rect.width)) - 1);
                int ty = std::clamp(static_cast<int>(std::floor(texelY)), static_cast<int>(rect.y),
                                    static_cast<int>(std::ceil(rect.y + rect.height)) - 1);
                texel = texels->At(tx, ty).ToColor();
            }
            target.BlendOver(x, y, texel * tint);
        }
}

void SoftwareRasterizer::DrawMesh(PixelImage& target, const RasterView& view, const MeshRenderer& renderer) {
    const MeshFilter* filter = renderer.GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
    const Material* material = renderer.sharedMaterial().get();
    if (!mesh || !material || target.empty() || !(view.halfWidth > 0) || !(view.halfHeight > 0)) return;
    const auto& vertices = mesh->vertices();
    const auto& uvs = mesh->uv();
    const auto& triangles = mesh->triangles();
    if (uvs.size() != vertices.size()) return;
    const RectInt drawn = AreaOf(target, view), frame = Frame(target, view);
    if (drawn.width <= 0 || drawn.height <= 0) return;
    std::vector<Vec2> pixels;
    pixels.reserve(vertices.size());
    for (const Vec3& v : vertices) pixels.push_back(ToPixels(frame, view, renderer.transform()->TransformPoint(v)));
    const Color tint = material->color();
    const bool lineArt = material->GetTexture("_ColorTex") != nullptr;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
        Vec2 a = pixels[i0], b = pixels[i1], c = pixels[i2];
        double area = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        if (area == 0 || !std::isfinite(area)) continue;
        if (area < 0) {  // either winding draws; work counterclockwise
            std::swap(b, c);
            std::swap(i1, i2);
            area = -area;
        }
        int x0 = std::max(drawn.x, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}) - 0.5f)));
        int y0 = std::max(drawn.y, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}) - 0.5f)));
        int x1 = std::min(drawn.x + drawn.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y1 = std::min(drawn.y + drawn.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        auto edge = [](Vec2 p, Vec2 q, double x, double y) {
            return (double(q.x) - p.x) * (y - p.y) - (double(q.y) - p.y) * (x - p.x);
        };
        const bool ownBC = OwnsCentresOn(b, c), ownCA = OwnsCentresOn(c, a), ownAB = OwnsCentresOn(a, b);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double px = x + 0.5, py = y + 0.5;
                double wa = edge(b, c, px, py), wb = edge(c, a, px, py), wc = edge(a, b, px, py);
                if (wa < 0 || wb < 0 || wc < 0) continue;
                if ((wa == 0 && !ownBC) || (wb == 0 && !ownCA) || (wc == 0 && !ownAB)) continue;
                Vec2 uv{static_cast<float>((wa * uvs[i0].x + wb * uvs[i1].x + wc * uvs[i2].x) / area),
                        static_cast<float>((wa * uvs[i0].y + wb * uvs[i1].y + wc * uvs[i2].y) / area)};
                Color texel = Color::white();
                SampleTexture(*material, Material::kMainTexture, uv, texel);
                texel = texel * tint;
                Color colour;
                if (lineArt && SampleTexture(*material, "_ColorTex", uv, colour)) {
                    // Line art drawn over the painted colour layer.
                    float k = std::clamp(texel.a, 0.0f, 1.0f);
                    texel = {texel.r * k + colour.r * (1 - k), texel.g * k + colour.g * (1 - k),
                             texel.b * k + colour.b * (1 - k), k + colour.a * (1 - k)};
                }
                target.BlendOver(x, y, texel);
            }
    }
}

void SoftwareRasterizer::DrawRenderers(PixelImage& target, const RasterView& view,
                                     std::vector<const Renderer*> renderers) {
    std::vector<DrawItem> items;
    for (const Renderer* r : renderers)
        if (r && r->isActiveAndEnabled() && r->hasGeometry()) {
            auto* renderer = const_cast<Renderer*>(r);
            items.push_back({renderer, renderer, 0});
        }
    DrawOrder::Sort(items, {view.position, view.rotation});
    Draw(target, view, items);
}

void SoftwareRasterizer::Draw(PixelImage& target, const RasterView& view, const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
        if (auto* sprite = dynamic_cast<const SpriteRenderer*>(item.renderer))
            DrawSprite(target, view, *sprite);
        else if (auto* mesh = dynamic_cast<const MeshRenderer*>(item.renderer))
            DrawMesh(target, view, *mesh);
    }
}

}  // namespace engine

/*
 * Draws one frame of the engine's scene through SDL: camera pieces below the foreground layer,
 * then the canvases, then the foreground pieces. Draw builds each camera's item list once and
 * walks it in both passes. Sprites, images, text, skeletons and sparkles are all turned into four
 * screen corners that end in Quad, which batches neighbours sharing a texture until Flush sends
 * them. Whatever changes the clip or draws directly with SDL has to flush first, or the queued
 * quads would appear in the wrong order or under the wrong clip. The target size set at the start
 * of Draw is shared by the later steps for cutting quads and turning y over.
 */
#include "desktop/DesktopRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Values outside 0 to 1 are clamped before scaling, since casting an out-of-range float to a byte
// is undefined. Adding 0.5 makes the cast round: 0.5 becomes 127.5 + 0.5 = 128.
SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(engine::Mathf::Clamp01(v) * 255 + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Art names a sprite by its texture name when it has one, else by its own name.
std::string ArtPath(const engine::Sprite& sprite) { return sprite.textureName.empty() ? sprite.name : sprite.textureName; }

// Rectangles that do not overlap give an empty one at the origin, which stays empty when a deeper
// mask intersects it again.
SDL_Rect Intersect(SDL_Rect a, SDL_Rect b) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&a, &b, &out)) out = {0, 0, 0, 0};
    return out;
}

}  // namespace

// The renderer's name is read once here, and software_ then steers Quad and the mesh drawing for
// the renderer's whole life. If SDL cannot report its info, the ordinary triangle path stays in
// use.
DesktopRenderer::DesktopRenderer(SDL_Renderer* renderer, engine::ArtLibrary& art)
    : renderer_(renderer), textures_(renderer, art), fonts_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string(info.name) == "software") {
        // Its triangle drawing crashes on some textured quads; rectangles go through its copy instead.
        software_ = true;
        textures_.SetStepsPerDoubling(12);
        textures_.SetMaxSide(1024);
    }
}

// The name's hash picks the tint, so a name keeps its colour from frame to frame while the program
// runs. Different names may share one of the tints.
Color DesktopRenderer::PlaceholderColor(const std::string& name) {
    // Light tints of the creature families: friendly, never alarming.
    static const Color palette[] = {{1.00f, 0.78f, 0.55f, 1}, {1.00f, 0.70f, 0.77f, 1}, {1.00f, 0.90f, 0.55f, 1},
                                    {0.70f, 0.88f, 0.72f, 1}, {0.66f, 0.80f, 1.00f, 1}, {0.80f, 0.72f, 0.92f, 1}};
    return palette[std::hash<std::string>{}(name) % (sizeof palette / sizeof palette[0])];
}

// Corners run lower left, upper left, upper right, lower right. Width is measured along the bottom
// edge and height along the left one, so a rotated quad gives its true side lengths and not its
// bounding box.
Vec2 DesktopRenderer::Extent(const Corners& c) {
    return {std::hypot(c[3].x - c[0].x, c[3].y - c[0].y), std::hypot(c[1].x - c[0].x, c[1].y - c[0].y)};
}

// Sends the queued triangles in one call and empties the queue, keeping the capacity of both
// vectors for the next batch. batchTexture_ is left as it is, so following quads with the same
// texture go on without another switch. An empty queue costs no SDL call and is not counted.
void DesktopRenderer::Flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++drawnPieces_;
    }
    vertices_.clear();
    indices_.clear();
}

// The flush comes first because queued quads belong to the old clip; SDL would otherwise draw them
// under the new one. A null clip turns clipping off.
void DesktopRenderer::SetClip(const SDL_Rect* clip) {
    Flush();
    SDL_RenderSetClipRect(renderer_, clip);
}

// The common end of nearly all drawing: drops what cannot be seen, cuts and snaps upright quads,
// then either copies a rectangle or appends two triangles to the batch. Corners are SDL pixels
// with y down, and uv has v down too. A null texture gives a plain coloured quad.
void DesktopRenderer::Quad(SDL_Texture* texture, const Corners& inCorners, const Corners& inUv, Color color) {
    if (color.a <= 0) return;
    Corners corners = inCorners, uv = inUv;
    // Less than a pixel shows nothing; SDL's software renderer also crashes on such slivers.
    Vec2 extent = Extent(corners);
    if (extent.x < 0.5f || extent.y < 0.5f) return;
    // An upright quad is cut to the target: nothing off-screen is sent, and SDL's software
    // renderer crashes on textured triangles reaching far outside its target.
    const bool upright = corners[0].x == corners[1].x && corners[2].x == corners[3].x && corners[1].y == corners[2].y &&
                         corners[0].y == corners[3].y;
    // A mirrored quad still counts as upright, so x0 may be greater than x1 and y0 greater than
    // y1; hence the separate min and max. Rotated quads skip both the cutting and the snapping.
    if (upright) {
        float x0 = corners[0].x, x1 = corners[3].x, y0 = corners[1].y, y1 = corners[0].y;  // y0: top
        float left = std::min(x0, x1), right = std::max(x0, x1), top = std::min(y0, y1), bottom = std::max(y0, y1);
        if (right <= 0 || bottom <= 0 || left >= width_ || top >= height_) return;
        if (left < 0 || top < 0 || right > width_ || bottom > height_) {
            // Clamps one axis to the target and moves its texture coordinates by the same share,
            // so the visible part of the picture does not shift or stretch. On a target 100 wide,
            // an edge pair from -50 to 150 with u from 0 to 1 becomes 0 to 100 with u from 0.25 to
            // 0.75. The signed span makes this work for mirrored quads as well.
            auto cut = [](float a, float b, float ua, float ub, float lo, float hi, float& na, float& nb, float& nua,
                          float& nub) {
                float ca = std::clamp(a, lo, hi), cb = std::clamp(b, lo, hi);
                float span = b - a;
                nua = span != 0 ? ua + (ub - ua) * (ca - a) / span : ua;
                nub = span != 0 ? ua + (ub - ua) * (cb - a) / span : ub;
                na = ca;
                nb = cb;
            };
            float nx0, nx1, nu0, nu1, ny0, ny1, nv0, nv1;
            cut(x0, x1, uv[0].x, uv[3].x, 0, static_cast<float>(width_), nx0, nx1, nu0, nu1);
            cut(y0, y1, uv[1].y, uv[0].y, 0, static_cast<float>(height_), ny0, ny1, nv0, nv1);
            corners = {Vec2{nx0, ny1}, Vec2{nx0, ny0}, Vec2{nx1, ny0}, Vec2{nx1, ny1}};
            uv = {Vec2{nu0, nv1}, Vec2{nu0, nv0}, Vec2{nu1, nv0}, Vec2{nu1, nv1}};
        }
        // Edges on whole pixels: pieces that meet at a fraction of a pixel (the cover's borders
        // and its logo) then share the edge exactly, with no hairline of what is behind.
        for (Vec2& corner : corners) corner = {std::round(corner.x), std::round(corner.y)};
        // Snapping can close a thin quad: edges at 10.6 and 11.3 both round to 11, which leaves
        // nothing to draw.
        if (corners[0].x == corners[3].x || corners[0].y == corners[1].y) return;
    }
    // A batch can hold only one texture, so a change sends what is queued before the new texture
    // is noted. Drawing order is kept because quads are never regrouped by texture.
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
    ++drawnQuads_;
    // Recorded corners are those after cutting and snapping, so the record holds what is drawn and
    // not what was asked for.
    if (recorded_) recorded_->push_back({texture, corners});
    // Texel centres only: SDL's software renderer reads one texel past the edge at exactly 1.
    Vec2 lo{0, 0}, hi{1, 1};
    int tw = 0, th = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 && tw > 0 && th > 0) {
        // Half a texel in from each side: a texture 4 wide limits u to 0.125 through 0.875.
        // Without a texture the limits stay at 0 and 1.
        lo = {0.5f / tw, 0.5f / th};
        hi = {1 - lo.x, 1 - lo.y};
    }
    // This comes after counting and recording, so both ways of drawing are counted alike. A quad
    // that is no rectangle returns false and falls through to the triangles.
    if (software_ && texture && CopyRectangle(texture, tw, th, corners, uv, color)) return;
    int base = static_cast<int>(vertices_.size());
    SDL_Color c = ToSdl(color);
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(SDL_Vertex{{corners[i].x, corners[i].y},
                                       c,
                                       {std::clamp(uv[i].x, lo.x, hi.x), std::clamp(uv[i].y, lo.y, hi.y)}});
    // Two triangles share the diagonal from corner 0 to corner 2. The base offset is needed
    // because the batch already holds the vertices of earlier quads.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// Draws a rectangle as an SDL copy by splitting its corners into size, angle and flips. It returns
// false before touching any state when the shape does not fit, so the caller can still draw it
// another way.
bool DesktopRenderer::CopyRectangle(SDL_Texture* texture, int tw, int th, const Corners& c, const Corners& uv,
                                    Color color) {
    // Only rectangles (a rotated one too): the bottom and left edges at right angles.
    Vec2 across = c[3] - c[0], up = c[1] - c[0];
    float w = std::hypot(across.x, across.y), h = std::hypot(up.x, up.y);
    // Dividing the dot product by w * h gives the cosine of the corner's angle, so the tolerance
    // does not depend on the quad's size. Zero-length sides are refused before that.
    if (w <= 0 || h <= 0 || std::fabs(Vec2::Dot(across, up)) > 1e-3f * w * h) return false;
    // Screen y runs down, so an unmirrored quad has its "up" edge turned a quarter left of "across".
    bool mirrored = across.x * up.y - across.y * up.x > 0;
    // With y running down, atan2 grows clockwise, which is the direction SDL_RenderCopyExF turns
    // by, in degrees.
    double angle = std::atan2(across.y, across.x) * 180.0 / 3.14159265358979;
    float u0 = std::min(uv[0].x, uv[3].x), u1 = std::max(uv[0].x, uv[3].x);
    float v0 = std::min(uv[0].y, uv[1].y), v1 = std::max(uv[0].y, uv[1].y);
    // The flips are toggled, not set, so a vertical flip from the uv and one from mirrored corners
    // cancel out. A quad with left and right corners swapped gets an angle of 180 and a vertical
    // flip, which together make a horizontal mirror.
    int flip = SDL_FLIP_NONE;
    if (uv[3].x < uv[0].x) flip ^= SDL_FLIP_HORIZONTAL;
    if (uv[1].y > uv[0].y) flip ^= SDL_FLIP_VERTICAL;
    if (mirrored) flip ^= SDL_FLIP_VERTICAL;
    // A hair of slack: a third of three texels must start at texel 2, not 1.999.
    SDL_Rect src{static_cast<int>(std::floor(u0 * tw + 1e-3f)), static_cast<int>(std::floor(v0 * th + 1e-3f)),
                 std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))), std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
    // SDL turns the copy about the middle of dst when no centre is given. So dst is the unrotated
    // rectangle placed around the quad's own centre.
    Vec2 centre = (c[0] + c[2]) * 0.5f;
    SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    // Earlier quads may still be queued, and this copy must land on top of them.
    Flush();
    SDL_Color tint = ToSdl(color);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    // Tint and alpha are state stored on the texture, so they go back to neutral once this copy is
    // made.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++drawnPieces_;
    return true;
}

// Picks what to paint in order of preference: the sprite's own texture, then art found by path at
// the size shown, then a tinted placeholder. `shown` is the on-screen size of the whole picture in
// pixels, not of a cropped part. The returned uv runs upward, as sprite rects do.
DesktopRenderer::Picture DesktopRenderer::Find(const engine::Sprite* sprite, const std::string& path, Vec2 shown,
                                                Color color) {
    if (sprite && sprite->texture) {
        if (const TextureCache::Entry* entry = textures_.Texture(sprite->texture)) {
            const float w = static_cast<float>(sprite->texture->width()), h = static_cast<float>(sprite->texture->height());
            // The rect is in texture pixels and becomes fractions: x 64 and width 32 in a texture
            // 128 wide give 0.5 and 0.25. A sprite with an empty rect uses the whole texture.
            engine::Rect uv{0, 0, 1, 1};
            if (sprite->rect.width > 0 && sprite->rect.height > 0 && w > 0 && h > 0)
                uv = {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
            return {entry, uv, color};
        }
    }
    if (const TextureCache::Entry* entry = path.empty() ? nullptr : textures_.Art(path, shown))
        return {entry, {0, 0, 1, 1}, color};
    color = Multiply(color, PlaceholderColor(path));
    // The mixed colour is already handed to the placeholder, so the quad's own tint is white and
    // carries only the alpha.
    return {textures_.Placeholder(color, shown), {0, 0, 1, 1}, {1, 1, 1, color.a}};
}

void DesktopRenderer::PictureQuad(const Picture& picture, const Corners& corners, engine::Rect crop, bool flipX,
                                  bool flipY) {
    const engine::Rect& p = picture.uv;
    engine::Rect uv{p.x + crop.x * p.width, p.y + crop.y * p.height, crop.width * p.width, crop.height * p.height};
    // Texture v runs down; uv rects run up.
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = 1 - uv.y, v1 = 1 - (uv.y + uv.height);
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    Quad(picture.entry ? picture.entry->texture : nullptr, corners,
         {Vec2{u0, v0}, Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}}, picture.color);
}

// Cuts the piece into a 3 by 3 grid whose corner cells keep their size while the middle ones
// stretch. `drawn` and `border` must share one unit, and `borderUv` is in fractions of the
// picture. Border order is left, bottom, right, top.
void DesktopRenderer::SlicedQuad(const Picture& picture, const Corners& c, Vec2 drawn, engine::Vec4 border,
                                 engine::Vec4 borderUv) {
    if (drawn.x <= 0 || drawn.y <= 0) return;
    // Borders wider than the piece shrink in proportion, as the CPU renderer does.
    if (float sum = border.x + border.z; sum > drawn.x) border.x *= drawn.x / sum, border.z *= drawn.x / sum;
    if (float sum = border.y + border.w; sum > drawn.y) border.y *= drawn.y / sum, border.w *= drawn.y / sum;
    // Cell edges as fractions of the drawn piece. For a width of 50 with borders 40 and 60,
    // shrinking gives 20 and 30, so the edges are 0, 0.4, 0.4 and 1 and the middle column
    // vanishes.
    const float s[4] = {0, border.x / drawn.x, 1 - border.z / drawn.x, 1};
    const float t[4] = {0, border.y / drawn.y, 1 - border.w / drawn.y, 1};
    const float u[4] = {0, borderUv.x, 1 - borderUv.z, 1};
    const float v[4] = {0, borderUv.y, 1 - borderUv.w, 1};
    const Vec2 across = c[3] - c[0], up = c[1] - c[0];
    // Cells are placed along the piece's own two edges, so rotated and mirrored pieces slice
    // correctly without special cases.
    auto at = [&](float fs, float ft) { return c[0] + across * fs + up * ft; };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Sides without a border and a middle squeezed to nothing give empty cells, which are
            // left out.
            if (s[i + 1] <= s[i] || t[j + 1] <= t[j]) continue;
            Corners cell{at(s[i], t[j]), at(s[i], t[j + 1]), at(s[i + 1], t[j + 1]), at(s[i + 1], t[j])};
            PictureQuad(picture, cell, {u[i], v[j], u[i + 1] - u[i], v[j + 1] - v[j]});
        }
}

void DesktopRenderer::ArtQuad(const std::string& path, const Corners& corners, Color color, engine::Rect uv, bool flipX,
                              bool flipY) {
    Vec2 shown = Extent(corners);
    // Art is requested at the size of the whole picture: when half of its width fills 50 pixels,
    // the request is for 100. The floor of 1e-3 prevents division by zero for an empty crop.
    shown = {shown.x / std::max(uv.width, 1e-3f), shown.y / std::max(uv.height, 1e-3f)};
    PictureQuad(Find(nullptr, path, shown, color), corners, uv, flipX, flipY);
}

// Clears the target and draws everything for one frame, without presenting it. Without a current
// engine the result is a black frame.
void DesktopRenderer::Draw(int width, int height) {
    // The size has to be set before any drawing, because Quad cuts against it and the cameras and
    // masks turn y over with it.
    width_ = width;
    height_ = height;
    drawnPieces_ = 0;
    drawnQuads_ = 0;
    if (recorded_) recorded_->clear();
    // The queue is already empty here, and dropping last frame's texture pointer keeps the first
    // quad from being matched against it.
    batchTexture_ = nullptr;
    textures_.ForgetGoneTextures();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine& engine = engine::Engine::Current();
    // A camera with a target texture draws into it (Camera::Render), not onto the screen. Each
    // screen camera draws the render module's draw list for its view, the same one a camera
    // render into a texture draws, with the world skeletons sorted in.
    std::vector<engine::Camera*> cameras;
    for (engine::Camera* camera : engine::Camera::allCameras())
        if (!camera->targetTexture) cameras.push_back(camera);
    std::vector<engine::Behaviour*> skeletons;
    if (const auto* skeletonModule = engine.FindModule<engine::SkeletonModule>())
        for (const engine::Ref<engine::SkeletonComponent>& ref : skeletonModule->skeletons())
            if (engine::SkeletonComponent* skeleton = ref.get();
                skeleton && !dynamic_cast<engine::SkeletonGraphic*>(skeleton))  // UI skeletons draw with their canvas
                skeletons.push_back(skeleton);
    // Every camera makes the render module when it is enabled.
    const engine::RenderModule* module = engine.FindModule<engine::RenderModule>();
    // One list for each camera, even without a render module: an empty list still lets DrawCamera
    // fill the camera's background. Both passes read the same lists, so no item can move between
    // them within a frame.
    std::vector<std::vector<engine::DrawItem>> lists(cameras.size());
    for (size_t i = 0; i < cameras.size() && module; ++i) {
        const engine::Transform* t = cameras[i]->transform();
        lists[i] = module->DrawList({t->position(), t->rotation(), cameras[i]->cullingMask}, skeletons);
    }
    for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], lists[i], false);

    // The enabled root canvases by sort order, ties in creation order.
    std::vector<engine::Canvas*> canvases;
    if (const engine::UIModule* ui = engine::UIModule::Find())
        for (engine::Canvas* canvas : ui->rootCanvasesFrontFirst())
            if (!canvas->gameObject()->IsMarkedForDestroy()) canvases.push_back(canvas);
    // std::sort does not keep the order of equal elements, so the ids settle ties explicitly and
    // overlapping canvases cannot swap places between frames.
    std::sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return std::make_tuple(a->sortingOrder(), a->gameObject()->GetInstanceID(), a->GetInstanceID()) <
               std::make_tuple(b->sortingOrder(), b->gameObject()->GetInstanceID(), b->GetInstanceID());
    });
    // The root canvases start unclipped; this rectangle is only what the first mask on the way
    // down is intersected with.
    SDL_Rect screen{0, 0, width, height};
    for (engine::Canvas* canvas : canvases) DrawCanvasTree(*canvas->gameObject(), screen, false);
    for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], lists[i], true);
    // Without any camera, no SetClip follows the canvases, so this flush is what puts their last
    // batch on the target.
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Returns an index into the layer list, compared with each item's sortingLayer. If "ForeGround" is
// at index 1 of three layers, items on 1 and 2 go over the canvases and those on 0 under them.
int DesktopRenderer::ForegroundLayer() {
    // Pieces on "ForeGround" and the layers after it come over the canvases; without that layer, none do.
    const auto& layers = engine::SortingLayer::layers();
    auto found = std::find(layers.begin(), layers.end(), "ForeGround");
    return found != layers.end() ? static_cast<int>(found - layers.begin()) : std::numeric_limits<int>::max();
}

// Runs twice a frame for each camera, once with `foreground` false and once with it true, and
// draws only the items of that pass.
void DesktopRenderer::DrawCamera(engine::Camera& camera, const std::vector<engine::DrawItem>& items, bool foreground) {
    // Each camera draws only into its viewport rectangle (SDL rows run down).
    const engine::RectInt area = camera.pixelRectInt();
    if (area.width <= 0 || area.height <= 0) return;
    // The camera's area counts y from the bottom: on a target 600 high, y 0 with height 200 starts
    // at SDL row 400.
    const SDL_Rect viewport{area.x, height_ - area.y - area.height, area.width, area.height};
    SetClip(&viewport);
    // Only the first pass fills the background; doing so again in the foreground pass would paint
    // over the canvases. The fill goes straight to SDL, which is in order because SetClip has just
    // flushed.
    if (!foreground && camera.clearFlags == engine::CameraClearFlags::SolidColor) {
        SDL_Color c = ToSdl(camera.backgroundColor);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(renderer_, &viewport);
    }
    const int foregroundLayer = ForegroundLayer();
    for (const engine::DrawItem& item : items) {
        // The two passes test opposite sides of the same limit, so each item is drawn in exactly
        // one of them.
        if ((item.sortingLayer >= foregroundLayer) != foreground) continue;
        // An item without a renderer is a skeleton that Draw passed in with the list request.
        auto* skeleton = item.renderer ? nullptr : dynamic_cast<engine::SkeletonComponent*>(item.drawable);
        DrawWorldPiece(camera, *item.drawable->gameObject(), item.renderer, skeleton);
    }
    SetClip(nullptr);
}

// Projects one item's local geometry to the screen and draws it by kind. A skeleton takes
// precedence over the renderer, and a renderer of another kind draws nothing.
void DesktopRenderer::DrawWorldPiece(engine::Camera& camera, engine::GameObject& object, engine::Renderer* renderer,
                                     engine::SkeletonComponent* skeleton) {
    engine::Transform* transform = object.transform();
    // Local point to world, then to the camera's screen point, then to SDL pixels.
    auto project = [&](Vec3 local) { return ToScreen(camera.WorldToScreenPoint(transform->TransformPoint(local))); };
    if (skeleton) {
        DrawSkeleton(*skeleton, &camera);
        return;
    }
    if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer)) {
        const engine::Sprite& s = *sprite->sprite();
        Vec2 size = sprite->size();
        // The pivot is a fraction of the size and sits at the object's origin: width 2 with pivot
        // 0.5 runs from -1 to 1.
        float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
        Corners corners{project({x0, y0, 0}), project({x0, y0 + size.y, 0}), project({x0 + size.x, y0 + size.y, 0}),
                        project({x0 + size.x, y0, 0})};
        // Flipping swaps the corners and not the uv, so the borders of a sliced sprite change
        // sides along with the picture.
        if (sprite->flipX()) corners = {corners[3], corners[2], corners[1], corners[0]};
        if (sprite->flipY()) corners = {corners[1], corners[0], corners[3], corners[2]};
        // The art is drawn for the sprite's own size on screen, so sliced borders stay sharp.
        Vec2 natural = sprite->drawMode() == engine::SpriteDrawMode::Sliced ? s.size() : size;
        Vec2 extent = Extent(corners);
        // A sliced sprite 1 unit wide, stretched to 4 units over 400 pixels, asks for art 100
        // pixels wide. In other modes natural equals size, so the request is simply the extent on
        // screen.
        Vec2 shown{size.x > 0 ? extent.x * natural.x / size.x : 0, size.y > 0 ? extent.y * natural.y / size.y : 0};
        Picture picture = Find(&s, ArtPath(s), shown, sprite->color());
        const bool bordered = s.border.x > 0 || s.border.y > 0 || s.border.z > 0 || s.border.w > 0;
        if (sprite->drawMode() == engine::SpriteDrawMode::Sliced && bordered && s.rect.width > 0 && s.rect.height > 0) {
            // Borders are in sprite pixels while the drawn size is in world units: 20 pixels at
            // 100 per unit are 0.2 units. The same 20 pixels in a rect 80 wide are 0.25 of the
            // picture.
            const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f;
            SlicedQuad(picture, corners, size, {s.border.x / ppu, s.border.y / ppu, s.border.z / ppu, s.border.w / ppu},
                       {s.border.x / s.rect.width, s.border.y / s.rect.height, s.border.z / s.rect.width,
                        s.border.w / s.rect.height});
        } else {
            PictureQuad(picture, corners);
        }
    } else if (dynamic_cast<engine::MeshRenderer*>(renderer)) {
        auto* filter = object.GetComponent<engine::MeshFilter>();
        const engine::Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
        if (!mesh) return;
        // Meshes below are sent straight to SDL, bypassing the batch, so quads queued earlier have
        // to go out first to stay underneath.
        Flush();
        const engine::Material* material = renderer->sharedMaterial().get();
        Color tint = material ? material->color() : Color::white();
        // A textured quad (a worn hat) goes the way sprites go: through SDL's software renderer
        // its textured triangles crash when they reach far off-screen, its copy does not.
        const bool paintable = material && material->GetTexture("_ColorTex");
        // Only four vertices with four uvs can be treated as a quad. Paintable materials are
        // excluded because they need two layers.
        if (software_ && material && !paintable && mesh->vertices().size() == 4 && mesh->uv().size() == 4) {
            const TextureCache::Entry* texture = textures_.Texture(material->mainTexture());
            Corners corners{}, uv{};
            int filled = 0;
            for (size_t i = 0; i < 4; ++i) {
                // Corner by its texture place: lower left, upper left, upper right, lower right.
                const Vec2 at = mesh->uv()[i];
                const int corner = at.x < 0.5f ? (at.y < 0.5f ? 0 : 1) : (at.y < 0.5f ? 3 : 2);
                // Two vertices in the same quarter of the texture mean this is no plain quad. The
                // loop stops, `filled` stays short of 0xF, and the general path below draws the
                // mesh.
                if (filled & (1 << corner)) break;
                filled |= 1 << corner;
                corners[corner] = project(mesh->vertices()[i]);
                uv[corner] = {at.x, 1 - at.y};
            }
            // All four bits set means each corner was found once, whatever order the mesh stores
            // its vertices in.
            if (texture && filled == 0xF) {
                Quad(texture->texture, corners, uv, tint);
                return;
            }
        }
        // Other meshes not through SDL's software renderer with a texture (the crash above).
        const TextureCache::Entry* texture = material && !software_ ? textures_.Texture(material->mainTexture()) : nullptr;
        SDL_Color c = ToSdl(tint);
        std::vector<SDL_Vertex> vertices;
        for (size_t i = 0; i < mesh->vertices().size(); ++i) {
            Vec2 p = project(mesh->vertices()[i]);
            // Vertices beyond the end of the uv list get 0, 0, so a mesh without uvs can still be
            // drawn in its tint.
            Vec2 uv = i < mesh->uv().size() ? mesh->uv()[i] : Vec2{};
            vertices.push_back({{p.x, p.y}, c, {uv.x, 1 - uv.y}});
        }
        const std::vector<int>& triangles = mesh->triangles();
        // A paintable part: its colour layer first, the line art over it, as camera renders draw it.
        if (auto colour = material && !software_ ? material->GetTexture("_ColorTex") : nullptr)
            if (const TextureCache::Entry* layer = textures_.Texture(colour))
                SDL_RenderGeometry(renderer_, layer->texture, vertices.data(), static_cast<int>(vertices.size()),
                                   triangles.data(), static_cast<int>(triangles.size()));
        // Without a texture, which is also the case for any mesh reaching this point on the
        // software renderer, the triangles are filled with the plain tint.
        SDL_RenderGeometry(renderer_, texture ? texture->texture : nullptr, vertices.data(),
                           static_cast<int>(vertices.size()), triangles.data(),
                           static_cast<int>(triangles.size()));
        ++drawnPieces_;
    } else if (dynamic_cast<engine::ParticleSystemRenderer*>(renderer)) {
        auto* system = object.GetComponent<engine::ParticleSystem>();
        if (!system) return;
        // The engine keeps no particles, only the emitter's state: show a gentle ring of soft
        // sparkles that drift with the system's time, so an effect is seen where it plays.
        float radius = std::max(0.1f, system->shape().radius);
        float t = system->time();
        Color color = system->main().startColor;
        for (int i = 0; i < 10; ++i) {
            // Each sparkle is computed from the time and its index alone, so nothing is stored
            // between frames. The angle step of about 137.5 degrees spreads neighbours around the
            // ring, and the time term turns them all slowly.
            float angle = i * 2.399963f + t * 0.8f;
            // Phase runs from 0 to 1 and wraps, offset for each index so the sparkles do not pulse
            // together. As it grows, a sparkle moves from 0.3 to 1 radius, shrinks to half its
            // size and fades out, so its jump back inward starts from nearly invisible.
            float phase = std::fmod(t * 0.7f + i * 0.37f, 1.0f);
            float r = radius * (0.3f + 0.7f * phase);
            float s = radius * 0.18f * (1 - phase * 0.5f);
            Vec3 c{std::cos(angle) * r, std::sin(angle) * r, 0};
            Corners corners{project(c + Vec3{-s, -s, 0}), project(c + Vec3{-s, s, 0}), project(c + Vec3{s, s, 0}),
                            project(c + Vec3{s, -s, 0})};
            ArtQuad("effects/sparkle", corners, {color.r, color.g, color.b, color.a * (1 - phase)});
        }
    }
}

// Draws the slots in list order, later ones on top, skipping those with nothing attached. With a
// null camera, as for canvas skeletons, the world position is itself taken as the screen position.
void DesktopRenderer::DrawSkeleton(engine::SkeletonComponent& component, const engine::Camera* camera) {
    engine::Skeleton* skeleton = component.skeleton();
    if (!skeleton) return;
    for (const engine::Slot& slot : skeleton->slots()) {
        const engine::Attachment* attachment = slot.attachment();
        if (!attachment) continue;
        const std::string& path = attachment->path.empty() ? attachment->name : attachment->path;
        // Art with no known size is treated as 100 by 100 pixels, one skeleton unit, with its
        // pivot in the middle.
        Vec2 size{100, 100}, pivot{0.5f, 0.5f};
        if (auto found = textures_.ArtInfo(path)) size = found->size, pivot = found->pivot;
        float rad = attachment->rotation * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
        auto corner = [&](float fx, float fy) {
            // Art pixels -> skeleton units (100 px a unit), about the art's pivot.
            Vec2 p{(fx - pivot.x) * size.x / 100.0f, (fy - pivot.y) * size.y / 100.0f};
            // Turns the point about the pivot, then moves it to the attachment's place in the
            // bone. For art 200 by 100 with a centred pivot, the upper right corner is (1, 0.5),
            // and a rotation of 90 degrees makes it (-0.5, 1) before x and y are added.
            Vec2 inBone{attachment->x + p.x * cs - p.y * sn, attachment->y + p.x * sn + p.y * cs};
            Vec3 world = component.SkeletonToWorld(slot.bone().LocalToWorld(inBone));
            return ToScreen(camera ? camera->WorldToScreenPoint(world) : world);
        };
        ArtQuad(path, {corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0)}, Color::white());
    }
}

// Walks the hierarchy depth first, parent before children, so children cover their parent and
// later siblings cover earlier ones. An inactive object hides its whole subtree. `clip` and
// `clipped` are copies, so a mask's changes reach only its own subtree.
void DesktopRenderer::DrawCanvasTree(engine::GameObject& object, SDL_Rect clip, bool clipped) {
    if (!object.activeInHierarchy() || object.IsMarkedForDestroy()) return;
    const SDL_Rect parentClip = clip;
    const bool parentClipped = clipped;
    bool masks = false;
    if (auto* mask = object.GetComponent<engine::RectMask2D>(); mask && mask->isActiveAndEnabled()) {
        if (auto* rect = object.GetComponent<engine::RectTransform>()) {
            auto c = rect->GetWorldCorners();
            // Opposite corners with min and max give an ordered box even when the rect is
            // mirrored.
            float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
            float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
            SDL_Rect own{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(height_ - y1)),
                         static_cast<int>(std::ceil(x1 - x0)), static_cast<int>(std::ceil(y1 - y0))};
            // Nested masks can only narrow the area. The clip is set before the components are
            // drawn, so it also cuts the graphics on the masking object itself.
            clip = Intersect(clip, own);
            clipped = masks = true;
            SetClip(&clip);
        }
    }
    for (auto& component : object.components()) {
        auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get());
        if (!behaviour || !behaviour->enabled()) continue;
        if (auto* image = dynamic_cast<engine::Image*>(behaviour)) DrawImage(*image);
        else if (auto* raw = dynamic_cast<engine::RawImage*>(behaviour)) DrawRawImage(*raw);
        else if (auto* text = dynamic_cast<engine::Text*>(behaviour)) DrawText(*text);
        else if (auto* skeleton = dynamic_cast<engine::SkeletonGraphic*>(behaviour)) DrawSkeleton(*skeleton, nullptr);
    }
    for (engine::Transform* child : object.transform()->children()) DrawCanvasTree(*child->gameObject(), clip, clipped);
    // Only an object that set a clip restores one; doing it for each object would flush the batch
    // needlessly. When no ancestor masks, clipping is switched off instead of being set to the
    // screen.
    if (masks) SetClip(parentClipped ? &parentClip : nullptr);
}

// Draws the filled part of the image as a plain quad, a sliced piece or a cropped picture. An
// image filled to nothing is left out.
void DesktopRenderer::DrawImage(engine::Image& image) {
    engine::RectTransform* rect = image.rectTransform();
    if (!rect) return;
    engine::Rect local = image.filledRect();
    if (local.width <= 0 || local.height <= 0) return;
    engine::Transform* t = image.transform();
    auto at = [&](float x, float y) { return ToScreen(t->TransformPoint({x, y, 0})); };
    Corners corners{at(local.xMin(), local.yMin()), at(local.xMin(), local.yMax()), at(local.xMax(), local.yMax()),
                    at(local.xMax(), local.yMin())};
    Color color = image.drawnColor();
    if (!image.sprite()) {
        // No texture means the uvs are not read, so empty ones will do.
        Quad(nullptr, corners, {}, color);
        return;
    }
    const engine::Sprite& sprite = *image.sprite();
    engine::Rect whole = rect->rect();
    // The filled part as fractions of the whole rect, used as the crop so that a partly filled
    // image is cut off and not squeezed. A rect 100 wide filled over its left 25 gives x 0 and
    // width 0.25.
    engine::Rect uv{whole.width > 0 ? (local.x - whole.x) / whole.width : 0, whole.height > 0 ? (local.y - whole.y) / whole.height : 0,
                    whole.width > 0 ? local.width / whole.width : 1, whole.height > 0 ? local.height / whole.height : 1};
    const engine::Vec4& b = sprite.border;
    const bool bordered = b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
    if (image.type() == engine::Image::Type::Sliced && bordered && sprite.rect.width > 0 && sprite.rect.height > 0) {
        // Canvas units are sprite pixels at 100 pixels per unit.
        const float perPixel = 100.0f / (sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f);
        Vec2 extent = Extent(corners);
        // The extent divided by the local size is screen pixels per canvas unit, and the sprite's
        // own size is multiplied by that. A sprite 50 units wide on an image 300 wide that covers
        // 600 pixels asks for 100 pixels of art.
        Vec2 shown{extent.x * sprite.rect.width * perPixel / local.width, extent.y * sprite.rect.height * perPixel / local.height};
        SlicedQuad(Find(&sprite, ArtPath(sprite), shown, color), corners, {local.width, local.height},
                   {b.x * perPixel, b.y * perPixel, b.z * perPixel, b.w * perPixel},
                   {b.x / sprite.rect.width, b.y / sprite.rect.height, b.z / sprite.rect.width, b.w / sprite.rect.height});
        return;
    }
    Vec2 shown = Extent(corners);
    // Undoes the crop, so the art is requested for the full image and its size does not change
    // while the fill does.
    shown = {shown.x / std::max(uv.width, 1e-3f), shown.y / std::max(uv.height, 1e-3f)};
    PictureQuad(Find(&sprite, ArtPath(sprite), shown, color), corners, uv);
}

void DesktopRenderer::DrawRawImage(engine::RawImage& image) {
    engine::RectTransform* rect = image.rectTransform();
    if (!rect) return;
    auto c = rect->GetWorldCorners();
    Corners corners{ToScreen(c[0]), ToScreen(c[1]), ToScreen(c[2]), ToScreen(c[3])};
    // A texture with pixels shows them; one without is the art (or soft shape) named after it.
    if (const TextureCache::Entry* entry = textures_.Texture(image.texture())) {
        PictureQuad({entry, {0, 0, 1, 1}, image.drawnColor()}, corners, image.uvRect());
        return;
    }
    // Without a texture the name is empty, and Find then goes past the art lookup to the
    // placeholder.
    std::string name = image.texture() ? image.texture()->name() : std::string();
    ArtQuad(name, corners, image.drawnColor(), image.uvRect());
}

// Lays the lines out as a block inside the rect's screen box and draws each as one upright quad,
// its outline underneath. Fully transparent or empty text returns before any line is rendered.
void DesktopRenderer::DrawText(engine::Text& text) {
    engine::RectTransform* rect = text.rectTransform();
    if (!rect || text.text().empty()) return;
    Color color = text.drawnColor();
    if (color.a <= 0) return;
    engine::Rect local = rect->rect();
    auto c = rect->GetWorldCorners();
    // Screen pixels per local unit, from the length of the left edge: a rect 50 high covering 100
    // pixels gives 2, so font size 20 is rendered at 40 pixels.
    float scale = local.height > 0 ? std::hypot(c[1].x - c[0].x, c[1].y - c[0].y) / local.height : 1;
    if (scale <= 0) return;
    std::vector<std::string> lines = text.lines();
    float lineHeight = text.fontSize() * engine::Text::kLineHeight * text.lineSpacing() * scale;
    int pixelSize = std::max(4, static_cast<int>(std::lround(text.fontSize() * scale)));
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
    // World corners count y from the bottom, so the higher one gives the smaller SDL row.
    float top = height_ - std::max(c[0].y, c[2].y), bottom = height_ - std::min(c[0].y, c[2].y);
    float fx = engine::HorizontalFraction(text.alignment()), fy = engine::VerticalFractionFromTop(text.alignment());
    // The fraction shares out the free height: a block of 60 in a box of 100 with 0.5 starts 20
    // below the top. A block taller than the box has negative free height and spills over, evenly
    // on both sides when centred.
    float y = top + (bottom - top - blockHeight) * fy;
    // The rim is at least a pixel, so a thin outline still shows on a small screen.
    const int outline = text.outlineWidth() > 0 ? std::max(1, static_cast<int>(std::lround(text.outlineWidth() * scale))) : 0;
    Color rim = text.outlineColor();
    // The rim takes on the text's alpha, so both fade together.
    rim.a *= color.a;
    for (const std::string& line : lines) {
        const FontLibrary::Label* label = fonts_.Render(line, pixelSize);
        if (label) {
            float w = static_cast<float>(label->width), h = static_cast<float>(label->height);
            float x = left + (right - left - w) * fx;
            float ly = y + (lineHeight - h) / 2;
            if (const FontLibrary::Label* grown = outline > 0 ? fonts_.Render(line, pixelSize, outline) : nullptr) {
                float gw = static_cast<float>(grown->width), gh = static_cast<float>(grown->height);
                // The outlined label is larger, so it is shifted by half the difference to share
                // the text's centre: 4 pixels wider means 2 further left.
                float gx = x - (gw - w) / 2, gy = ly - (gh - h) / 2;
                Quad(grown->texture, {Vec2{gx, gy + gh}, Vec2{gx, gy}, Vec2{gx + gw, gy}, Vec2{gx + gw, gy + gh}},
                     {Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}}, rim);
            }
            Quad(label->texture, {Vec2{x, ly + h}, Vec2{x, ly}, Vec2{x + w, ly}, Vec2{x + w, ly + h}},
                 {Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}}, color);
        }
        // The step is taken even when no label came back, so such a line still takes up its height
        // and the lines below keep their places.
        y += lineHeight;
    }
}

}  // namespace desktop

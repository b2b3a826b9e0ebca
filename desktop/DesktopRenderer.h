#pragma once
#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ArtLibrary.h"
#include "desktop/FontLibrary.h"
#include "desktop/TextureCache.h"
#include "engine/core/Math.h"
#include "engine/render/DrawOrder.h"

namespace engine {
class Camera;
class GameObject;
class Graphic;
class Image;
class RawImage;
class Renderer;
class SkeletonComponent;
struct Sprite;
class Text;
}  // namespace engine

namespace desktop {

/// Draws what the current engine holds into an SDL renderer, without changing any of it: each
/// enabled camera by depth (its clear colour, then the sprites, meshes, particles and world
/// skeletons on its layers in the render module's draw list order, the order camera renders
/// into textures use: engine::DrawOrder), then the screen-space canvases by sort order, each in
/// hierarchy order with its masks. Art comes by path from the art library; a piece without art
/// is a soft shape of its bounds.
class DesktopRenderer {
public:
    DesktopRenderer(SDL_Renderer* renderer, engine::ArtLibrary& art);

    /// Draws one frame over a target of `width` x `height` pixels (the Screen size).
    void Draw(int width, int height);
    /// Quads and triangle lists handed to SDL in the last frame.
    int drawnPieces() const { return drawnPieces_; }
    /// Quads (sprites, images, text lines, attachments) drawn in the last frame.
    int drawnQuads() const { return drawnQuads_; }
    TextureCache& textures() { return textures_; }
    FontLibrary& fonts() { return fonts_; }

    /// One quad as handed to SDL: its texture (may be null) and corners in SDL pixels
    /// (bottom-left, top-left, top-right, bottom-right).
    struct DrawnQuad {
        SDL_Texture* texture = nullptr;
        std::array<engine::Vec2, 4> corners;
    };
    /// Keeps every quad of the following frames in `quads` (cleared each frame); nullptr stops.
    /// Benchmarks replay them through plain SDL calls.
    void RecordQuads(std::vector<DrawnQuad>* quads) { recorded_ = quads; }

    /// The first sorting layer value drawn over the canvases: "ForeGround"'s (the layers after it
    /// too); past every layer when there is no such layer.
    static int ForegroundLayer();
    /// The soft colour a piece without art is drawn in, picked from the palette by its name.
    static engine::Color PlaceholderColor(const std::string& name);

private:
    using Corners = std::array<engine::Vec2, 4>;  // SDL pixels: bottom-left, top-left, top-right, bottom-right

    /// The pieces of the camera's draw list below the "ForeGround" sorting layer (`foreground`
    /// false, with the clear), or those on it and above: the screen's canvases are drawn between
    /// the two, so that what a window lifts onto "ForeGround" (the egg in the hatching window) is
    /// in front of it.
    void DrawCamera(engine::Camera& camera, const std::vector<engine::DrawItem>& items, bool foreground);
    void DrawWorldPiece(engine::Camera& camera, engine::GameObject& object, engine::Renderer* renderer,
                        engine::SkeletonComponent* skeleton);
    void DrawCanvasTree(engine::GameObject& object, SDL_Rect clip, bool clipped);
    void DrawImage(engine::Image& image);
    void DrawRawImage(engine::RawImage& image);
    void DrawText(engine::Text& text);
    void DrawSkeleton(engine::SkeletonComponent& skeleton, const engine::Camera* camera);

    /// A textured quad (texture may be null: a flat colour); uv per corner in the same order.
    void Quad(SDL_Texture* texture, const Corners& corners, const Corners& uv, engine::Color color);
    /// What a piece shows: a texture (none: a flat colour), the part of it shown (0..1, y up)
    /// and the tint it is drawn with.
    struct Picture {
        const TextureCache::Entry* entry = nullptr;
        engine::Rect uv{0, 0, 1, 1};
        engine::Color color;
    };
    /// A sprite's picture: its texture's pixels when it has them, else the art at `path` (drawn
    /// for `shown` pixels), else a soft placeholder shape.
    Picture Find(const engine::Sprite* sprite, const std::string& path, engine::Vec2 shown, engine::Color color);
    /// `picture` over `corners`; `crop` is the part of it shown (0..1, y up).
    void PictureQuad(const Picture& picture, const Corners& corners, engine::Rect crop = {0, 0, 1, 1},
                     bool flipX = false, bool flipY = false);
    /// `picture` in nine parts over `corners`: the borders (in the quad's own units, out of
    /// `drawn`) keep their size and the rest stretches; `borderUv` is the same borders as
    /// fractions of the picture (left, bottom, right, top).
    void SlicedQuad(const Picture& picture, const Corners& corners, engine::Vec2 drawn, engine::Vec4 border,
                    engine::Vec4 borderUv);
    /// The art at `path` over `corners`, or its placeholder; `uvRect` crops it (0..1, y up).
    void ArtQuad(const std::string& path, const Corners& corners, engine::Color color, engine::Rect uvRect = {0, 0, 1, 1},
                 bool flipX = false, bool flipY = false);
    /// Draws a textured rectangle with SDL's copy; false when the quad is no rectangle.
    bool CopyRectangle(SDL_Texture* texture, int textureWidth, int textureHeight, const Corners& corners,
                       const Corners& uv, engine::Color color);
    void Flush();
    void SetClip(const SDL_Rect* clip);

    engine::Vec2 ToScreen(engine::Vec3 screenPixels) const { return {screenPixels.x, height_ - screenPixels.y}; }
    static engine::Vec2 Extent(const Corners& corners);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    FontLibrary fonts_;
    int width_ = 0;
    int height_ = 0;
    int drawnPieces_ = 0;
    int drawnQuads_ = 0;
    bool software_ = false;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawnQuad>* recorded_ = nullptr;
};

}  // namespace desktop

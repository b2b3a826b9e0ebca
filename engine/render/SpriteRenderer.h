#pragma once
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// How a sprite fills its renderer: at its own size, or stretched to `size` with its borders kept
/// (sliced) or repeated (tiled).
enum class SpriteDrawMode { Simple, Sliced, Tiled };

/// Draws a sprite: tint and alpha, mirroring, sorting (from Renderer). Its bounds are the sprite's
/// rect / pixels per unit (or `size` when sliced or tiled) around the pivot, through the transform.
class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    /// Tint multiplied into the sprite's pixels; alpha in `a`.
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    /// Mirrors the sprite around its pivot.
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    SpriteDrawMode drawMode() const { return drawMode_; }
    /// Switching to sliced or tiled with no size set takes the sprite's size.
    void SetDrawMode(SpriteDrawMode mode);
    /// Drawn size in world units before scaling: the sprite's size when simple, else the set size.
    Vec2 size() const;
    /// Size used when sliced or tiled; negative sizes are logged and ignored.
    void SetSize(Vec2 size);

    Bounds localBounds() const override;
    bool hasGeometry() const override { return sprite_ != nullptr; }

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vec2 size_;
};

}  // namespace engine

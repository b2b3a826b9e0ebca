/*
 * Keeps a sprite's draw mode and set size, and derives from them the local box the sprite fills
 * around its pivot.
 */
#include "engine/render/SpriteRenderer.h"

#include "platform/Log.h"

namespace engine {

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode) {
    if (mode != SpriteDrawMode::Simple && size_ == Vec2::zero() && sprite_) size_ = sprite_->size();
    drawMode_ = mode;
}

Vec2 SpriteRenderer::size() const {
    if (drawMode_ == SpriteDrawMode::Simple) return sprite_ ? sprite_->size() : Vec2::zero();
    return size_;
}

void SpriteRenderer::SetSize(Vec2 size) {
    if (size.x < 0 || size.y < 0) {
        platform::Log::Error("SpriteRenderer on '" + name() + "': a negative size is not allowed; size unchanged.");
        return;
    }
    size_ = size;
}

Bounds SpriteRenderer::localBounds() const {
    if (!sprite_) return {};
    Vec2 s = size();
    Vec2 pivot = sprite_->pivot;
    // The pivot is a fraction of the size: pivot (0, 0) with size (2, 4) puts the centre at (1,
    // 2), and flipX moves it to (-1, 2).
    Vec3 center{(0.5f - pivot.x) * s.x, (0.5f - pivot.y) * s.y, 0};
    if (flipX_) center.x = -center.x;
    if (flipY_) center.y = -center.y;
    return Bounds(center, Vec3{s.x, s.y, 0});
}

}  // namespace engine

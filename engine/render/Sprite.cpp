/*
 * Builds a shared sprite from a texture cut, replacing unusable sizes and scales with logged
 * fallbacks instead of failing.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"
#include "platform/Log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(const std::string& name, std::shared_ptr<Texture> texture, Rect rect,
                                       Vec2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    // Must run before the move below empties `texture`; without a texture the name stays unset.
    if (texture) sprite->textureName = texture->name();
    sprite->texture = std::move(texture);
    if (rect.width < 0 || rect.height < 0) {
        platform::Log::Error("Sprite \"" + name + "\" has a negative size; it is made empty.");
        rect.width = rect.height = 0;
    }
    sprite->rect = rect;
    sprite->pivot = pivot;
    // Written as a negation so that NaN is replaced as well as zero and negatives.
    if (!(pixelsPerUnit > 0)) {
        platform::Log::Error("Sprite \"" + name + "\" needs positive pixels per unit; 100 is used.");
        pixelsPerUnit = 100;
    }
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

}  // namespace engine

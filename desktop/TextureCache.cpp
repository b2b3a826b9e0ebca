/*
 * Makes SDL textures on demand and keeps them in three maps: art by path and drawn size,
 * placeholders by colour and size, engine textures by address. A lookup that misses gets the
 * pixels and hands them to Upload. The cache owns the textures and destroys them in its
 * destructor, so the renderer must outlive it. Art and placeholders stay until then, while engine
 * textures are replaced when they change and dropped by ForgetGoneTextures.
 */
#include "desktop/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "platform/Log.h"

namespace desktop {
namespace {


// Rounds a scale up to a whole step. With 4 steps per doubling, 1.1 is 0.55 steps, so it becomes
// one step, 2^0.25 or about 1.19. Zero and below have no usable logarithm and get a tiny fixed
// scale.
float QuantizedScale(float scale, int stepsPerDoubling) {
    if (scale <= 0) return 1.0f / 64;
    float n = static_cast<float>(stepsPerDoubling);
    // The small subtraction keeps a scale already on a step from being lifted to the next one by
    // float rounding.
    float steps = std::ceil(std::log2(scale) * n - 1e-3f);
    return std::exp2(steps / n);
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, entry] : art_entries_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : placeholders_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : engineTextures_) SDL_DestroyTexture(entry.entry.texture);
}

// One scale serves both sides, so the art keeps its proportions. For 100 x 50 shown at 150 x 60,
// the larger ratio 1.5 rounds up to about 1.68, which gives 169 x 85.
std::pair<int, int> TextureCache::DrawSize(engine::Vec2 natural, engine::Vec2 shown, int stepsPerDoubling, int maxSide) {
    natural.x = std::max(1.0f, natural.x), natural.y = std::max(1.0f, natural.y);
    float scale =
        QuantizedScale(std::max(std::fabs(shown.x) / natural.x, std::fabs(shown.y) / natural.y), stepsPerDoubling);
    // Capped after the rounding, which could otherwise carry the longer side past the limit again.
    scale = std::min(scale, static_cast<float>(maxSide) / std::max(natural.x, natural.y));
    return {std::max(1, static_cast<int>(std::ceil(natural.x * scale))),
            std::max(1, static_cast<int>(std::ceil(natural.y * scale)))};
}

TextureCache::Entry TextureCache::Upload(const engine::PixelImage& image) {
    Entry entry{nullptr, image.width(), image.height()};
    if (image.empty()) return entry;
    // SDL wants the top row first; engine images keep the bottom row first.
    platform::PngImage rows = image.ToPngImage();
    // The surface borrows the pixels of `rows`, so `rows` has to live until the surface is freed
    // below.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.rgba.data(), rows.width, rows.height, 32,
                                                              rows.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        platform::Log::Error(std::string("Desktop: a picture cannot be prepared: ") + SDL_GetError());
        return entry;
    }
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!entry.texture) {
        platform::Log::Error(std::string("Desktop: a texture cannot be made: ") + SDL_GetError());
        return entry;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    ++made_;
    return entry;
}

const TextureCache::Entry* TextureCache::Art(const std::string& path, engine::Vec2 shownPixels) {
    auto info = art_.Find(path);
    if (!info) return nullptr;
    auto [w, h] = DrawSize(info->size, shownPixels, steps_, maxSide_);
    auto key = std::make_tuple(path, w, h);
    auto it = art_entries_.find(key);
    if (it == art_entries_.end()) {
        auto image = art_.Render(path, w, h);
        Entry entry = image ? Upload(*image) : Entry{};
        // A failed render is stored too, with a null texture, so the same path and size are not
        // tried again on every call.
        it = art_entries_.emplace(key, entry).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

const TextureCache::Entry* TextureCache::Placeholder(engine::Color color, engine::Vec2 shownPixels) {
    // Each side on its own quarter-doubling step: a growing piece is redrawn only now and then.
    auto side = [this](float shown) {
        // Here the length in pixels itself is rounded: 100 becomes 2^6.75, so 108.
        return std::clamp(static_cast<int>(std::ceil(QuantizedScale(std::max(1.0f, std::fabs(shown)), steps_))), 1, maxSide_);
    };
    int w = side(shownPixels.x), h = side(shownPixels.y);
    auto channel = [](float v) { return static_cast<int>(engine::Mathf::Clamp01(v) * 255 + 0.5f); };
    // Colours that round to the same 8-bit channels share a texture. Alpha is not in the key, as
    // the shape is always drawn opaque.
    auto key = std::make_tuple(channel(color.r), channel(color.g), channel(color.b), w, h);
    auto it = placeholders_.find(key);
    if (it == placeholders_.end())
        it = placeholders_.emplace(key, Upload(engine::ArtRasterizer::Placeholder(w, h, {color.r, color.g, color.b, 1}))).first;
    return it->second.texture ? &it->second : nullptr;
}

const TextureCache::Entry* TextureCache::Texture(const std::shared_ptr<engine::Texture>& texture) {
    const engine::PixelImage* image = texture ? texture->image() : nullptr;
    if (!image || image->empty()) return nullptr;
    auto it = engineTextures_.find(texture.get());
    // A live weak pointer means the same object (a freed one's address could be reused).
    const bool point = texture->filterMode() == engine::FilterMode::Point;
    if (it != engineTextures_.end() && it->second.texture.lock() == texture &&
        it->second.revision == texture->revision() && it->second.point == point)
        return it->second.entry.texture ? &it->second.entry : nullptr;
    // A stale upload must be erased first, because emplace leaves an existing key untouched. Entry
    // pointers handed out earlier for this texture are invalid from here on.
    if (it != engineTextures_.end()) {
        SDL_DestroyTexture(it->second.entry.texture);
        engineTextures_.erase(it);
    }
    Entry entry = Upload(*image);
    if (entry.texture && point) SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
    it = engineTextures_.emplace(texture.get(), EngineTexture{texture, texture->revision(), point, entry}).first;
    return it->second.entry.texture ? &it->second.entry : nullptr;
}

// Without this, the upload of a destroyed texture would stay until a new object happened to get
// the same address.
void TextureCache::ForgetGoneTextures() {
    for (auto it = engineTextures_.begin(); it != engineTextures_.end();) {
        if (it->second.texture.expired()) {
            SDL_DestroyTexture(it->second.entry.texture);
            it = engineTextures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop

#include "desktop/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace desktop {
namespace {


float QuantizedScale(float scale, int stepsPerDoubling) {
    if (scale <= 0) return 1.0f / 64;
    float n = static_cast<float>(stepsPerDoubling);
    float steps = std::ceil(std::log2(scale) * n - 1e-3f);
    return std::exp2(steps / n);
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, entry] : art_entries_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : placeholders_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : pixels_) SDL_DestroyTexture(entry.second.texture);
}

std::pair<int, int> TextureCache::DrawSize(engine::Vec2 natural, engine::Vec2 shown, int stepsPerDoubling, int maxSide) {
    natural.x = std::max(1.0f, natural.x), natural.y = std::max(1.0f, natural.y);
    float scale =
        QuantizedScale(std::max(std::fabs(shown.x) / natural.x, std::fabs(shown.y) / natural.y), stepsPerDoubling);
    scale = std::min(scale, static_cast<float>(maxSide) / std::max(natural.x, natural.y));
    return {std::max(1, static_cast<int>(std::ceil(natural.x * scale))),
            std::max(1, static_cast<int>(std::ceil(natural.y * scale)))};
}

TextureCache::Entry TextureCache::Upload(const PixelImage& image) {
    Entry entry{nullptr, image.width, image.height};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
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
        it = art_entries_.emplace(key, entry).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

const TextureCache::Entry* TextureCache::Placeholder(engine::Color color, engine::Vec2 shownPixels) {
    // Each side on its own quarter-doubling step: a growing piece is redrawn only now and then.
    auto side = [this](float shown) {
        return std::clamp(static_cast<int>(std::ceil(QuantizedScale(std::max(1.0f, std::fabs(shown)), steps_))), 1, maxSide_);
    };
    int w = side(shownPixels.x), h = side(shownPixels.y);
    auto channel = [](float v) { return static_cast<int>(engine::Mathf::Clamp01(v) * 255 + 0.5f); };
    auto key = std::make_tuple(channel(color.r), channel(color.g), channel(color.b), w, h);
    auto it = placeholders_.find(key);
    if (it == placeholders_.end())
        it = placeholders_.emplace(key, Upload(ArtRasterizer::Placeholder(w, h, {color.r, color.g, color.b, 1}))).first;
    return it->second.texture ? &it->second : nullptr;
}

const TextureCache::Entry* TextureCache::Pixels(const std::string& key, long long version, const PixelImage& image) {
    auto it = pixels_.find(key);
    if (it != pixels_.end() && it->second.first == version) return it->second.second.texture ? &it->second.second : nullptr;
    if (it != pixels_.end()) {
        SDL_DestroyTexture(it->second.second.texture);
        pixels_.erase(it);
    }
    it = pixels_.emplace(key, std::make_pair(version, Upload(image))).first;
    return it->second.second.texture ? &it->second.second : nullptr;
}

}  // namespace desktop

#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "desktop/ArtLibrary.h"
#include "engine/core/Math.h"

namespace desktop {

/// SDL textures of art, placeholders and engine textures for one SDL renderer. Vector art is drawn
/// at the size it is shown, rounded up to a quarter step of doubling, so a piece that grows or
/// shrinks (a scale tween) is redrawn only a few times and always looks sharp.
class TextureCache {
public:
    /// A texture and the pixel size it was drawn at.
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    TextureCache(SDL_Renderer* renderer, ArtLibrary& art) : renderer_(renderer), art_(art) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Size and pivot of the art at `path`, none when it has no art.
    std::optional<ArtLibrary::Info> ArtInfo(const std::string& path) { return art_.Find(path); }
    /// The art at `path` for a piece shown `shownPixels` (x, y) large; none when the path has no art.
    const Entry* Art(const std::string& path, engine::Vec2 shownPixels);
    /// A soft rounded shape of `color` shown `shownPixels` large (pieces without art).
    const Entry* Placeholder(engine::Color color, engine::Vec2 shownPixels);
    /// A texture made from RGBA rows (top first), kept under `key` until the key's version changes.
    const Entry* Pixels(const std::string& key, long long version, const PixelImage& image);
    /// Size steps per doubling (4 by default). Renderers that sample without smoothing (SDL's
    /// software one) look better with finer steps: less shrinking between texture and screen.
    void SetStepsPerDoubling(int steps) { steps_ = steps < 1 ? 1 : steps; }
    /// Largest texture side drawn (2048 by default); larger pieces are drawn at this size and
    /// scaled up. SDL's software renderer crashes drawing triangles from 2048-pixel textures.
    void SetMaxSide(int side) { maxSide_ = side < 16 ? 16 : side; }
    /// How many textures were made (drawing work, for benchmarks and tests).
    long long texturesMade() const { return made_; }

    /// The size an art piece of `natural` pixels is drawn at when shown `shown` pixels large.
    static std::pair<int, int> DrawSize(engine::Vec2 natural, engine::Vec2 shown, int stepsPerDoubling = 4,
                                        int maxSide = 2048);

private:
    Entry Upload(const PixelImage& image);

    SDL_Renderer* renderer_;
    ArtLibrary& art_;
    std::map<std::tuple<std::string, int, int>, Entry> art_entries_;
    std::map<std::tuple<int, int, int, int, int>, Entry> placeholders_;
    std::map<std::string, std::pair<long long, Entry>> pixels_;
    long long made_ = 0;
    int steps_ = 4;
    int maxSide_ = 2048;
};

}  // namespace desktop

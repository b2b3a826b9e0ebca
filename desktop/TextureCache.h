#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/ArtLibrary.h"
#include "engine/core/Math.h"

namespace engine {
class Texture;
}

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

    TextureCache(SDL_Renderer* renderer, engine::ArtLibrary& art) : renderer_(renderer), art_(art) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Size and pivot of the art at `path`, none when it has no art.
    std::optional<engine::ArtLibrary::Info> ArtInfo(const std::string& path) { return art_.Find(path); }
    /// The art at `path` for a piece shown `shownPixels` (x, y) large; none when the path has no art.
    const Entry* Art(const std::string& path, engine::Vec2 shownPixels);
    /// A soft rounded shape of `color` shown `shownPixels` large (pieces without art).
    const Entry* Placeholder(engine::Color color, engine::Vec2 shownPixels);
    /// The pixels of an engine texture (a CPU texture as of its last Apply, a render target);
    /// uploaded again when its revision moves. None when it has no pixels on the CPU.
    const Entry* Texture(const std::shared_ptr<engine::Texture>& texture);
    /// Drops the uploads of engine textures nobody holds any more (once a frame).
    void ForgetGoneTextures();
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
    Entry Upload(const engine::PixelImage& image);

    SDL_Renderer* renderer_;
    engine::ArtLibrary& art_;
    std::map<std::tuple<std::string, int, int>, Entry> art_entries_;
    std::map<std::tuple<int, int, int, int, int>, Entry> placeholders_;
    struct EngineTexture {
        std::weak_ptr<engine::Texture> texture;
        unsigned long long revision = 0;
        bool point = false;
        Entry entry;
    };
    std::map<const engine::Texture*, EngineTexture> engineTextures_;
    long long made_ = 0;
    int steps_ = 4;
    int maxSide_ = 2048;
};

}  // namespace desktop

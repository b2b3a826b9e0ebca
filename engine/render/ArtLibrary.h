#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/ArtRasterizer.h"
#include "engine/render/VectorArt.h"

namespace engine {

/// The pictures sprites and skeleton attachments name by path ("plumora_intro/owl_body"; with
/// "#part" a named group of the file: "cat/body#tail"). A path is looked up below the content
/// folder's art/ folder: a picture file <path>.png first, then vector art <path>.json. Each file
/// is read once; a broken one is logged once, and so is a path with neither file; both then have
/// no art, and the renderer draws a soft shape of the piece's bounds instead.
class Texture2D;

class ArtLibrary {
public:
    /// The content folder's art for the game's own pictures (what a camera captures must have
    /// pixels, not only a name the window draws): one per run, forgotten with each test's engine.
    static ArtLibrary& Content();

    /// What a path holds: its size in pixels at scale 1 and its placement point.
    struct Info {
        engine::Vec2 size;
        engine::Vec2 pivot{0.5f, 0.5f};
    };

    /// The art's size and pivot, or none when the path has no art.
    std::optional<Info> Find(const std::string& path);
    /// The art drawn at `width` x `height` pixels (a picture is returned as it is); none without art.
    std::optional<engine::PixelImage> Render(const std::string& path, int width, int height);
    /// The art drawn into a texture of `width` x `height` named after `path`; none without art
    /// (logged once by the load).
    std::shared_ptr<Texture2D> MakeTexture(const std::string& path, int width, int height);
    /// Forgets every file read (content changed on disk).
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        std::optional<VectorArt> art;
        std::optional<engine::PixelImage> picture;
        std::string part;
        bool found = false;
    };
    Entry& Load(const std::string& path);

    std::map<std::string, Entry> entries_;
};

}  // namespace engine

#pragma once
#include <map>
#include <optional>
#include <string>

#include "desktop/ArtRasterizer.h"
#include "desktop/VectorArt.h"

namespace desktop {

/// The pictures sprites and skeleton attachments name by path ("plumora_intro/owl_body"; with
/// "#part" a named group of the file: "cat/body#tail"). A path is looked up below the content
/// folder's art/ folder: a picture file <path>.png first, then vector art <path>.json. Each file
/// is read once; a broken one is logged once, and so is a path with neither file; both then have
/// no art, and the renderer draws a soft shape of the piece's bounds instead.
class ArtLibrary {
public:
    /// What a path holds: its size in pixels at scale 1 and its placement point.
    struct Info {
        engine::Vec2 size;
        engine::Vec2 pivot{0.5f, 0.5f};
    };

    /// The art's size and pivot, or none when the path has no art.
    std::optional<Info> Find(const std::string& path);
    /// The art drawn at `width` x `height` pixels (a picture is returned as it is); none without art.
    std::optional<engine::PixelImage> Render(const std::string& path, int width, int height);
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

}  // namespace desktop

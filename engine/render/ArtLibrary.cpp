/*
 * Loads art by path from the content folder, keeps the outcome of each lookup and turns it into
 * sizes, pixels or textures. Find and Render go through Load, and MakeTexture through Render, so a
 * path is read on first use and then served from the cache until that is cleared. A path yields a
 * picture, vector art or neither; with neither, callers get an empty result.
 */
#include "engine/render/ArtLibrary.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Resources.h"
#include "engine/core/Service.h"
#include "engine/render/Texture2D.h"
#include "platform/Log.h"
#include "platform/codec/Png.h"

namespace engine {

// The second static is set up once, on the first call, to register the clearing; the comma
// expression only gives it a value to hold.
ArtLibrary& ArtLibrary::Content() {
    static ArtLibrary library;
    // Each test's engine may read another content folder.
    static const bool tracked = (ServiceRegistry::Track([] { library.Clear(); }), true);
    (void)tracked;
    return library;
}

ArtLibrary::Entry& ArtLibrary::Load(const std::string& path) {
    auto it = entries_.find(path);
    if (it != entries_.end()) return it->second;
    // Inserted before any check, so a path that fails is remembered too and logs its message once,
    // not on each request.
    Entry& entry = entries_[path];
    std::string file = path, part;
    // A path such as "props/lamp#shade" splits at the first # into file "props/lamp" and part
    // "shade".
    if (auto hash = path.find('#'); hash != std::string::npos) {
        file = path.substr(0, hash);
        part = path.substr(hash + 1);
    }
    entry.part = part;
    // Art paths come from content; nothing outside the art folder is read.
    if (file.empty() || file.find("..") != std::string::npos || file.front() == '/') {
        platform::Log::Warning("Art \"" + path + "\" is not a path inside content/art; drawing its bounds instead");
        return entry;
    }
    const std::filesystem::path base = std::filesystem::path(engine::Resources::contentRoot()) / "art" / file;
    std::error_code ec;
    const std::string png = base.string() + ".png", json = base.string() + ".json";
    // A .png wins over a .json of the same name, and a part named in the path is not checked
    // against it.
    if (std::filesystem::exists(png, ec)) {
        entry.found = true;
        auto read = platform::Png::ReadFile(png);
        if (read) entry.picture = engine::PixelImage::FromPngImage(read.value());
        else platform::Log::Error("Art picture: " + read.errorText() + "; drawing its bounds instead");
        return entry;
    }
    std::ifstream in(json, std::ios::binary);
    if (!in) {
        platform::Log::Warning("Art \"" + file + "\" has no file (content/art/" + file +
                               ".json or .png); drawing its bounds instead");
        return entry;
    }
    entry.found = true;
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    entry.art = VectorArt::Parse(text.str(), "content/art/" + file + ".json", error);
    if (!entry.art) {
        platform::Log::Error(error + "; drawing its bounds instead");
    } else if (!part.empty() && !entry.art->HasPart(part)) {
        platform::Log::Error("Art content/art/" + file + ".json has no part named \"" + part +
                             "\"; drawing its bounds instead");
        // Dropping the art makes Find and Render return nothing for this path, though found stays
        // true.
        entry.art.reset();
    }
    return entry;
}

std::optional<ArtLibrary::Info> ArtLibrary::Find(const std::string& path) {
    Entry& entry = Load(path);
    if (entry.picture)
        return Info{{static_cast<float>(entry.picture->width()), static_cast<float>(entry.picture->height())}, {0.5f, 0.5f}};
    if (entry.art) return Info{entry.art->size(), entry.art->pivot()};
    return std::nullopt;
}

std::optional<engine::PixelImage> ArtLibrary::Render(const std::string& path, int width, int height) {
    Entry& entry = Load(path);
    // A picture keeps its own size; width and height matter only for vector art.
    if (entry.picture) return entry.picture;
    if (entry.art) return ArtRasterizer::Rasterize(*entry.art, width, height, entry.part);
    return std::nullopt;
}

std::shared_ptr<Texture2D> ArtLibrary::MakeTexture(const std::string& path, int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    std::optional<PixelImage> image = Render(path, width, height);
    if (!image || image->empty()) return nullptr;
    // Sized from the image, since a picture may differ from the size asked for.
    auto texture = std::make_shared<Texture2D>(path, image->width(), image->height());
    texture->SetPixels32(image->pixels());
    texture->Apply();
    return texture;
}

}  // namespace engine

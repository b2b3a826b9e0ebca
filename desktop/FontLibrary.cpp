/*
 * Turns a line of text into a white SDL texture, once per combination of text, size and outline,
 * and keeps the most recently used ones. Render looks in the cache first; on a miss it draws with
 * SDL_ttf, or with built-in block letters when that fails, thickens the result for an outline and
 * uploads it. An empty `path_` is the shared sign that no font can be used, set in the constructor
 * or by the first failed opening. Textures belong to the SDL renderer, so the library has to be
 * destroyed before it.
 */
#include "desktop/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/Log.h"

namespace desktop {
namespace {

// Bounds texture memory by count, not by bytes; Render evicts the label unused for longest once
// there are more.
constexpr size_t kMaxLabels = 400;

// In order of preference: the constructor takes the first that exists.
const char* const kFontPaths[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
    "/usr/share/fonts/opentype/quicksand/Quicksand-Bold.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
};

// 3 x 5 block glyphs for the fallback: rows top to bottom, '#' set.
struct Glyph {
    char c;
    // Each row has exactly three characters, which BuiltIn relies on when it indexes columns 0 to
    // 2.
    const char* rows[5];
};
const Glyph kGlyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'%', {"#.#", "..#", ".#.", "#..", "#.#"}}, {'!', {".#.", ".#.", ".#.", "...", ".#."}},
    {'.', {"...", "...", "...", "...", ".#."}}, {':', {"...", ".#.", "...", ".#.", "..."}},
    {'-', {"...", "...", "###", "...", "..."}}, {'+', {"...", ".#.", "###", ".#.", "..."}},
    {'?', {"##.", "..#", ".#.", "...", ".#."}}, {'/', {"..#", "..#", ".#.", "#..", "#.."}},
};

// Lower case is folded to upper case because the table has capitals only. The cast to unsigned
// char keeps bytes above 127 within the range toupper accepts.
const Glyph* FindGlyph(char c) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

FontLibrary::FontLibrary(SDL_Renderer* renderer) : renderer_(renderer) {
    std::vector<std::string> candidates;
    // The environment's choice goes ahead of the built-in list; if it names no regular file, the
    // search simply moves on.
    if (const char* chosen = std::getenv("FLUFFINS_FONT"); chosen && *chosen) candidates.emplace_back(chosen);
    for (const char* path : kFontPaths) candidates.emplace_back(path);
    std::error_code ec;
    for (const std::string& candidate : candidates)
        if (std::filesystem::is_regular_file(candidate, ec)) {
            path_ = candidate;
            break;
        }
    if (path_.empty()) {
        platform::Log::Warning("Desktop: no font found (Comfortaa from the fonts-comfortaa package, or FLUFFINS_FONT); "
                               "texts use the built-in block letters");
        return;
    }
    // Counted by SDL_ttf: every library that starts it also ends it.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) {
        platform::Log::Warning(std::string("Desktop: the font library does not start (") + TTF_GetError() +
                               "); texts use the built-in block letters");
        // Clearing the path makes Font return null from then on, so SDL_ttf is not called after a
        // failed start.
        path_.clear();
    }
}

FontLibrary::~FontLibrary() {
    // Cached labels with a failed upload hold a null texture. Fonts are closed next, while SDL_ttf
    // is still running.
    for (auto& entry : labels_) SDL_DestroyTexture(entry.second.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

// Opens each pixel size once and keeps it until destruction, so callers must not close the font.
TTF_Font* FontLibrary::Font(int pixelSize) {
    if (path_.empty()) return nullptr;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!font) {
        platform::Log::Warning("Desktop: the font " + path_ + " does not open (" + TTF_GetError() +
                               "); texts use the built-in block letters");
        // One failed size switches every later request to block letters, even for sizes already
        // open, and the warning is logged once instead of for each text.
        path_.clear();
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

int FontLibrary::LineHeight(int pixelSize) {
    if (TTF_Font* font = Font(pixelSize)) return TTF_FontLineSkip(font);
    return pixelSize;
}

// Takes ownership of the surface and frees it whether or not the texture could be made. A null
// surface gives a label without a texture.
FontLibrary::Label FontLibrary::Upload(SDL_Surface* surface) {
    Label label;
    if (!surface) return label;
    label.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    label.width = surface->w;
    label.height = surface->h;
    SDL_FreeSurface(surface);
    if (label.texture) {
        SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(label.texture, SDL_ScaleModeLinear);
    }
    return label;
}

SDL_Surface* FontLibrary::BuiltIn(const std::string& text, int pixelSize) const {
    // A letter is 3 cells wide plus 1 of gap, and 5 high with a blank row above and below. At size
    // 24 a cell is 4 pixels, so "AB" becomes 32 by 28 pixels.
    int cell = std::max(1, pixelSize / 6);
    int advance = 4 * cell;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, static_cast<int>(text.size()) * advance),
                                                          std::max(1, 7 * cell), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    // Transparent but white, so linear filtering at the letter edges blends towards white and
    // leaves no dark fringe.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    Uint32 white = SDL_MapRGBA(surface->format, 255, 255, 255, 255);
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = FindGlyph(text[i]);
        // Characters without a glyph leave a blank space. The loop goes by bytes, so a two-byte
        // UTF-8 letter leaves two.
        if (!glyph) continue;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyph->rows[row][col] == '#') {
                    SDL_Rect r{static_cast<int>(i) * advance + col * cell, (row + 1) * cell, cell, cell};
                    SDL_FillRect(surface, &r, white);
                }
    }
    return surface;
}

// Consumes `source`, also on failure, and returns a new surface the caller owns. The result is
// larger by `radius` on every side, so it has to be drawn that much further up and left to sit
// around the plain text.
SDL_Surface* FontLibrary::Grown(SDL_Surface* source, int radius) {
    // The rim: each pixel takes the strongest alpha within `radius` of it, so strokes thicken
    // evenly on every side.
    SDL_Surface* in = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(source);
    if (!in) return nullptr;
    const int w = in->w + 2 * radius, h = in->h + 2 * radius;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        SDL_FreeSurface(in);
        return nullptr;
    }
    // Alpha is copied out without the surface's row padding, so the inner loop can index by width
    // alone.
    std::vector<Uint8> alpha(static_cast<size_t>(in->w) * in->h);
    for (int y = 0; y < in->h; ++y)
        for (int x = 0; x < in->w; ++x)
            alpha[static_cast<size_t>(y) * in->w + x] = static_cast<const Uint8*>(in->pixels)[y * in->pitch + x * 4 + 3];
    // The extra `radius` in the limit rounds the disc outwards. For radius 2 the limit is 6, so
    // offset (2, 1) with 5 is in and the corner (2, 2) with 8 is out.
    std::vector<std::pair<int, int>> disc;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius + radius) disc.emplace_back(dx, dy);
    for (int y = 0; y < h; ++y) {
        Uint8* row = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < w; ++x) {
            Uint8 strongest = 0;
            for (auto [dx, dy] : disc) {
                // Shifts from the enlarged picture back to the source: with radius 2, output
                // column 0 looks at columns -4 to 0, of which only 0 exists.
                const int sx = x - radius + dx, sy = y - radius + dy;
                if (sx < 0 || sy < 0 || sx >= in->w || sy >= in->h) continue;
                strongest = std::max(strongest, alpha[static_cast<size_t>(sy) * in->w + sx]);
                // Nothing can exceed 255, so the rest of the disc need not be searched.
                if (strongest == 255) break;
            }
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = strongest;
        }
    }
    SDL_FreeSurface(in);
    return out;
}

// The returned pointer refers to the cache's own entry and holds until that label is evicted, so
// callers should not keep it across frames. Null means empty text or no texture.
const FontLibrary::Label* FontLibrary::Render(const std::string& text, int pixelSize, int outline) {
    if (text.empty()) return nullptr;
    // Clamping comes before the key is built, so sizes 600 and 512 share one entry. An outline is
    // at most half the size: 15 at size 20 becomes 10.
    pixelSize = std::clamp(pixelSize, 4, 512);
    outline = std::clamp(outline, 0, pixelSize / 2);
    Key key{pixelSize, outline, text};
    if (auto it = index_.find(key); it != index_.end()) {
        // Moves the entry to the front as most recently used; splice keeps list iterators valid,
        // so `index_` needs no update.
        labels_.splice(labels_.begin(), labels_, it->second);
        return it->second->second.texture ? &it->second->second : nullptr;
    }
    SDL_Surface* surface = nullptr;
    if (TTF_Font* font = Font(pixelSize)) surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) surface = BuiltIn(text, pixelSize);
    if (surface && outline > 0) surface = Grown(surface, outline);
    // A failed upload is stored as well, so the same text is not rendered again on every frame.
    labels_.emplace_front(key, Upload(surface));
    index_[key] = labels_.begin();
    while (labels_.size() > kMaxLabels) {
        SDL_DestroyTexture(labels_.back().second.texture);
        // The index entry goes before the list node, because the key used to find it lives in that
        // node.
        index_.erase(labels_.back().first);
        labels_.pop_back();
    }
    return labels_.front().second.texture ? &labels_.front().second : nullptr;
}

}  // namespace desktop

#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <tuple>

namespace desktop {

/// The game's rounded font through SDL2_ttf, and label textures drawn with it. The font is the
/// first of FLUFFINS_FONT, Comfortaa, Quicksand, then common system fonts that exists; with none,
/// labels are drawn with a small built-in block font instead (one log line says so).
class FontLibrary {
public:
    /// A label drawn in white (tinted when drawn), with its size in pixels.
    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    explicit FontLibrary(SDL_Renderer* renderer);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The path of the font in use, empty when the built-in one draws.
    const std::string& fontPath() const { return path_; }
    /// `text` (one line, UTF-8) at `pixelSize`; nullptr for empty text. With `outline` pixels,
    /// the letters grown by that much on every side (the label is 2 x outline larger), to draw
    /// behind the plain label as a rim.
    const Label* Render(const std::string& text, int pixelSize, int outline = 0);
    /// Height of a line at `pixelSize`, in pixels.
    int LineHeight(int pixelSize);

private:
    TTF_Font* Font(int pixelSize);
    Label Upload(SDL_Surface* surface);
    SDL_Surface* BuiltIn(const std::string& text, int pixelSize) const;
    static SDL_Surface* Grown(SDL_Surface* surface, int radius);

    SDL_Renderer* renderer_;
    std::string path_;
    bool ttfReady_ = false;
    std::map<int, TTF_Font*> fonts_;
    // Labels by (size, outline, text), most recently used first; old ones go once there are many.
    using Key = std::tuple<int, int, std::string>;
    std::list<std::pair<Key, Label>> labels_;
    std::map<Key, std::list<std::pair<Key, Label>>::iterator> index_;
};

}  // namespace desktop

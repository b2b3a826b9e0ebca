/*
 * Measures and wraps text with a fixed advance per character. Glyphs walks the UTF-8 string, drops
 * known tags and gives each code point its advance; Layout packs those glyphs into lines; the
 * public queries join or add up the result. Nothing is cached: a query parses the text again, so
 * it follows the current size, spacing and rectangle.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "engine/ui/RectTransform.h"
#include "platform/Log.h"

namespace engine {

namespace {
// A name not listed here is left in the text as ordinary characters. Of those listed, only mspace
// affects the measuring; the rest are just removed.
constexpr std::array<std::string_view, 9> kTags = {"color", "mspace", "b", "i", "u", "s", "size", "alpha", "nobr"};

size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;  // a stray continuation byte counts as one character
}

// A known rich-text tag starting at `at` ("<b>", "</color>", "<mspace=0.6em>"): its length, or 0.
size_t TagLength(std::string_view text, size_t at, std::string_view& name, std::string_view& value) {
    // For "</color>" the close is at 7, the body "/color" loses its slash, and the length is 8.
    // The name must match exactly, so "<3>" stays visible.
    size_t close = text.find('>', at);
    if (close == std::string_view::npos) return 0;
    std::string_view body = text.substr(at + 1, close - at - 1);
    if (!body.empty() && body.front() == '/') body.remove_prefix(1);
    size_t equals = body.find('=');
    name = body.substr(0, equals);
    value = equals == std::string_view::npos ? std::string_view{} : body.substr(equals + 1);
    if (std::find(kTags.begin(), kTags.end(), name) == kTags.end()) return 0;
    return close - at + 1;
}

// "<mspace=0.6em>" gives 0.6 em; a plain number is in canvas units.
float MonospaceAdvance(std::string_view value, float fontSize) {
    bool em = value.size() > 2 && value.substr(value.size() - 2) == "em";
    if (em) value.remove_suffix(2);
    float number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // -1 makes the caller use the normal advance. The number must fill the whole value, so "12px"
    // and an empty value are refused, while "0.6em" at size 36 gives 21.6.
    if (error != std::errc() || end != value.data() + value.size()) return -1;
    return em ? number * fontSize : number;
}
}  // namespace

void Text::SetFontSize(float size) {
    // Written as a negation so that NaN is refused as well; the old size is kept.
    if (!(size > 0)) {
        platform::Log::Error("Text.SetFontSize(" + std::to_string(size) + ") on \"" + name() +
                             "\" refused: the size must be above 0.");
        return;
    }
    fontSize_ = size;
}

void Text::SetOutline(Color color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width > 0 && std::isfinite(width) ? width : 0;
}

std::vector<Text::Glyph> Text::Glyphs() const {
    std::vector<Glyph> glyphs;
    std::string_view text = text_;
    float monospace = -1;
    for (size_t i = 0; i < text.size();) {
        if (richText_ && text[i] == '<') {
            std::string_view tag, value;
            if (size_t length = TagLength(text, i, tag, value)) {
                // Widths do not nest: a closing mspace returns to the normal advance, not to an
                // outer width.
                if (tag == "mspace") monospace = text[i + 1] == '/' ? -1 : MonospaceAdvance(value, fontSize_);
                i += length;
                continue;
            }
        }
        size_t length = std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
        Glyph glyph{std::string(text.substr(i, length)), 0};
        if (glyph.bytes != "\n") glyph.advance = monospace >= 0 ? monospace : kAdvance * fontSize_;
        glyphs.push_back(std::move(glyph));
        i += length;
    }
    return glyphs;
}

std::vector<std::vector<Text::Glyph>> Text::Layout(float maxWidth) const {
    std::vector<std::vector<Glyph>> lines(1);
    float width = 0;
    size_t breakAt = 0;  // index in the current line just after its last plain space; 0 = none
    for (Glyph& glyph : Glyphs()) {
        std::vector<Glyph>& line = lines.back();
        if (glyph.bytes == "\n") {
            lines.emplace_back();
            width = 0;
            breakAt = 0;
            continue;
        }
        // At size 36 a character takes 18, so in a width of 100 "ab cdef" overflows at "e" (108):
        // "cd" moves down, "ab" stays, and the new line starts at width 36. A space never starts
        // this move, so it may hang past the edge.
        if (maxWidth > 0 && width + glyph.advance > maxWidth && glyph.bytes != " " && breakAt > 0) {
            // Move the word after the last space to a new line; the space itself is dropped.
            std::vector<Glyph> carried(line.begin() + static_cast<long>(breakAt), line.end());
            line.resize(breakAt - 1);
            lines.push_back(std::move(carried));
            width = 0;
            for (const Glyph& g : lines.back()) width += g.advance;
            breakAt = 0;
        }
        // The push_back above can move the lines in memory, so `line` must not be used from here
        // on.
        lines.back().push_back(glyph);
        width += glyph.advance;
        if (glyph.bytes == " ") breakAt = lines.back().size();
    }
    return lines;
}

std::string Text::visibleText() const {
    std::string visible;
    for (const Glyph& glyph : Glyphs()) visible += glyph.bytes;
    return visible;
}

std::vector<std::string> Text::lines() const {
    RectTransform* rect = rectTransform();
    // Layout takes 0 as no wrapping, so a rectangle of zero width does not wrap either.
    float width = wordWrapping_ && rect ? rect->rect().width : 0;
    std::vector<std::string> result;
    for (const auto& line : Layout(width)) {
        std::string joined;
        for (const Glyph& glyph : line) joined += glyph.bytes;
        result.push_back(std::move(joined));
    }
    return result;
}

float Text::preferredWidth() const {
    float widest = 0;
    for (const auto& line : Layout(0)) {
        float width = 0;
        for (const Glyph& glyph : line) width += glyph.advance;
        widest = std::max(widest, width);
    }
    return widest;
}

float Text::preferredHeight() const {
    // Needed because Layout returns one line even for no glyphs; text made only of tags still
    // counts as one line.
    if (text_.empty()) return 0;
    return static_cast<float>(lines().size()) * fontSize_ * kLineHeight * lineSpacing_;
}

}  // namespace engine

#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

/// A label in the UI rectangle. The text is kept exactly as set, rich-text tags (<color=...>,
/// <mspace=0.6em>...) and no-break spaces (U+00A0) included. Headless there are no fonts: sizes
/// come from a fixed metric, every character advancing kAdvance em (or the <mspace> width) and
/// every line taking kLineHeight em, so layouts that size to text behave like the real thing.
/// Lines wrap at plain spaces only, never at no-break spaces; a word wider than the line overflows.
class Text : public Graphic, public ILayoutElement {
public:
    /// Advance of one character, in multiples of the font size.
    static constexpr float kAdvance = 0.5f;
    /// Height of one line, in multiples of the font size.
    static constexpr float kLineHeight = 1.2f;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// Font size in canvas units (36 by default); 0 or less is refused with an error.
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    /// Breaks lines that are wider than the rectangle.
    bool wordWrapping() const { return wordWrapping_; }
    void SetWordWrapping(bool wrap) { wordWrapping_ = wrap; }
    /// Treats <tag> sequences as markup rather than characters.
    bool richText() const { return richText_; }
    void SetRichText(bool rich) { richText_ = rich; }
    /// Multiplies the line height (1 by default).
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    /// A rim of `color` around the letters, `width` canvas units wide, so a label stays readable
    /// over busy art; none by default. It does not change the layout. A width that is not a
    /// number above 0 removes the rim.
    void SetOutline(Color color, float width);
    Color outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }

    /// The characters shown: the text without its rich-text tags.
    std::string visibleText() const;
    /// The visible text broken into lines as they would be laid out in the current width.
    std::vector<std::string> lines() const;

    /// The widest line without wrapping.
    float preferredWidth() const override;
    /// The lines in the current width x font size x kLineHeight x line spacing; 0 for no text.
    float preferredHeight() const override;

private:
    struct Glyph {
        std::string bytes;  // one UTF-8 code point; "\n" for a line break
        float advance = 0;
    };
    std::vector<Glyph> Glyphs() const;
    std::vector<std::vector<Glyph>> Layout(float maxWidth) const;

    std::string text_;
    float fontSize_ = 36;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wordWrapping_ = true;
    bool richText_ = true;
    float lineSpacing_ = 1;
    Color outlineColor_ = Color::black();
    float outlineWidth_ = 0;
};

}  // namespace engine

#pragma once

namespace engine {
class Text;
}

/// How numbers (counts, the loader's percentage) look: the rounded font with a dark, warm rim,
/// so they read over any art.
class NumberLabelStyle {
public:
    /// Rim width as a share of the font size.
    static constexpr float kOutlineShare = 0.08f;

    /// Gives `text` the number rim for its current font size.
    static void Apply(engine::Text& text);
};

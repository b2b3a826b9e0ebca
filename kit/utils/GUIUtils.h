#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace Plumora {

/// The look of an immediate-mode label.
struct GUIStyle {
    int fontSize = 14;
    bool bold = false;
    engine::Color normalTextColor = engine::Color::black();
};

/// Label styles of the kit's immediate-mode tools.
struct GUIStyles {
    /// The default label style in bold at size 24, made once on first use.
    static const GUIStyle& label_bold_24();
};

/// Immediate-mode drawing helpers. The engine has no immediate-mode GUI of its own, so labels go
/// to `drawLabel`, which the render back end (or a test) sets; unset, nothing is drawn.
class GUIUtils {
public:
    using LabelDrawer = std::function<void(engine::Rect position, const std::string& text, const GUIStyle& style)>;
    static inline LabelDrawer drawLabel;

    /// The text in its own colour over a one-pixel border in `_outline_color`: the label drawn at
    /// x-1, x+1, y+1 and y-1 in the outline colour, then at the position in the style's colour.
    static void OutlinedLabel(engine::Rect _position, const std::string& _text, GUIStyle& _text_style,
                              engine::Color _outline_color);
};

}  // namespace Plumora

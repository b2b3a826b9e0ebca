/*
 * Draws an outlined label by drawing the same text four times, shifted by one unit, and once more
 * on top.
 */
#include "kit/utils/GUIUtils.h"

namespace Plumora {

const GUIStyle& GUIStyles::label_bold_24() {
    static const GUIStyle style = [] {
        GUIStyle bold;
        bold.bold = true;
        bold.fontSize = 24;
        return bold;
    }();
    return style;
}

void GUIUtils::OutlinedLabel(engine::Rect _position, const std::string& _text, GUIStyle& _text_style,
                             engine::Color _outline_color) {
    if (!drawLabel) return;
    // The caller's style is recoloured in place, so its own colour is kept for the last draw.
    engine::Color own = _text_style.normalTextColor;
    _text_style.normalTextColor = _outline_color;
    auto at = [&](float dx, float dy) {
        engine::Rect moved = _position;
        moved.x += dx;
        moved.y += dy;
        drawLabel(moved, _text, _text_style);
    };
    // For a position of (10, 20) these go to (9, 20), (11, 20), (10, 21) and (10, 19).
    at(-1, 0);
    at(1, 0);
    at(0, 1);
    at(0, -1);
    _text_style.normalTextColor = own;
    drawLabel(_position, _text, _text_style);
}

}  // namespace Plumora

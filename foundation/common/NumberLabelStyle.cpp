#include "foundation/common/NumberLabelStyle.h"

#include "engine/ui/Text.h"

void NumberLabelStyle::Apply(engine::Text& text) {
    // Dark cocoa rather than black: softer beside the warm palette, still strong contrast.
    text.SetOutline({0.23f, 0.14f, 0.09f, 1}, text.fontSize() * kOutlineShare);
}

#pragma once
#include "engine/render/PixelImage.h"

namespace testsupport {

/// The pixel at (x, y) with y counted from the top, as screen pictures are read; clear outside.
inline engine::Color FromTop(const engine::PixelImage& image, int x, int y) {
    const int row = image.height() - 1 - y;
    if (!image.Contains(x, row)) return engine::Color::clear();
    return image.At(x, row).ToColor();
}

}  // namespace testsupport

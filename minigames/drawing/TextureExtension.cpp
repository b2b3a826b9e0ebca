/*
 * Resamples a texture into a newly made one by walking the target's pixels and sampling the source
 * for each.
 */
#include "minigames/drawing/TextureExtension.h"

#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "platform/Log.h"

std::shared_ptr<engine::Texture2D> TextureExtension::ScaleTexture(const engine::Texture2D& source, int targetWidth,
                                                                  int targetHeight) {
    if (targetWidth < 1 || targetHeight < 1 || source.width() < 1 || source.height() < 1) {
        platform::Log::Error("ScaleTexture: cannot scale " + std::to_string(source.width()) + "x" +
                             std::to_string(source.height()) + " to " + std::to_string(targetWidth) + "x" +
                             std::to_string(targetHeight));
        return nullptr;
    }
    auto scaled = std::make_shared<engine::Texture2D>(source.name(), targetWidth, targetHeight, source.format());
    // The cast comes before the multiplication, so the product is computed in size_t and a large
    // target cannot overflow int.
    std::vector<engine::Color> pixels(static_cast<size_t>(targetWidth) * targetHeight);
    const float w = static_cast<float>(targetWidth), h = static_cast<float>(targetHeight);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Pixels run row by row: with a target width of 4, index 6 gives x 2 and y 1, sampled at
        // 0.5 across.
        const int x = static_cast<int>(i % targetWidth), y = static_cast<int>(i / targetWidth);
        pixels[i] = source.pixels().Bilinear(static_cast<float>(x) / w, static_cast<float>(y) / h);
    }
    scaled->SetPixels(pixels);
    scaled->Apply();
    return scaled;
}

/*
 * Sizes a raw image to the pixels of the texture part it shows.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"
#include "engine/render/Texture.h"

namespace engine {

void RawImage::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!texture_ || !rect) return;
    rect->SetAnchors(rect->anchorMin(), rect->anchorMin());
    // A texture 512 wide with a uv width of 0.5 gives 256 units.
    rect->SetSizeDelta({static_cast<float>(texture_->width()) * uvRect_.width,
                        static_cast<float>(texture_->height()) * uvRect_.height});
}

}  // namespace engine

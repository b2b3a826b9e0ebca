/*
 * Holds a render target's pixels and one shared pointer to the active target, which is not owned.
 */
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {
RenderTexture* activeTarget = nullptr;
}  // namespace

RenderTexture::RenderTexture(std::string name, int width, int height)
    : Texture(std::move(name), width, height), pixels_(width, height) {
    // The image turns negative or empty sizes into 0 x 0, so the final size is read back.
    width_ = pixels_.width();
    height_ = pixels_.height();
}

RenderTexture::~RenderTexture() {
    if (activeTarget == this) activeTarget = nullptr;
}

void RenderTexture::Clear(Color color) {
    pixels_.Fill(Color32::From(color));
    Touch();
}

RenderTexture* RenderTexture::active() { return activeTarget; }

void RenderTexture::SetActive(RenderTexture* target) { activeTarget = target; }

}  // namespace engine

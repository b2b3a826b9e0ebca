#pragma once
#include <string>

namespace engine {

class PixelImage;

/// How a texture is sampled when drawn larger or smaller than its pixels.
enum class FilterMode { Point, Bilinear, Trilinear };

/// Base of every image a material or sprite can show (CPU textures and render targets derive
/// from it). Shared by std::shared_ptr between the materials and sprites that use it.
class Texture {
public:
    Texture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}
    virtual ~Texture() = default;

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    /// Size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; }

    /// The pixels a drawing back end shows (RGBA8, row 0 at the bottom), or nullptr when this
    /// texture has none on the CPU. For a Texture2D these are the pixels as of its last Apply.
    virtual const PixelImage* image() const { return nullptr; }
    /// Grows each time image() changes (Apply, a camera render, a resize), so a back end knows
    /// when to upload again.
    unsigned long long revision() const { return revision_; }

protected:
    void Touch() { ++revision_; }

    std::string name_;
    int width_ = 0;
    int height_ = 0;
    FilterMode filterMode_ = FilterMode::Bilinear;
    unsigned long long revision_ = 0;
};

}  // namespace engine

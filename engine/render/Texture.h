#pragma once
#include <string>

namespace engine {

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

protected:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine

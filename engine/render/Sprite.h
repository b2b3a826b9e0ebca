#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture;

/// A picture cut from a texture. Shared by std::shared_ptr between the renderers that show it.
struct Sprite {
    /// The sprite's own name (catalogue keys are matched against it).
    std::string name;
    /// Name of the texture it is cut from; `texture` holds the image itself when it is loaded.
    std::string textureName;
    std::shared_ptr<Texture> texture;
    /// The cut in texture pixels, from the texture's lower-left corner.
    Rect rect;
    /// The point the sprite is placed by, as a fraction of `rect` ((0.5, 0.5) = centre).
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    /// Edges kept unstretched in sliced drawing, in pixels: left, bottom, right, top.
    Vec4 border;

    /// Size in world units: rect / pixelsPerUnit (100 when the setting is not positive).
    Vec2 size() const {
        float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
        return {rect.width / ppu, rect.height / ppu};
    }
    /// Bounds in the sprite's own space, around its pivot; no depth.
    Bounds bounds() const {
        Vec2 s = size();
        return Bounds(Vec3{(0.5f - pivot.x) * s.x, (0.5f - pivot.y) * s.y, 0}, Vec3{s.x, s.y, 0});
    }

    /// A sprite named `name` cut from `texture` (may be none).
    static std::shared_ptr<Sprite> Create(const std::string& name, std::shared_ptr<Texture> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
};

}  // namespace engine

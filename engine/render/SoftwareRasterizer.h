#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/PixelImage.h"

namespace engine {

class MeshRenderer;
class Renderer;
class SpriteRenderer;

/// An orthographic view onto a pixel target: the world point at `position` is the target's
/// centre, and the target spans 2·halfWidth × 2·halfHeight world units. Rotation about z only.
/// With an `area` set, the view fills that part of the target instead, and nothing outside it
/// is drawn (a camera's viewport rectangle).
struct RasterView {
    Vec3 position;
    Quat rotation = Quat::identity();
    float halfWidth = 1;
    float halfHeight = 1;
    std::optional<RectInt> area;
};

/// The CPU renderer behind camera renders into textures: exact and deterministic, so pictures
/// can be checked pixel by pixel without a window.
///
/// Rules: a pixel is drawn when its centre falls inside the sprite's quad, with the quad's left
/// and bottom edges in and its right and top edges out (so quads that share an edge never both
/// draw it). The texel is the one under the centre (or a bilinear blend for textures filtered
/// bilinearly); it is multiplied by the renderer's colour and drawn "over" what is there.
/// Pieces draw in the draw list's order (DrawOrder: sorting layer, order in layer, farther from
/// the view first, creation order; a sorting group's members as one piece). Sliced sprites keep
/// their borders and stretch the middle; tiled ones repeat the whole sprite. Mesh renderers draw
/// their triangles (either winding; left and bottom edges own the pixel centres on them) with the
/// material's main texture at the interpolated uv times its colour; a material with a
/// "_ColorTex" draws that main texture (line art) over the colour layer at the same uv. Only
/// textures with CPU pixels are drawn; sprite materials and masks do not change the picture.
class SoftwareRasterizer {
public:
    /// Draws the sprite and mesh renderers of a draw list (RenderModule::DrawList) into `target`
    /// as `view` sees them, in the list's order; other pieces are left out.
    static void Draw(PixelImage& target, const RasterView& view, const std::vector<DrawItem>& items);
    /// Draws the sprite and mesh renderers among `renderers` (enabled, active, with something to
    /// draw) into `target` as `view` sees them, put in DrawOrder first.
    static void DrawRenderers(PixelImage& target, const RasterView& view, std::vector<const Renderer*> renderers);
    /// Draws one renderer without sorting.
    static void DrawSprite(PixelImage& target, const RasterView& view, const SpriteRenderer& renderer);
    static void DrawMesh(PixelImage& target, const RasterView& view, const MeshRenderer& renderer);
};

}  // namespace engine

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "items/TemplateType.h"

namespace engine {
class Texture2D;
}

/// Palette tabs of the colouring window, also the index of each tab.
enum class PaletteType { Color = 0, Effect = 1, Frame = 2 };

/// One picture a child can colour: its line art drawn from strokes on a canvas of `canvasSize`
/// pixels (100 to a world unit), of a template kind, maybe painted inside a frame.
struct DrawingTemplate {
    std::string name;
    TemplateType type = TemplateType::Picture;
    bool needsFrame = false;
    engine::Vec2 canvasSize{1024, 768};
    /// Stroke width in canvas pixels.
    float lineWidth = 14;
    /// Polylines of canvas points; closed ones end where they began.
    std::vector<std::vector<engine::Vec2>> strokes;

    /// The line art: dark strokes on a transparent canvas of `canvasSize` (drawn once, shared:
    /// nothing paints into it).
    std::shared_ptr<engine::Texture2D> LineArt() const;
    mutable std::shared_ptr<engine::Texture2D> lineArt_;
};

/// An effect paint: a tiled picture painted through the brush instead of a plain colour.
struct DrawingEffect {
    std::string name;
    /// The tile's colours, repeated in stripes of `stripe` canvas pixels.
    std::vector<engine::Color> colours;
    float stripe = 24;
    /// The tile as a texture (made once).
    std::shared_ptr<engine::Texture2D> Tile() const;
    mutable std::shared_ptr<engine::Texture2D> tile_;
};

/// A frame drawn around a picture that needs one: a rounded band of `width` pixels in the outer
/// colour with a thin inner rim.
struct DrawingFrame {
    std::string name;
    engine::Color outer = engine::Color::white(), inner = engine::Color::white();
    float width = 48;
    /// The frame around a canvas of `canvasSize`: transparent inside, `width` more on each side.
    std::shared_ptr<engine::Texture2D> Around(engine::Vec2 canvasSize) const;
};

/// The colouring minigame's authored content: the pictures, in catalogue order (a template's
/// index is its place), and the colour, effect and frame palettes.
struct DrawingCatalogue {
    static constexpr const char* PATH = "catalogues/drawing";

    std::vector<DrawingTemplate> templates;
    std::vector<std::vector<engine::Color>> colorGroups;
    std::vector<std::vector<DrawingEffect>> effectGroups;
    std::vector<DrawingFrame> frames;

    /// Reads a catalogue text; entries it cannot read are logged and skipped.
    static DrawingCatalogue Read(const std::string& text, const std::string& source);
    /// The content file, read once per run; empty (logged) when it is missing.
    static const DrawingCatalogue& Shared();
    /// Forgets the shared catalogue (tests).
    static void ResetShared();
    /// Catalogue indexes of the templates of a kind, in catalogue order.
    std::vector<int> IndexesOfType(TemplateType type) const;
};

/// "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
std::optional<engine::Color> ParseHexColour(const std::string& text);

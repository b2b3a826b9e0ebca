#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;

/// Base of every visible UI element (image, raw image, text). Headless: it holds what a renderer
/// would draw (colour, material, the widget tint) and answers raycasts over its rectangle.
class Graphic : public Behaviour {
public:
    /// The colour set by game code (white until set).
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    /// Takes pointer events (the raycasters skip graphics with this off).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    /// The material drawn with, or none for the default UI material.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    /// The material's name, empty without one.
    std::string materialName() const;

    /// The tint a widget's colour transition applies (pressed, disabled...), kept apart from
    /// `color` so game code and transitions never overwrite each other. White until set.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    /// What a renderer would draw: colour x tint, alpha also x the canvas groups' alpha.
    Color drawnColor() const;

    RectTransform* rectTransform() const;
    /// The nearest canvas above (or on) this object, or nullptr.
    Canvas* canvas() const;

    /// Whether a raycast at `screenPoint` hits this graphic: inside its rectangle, and no canvas
    /// group or mask above it hides it there. Raycast-target and enabled flags are the
    /// raycaster's to check.
    virtual bool Raycast(Vec2 screenPoint, const Camera* camera) const;

    void Awake() override;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
};

}  // namespace engine

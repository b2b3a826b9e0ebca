#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

struct Sprite;

/// A sprite drawn in the UI rectangle. Filled images show only part of the sprite: the fill
/// amount from the fill origin (progress bars).
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical };
    /// Where a fill starts: Left or Right for horizontal fills, Bottom or Top for vertical ones.
    enum class FillOrigin { LeftOrBottom, RightOrTop };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    /// The sprite's name, empty without a sprite.
    std::string spriteName() const;

    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    /// Fraction shown by a filled image, 0..1 (values outside are clamped).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    /// The part of the rectangle a renderer would cover, in local units: the fill's share of a
    /// filled image, all of it otherwise.
    Rect filledRect() const;
    /// The sprite's size in canvas units: pixels at 100 pixels per unit; none without a sprite.
    Vec2 nativeSize() const;
    /// Sizes the rectangle to the sprite's native size; nothing without a sprite.
    void SetNativeSize();

    float preferredWidth() const override { return nativeSize().x; }
    float preferredHeight() const override { return nativeSize().y; }

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::LeftOrBottom;
    float fillAmount_ = 1;
};

}  // namespace engine

#pragma once

namespace engine {

/// Something whose size a layout can ask for: a text, an image, a layout group. Sizes are in
/// the element's local units; a negative value means "no opinion" (another element on the same
/// object, or the default of 0, decides). Axis 0 is horizontal, 1 vertical.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return 0; }
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return 0; }
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const { return -1; }
    /// Among several elements on one object, the highest priority answers.
    virtual int layoutPriority() const { return 0; }
};

/// Something that sizes or places rectangles when the layout is rebuilt: horizontally for the
/// whole tree first, then vertically (so heights can depend on widths, as wrapped text does).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// Sizes its own rectangle (a content size fitter); runs after the controllers below it.
class ILayoutSelfController : public ILayoutController {};

/// Sizes and places its children (a layout group); runs before the controllers below it.
class ILayoutGroup : public ILayoutController {};

}  // namespace engine

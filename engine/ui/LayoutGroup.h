#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

/// Space kept free inside a layout group's rectangle, in its local units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

/// Base of the components that place their children (horizontal row, grid). While enabled it
/// drives the position and size of every active child rectangle each time the layout is rebuilt;
/// disabled, it leaves the children where it last put them. As a layout element it asks for
/// the size its children need.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(RectOffset padding) { padding_ = padding; }
    /// Where the children sit when they do not fill the rectangle.
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) { childAlignment_ = alignment; }

    float minWidth() const override { return Input(0).min; }
    float preferredWidth() const override { return Input(0).preferred; }
    float flexibleWidth() const override { return Input(0).flexible; }
    float minHeight() const override { return Input(1).min; }
    float preferredHeight() const override { return Input(1).preferred; }
    float flexibleHeight() const override { return Input(1).flexible; }

    void SetLayoutHorizontal() override { SetLayout(0); }
    void SetLayoutVertical() override { SetLayout(1); }

    RectTransform* rectTransform() const;
    void Awake() override;

protected:
    /// The sizes the group asks for along one axis (0 horizontal, 1 vertical).
    struct LayoutInput {
        float min = 0, preferred = 0, flexible = 0;
    };
    virtual LayoutInput Input(int axis) const = 0;
    /// Places and sizes the children along one axis.
    virtual void SetLayout(int axis) = 0;

    /// The children laid out: active ones with a rectangle, in sibling order.
    std::vector<RectTransform*> rectChildren() const;
    /// The offset from the top-left padding edge that aligns content of the given size.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// childAlignment along the axis as 0, 0.5 or 1 (from the left, or from the top).
    float GetAlignmentOnAxis(int axis) const;
    /// Anchors the child to the top-left corner and puts its near edge `position` units in from
    /// the group's left (axis 0) or top (axis 1) edge, with `size` along the axis.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
    /// The same, keeping the child's current size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position);

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine

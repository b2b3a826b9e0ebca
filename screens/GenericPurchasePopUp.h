#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/window/UserInterfaceBase.h"

namespace engine {
class RectTransform;
}

/// A speech-bubble pop-up placed beside a point of the screen, its arrow turned toward the point:
/// above it in the lower half, below it in the upper half, and sideways near the left or right edge.
class GenericPurchasePopUp : public UserInterfaceBase {
public:
    enum class ContentDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

    engine::Ref<engine::RectTransform> itemsHolder, canvasRect, background, backgroundSide, arrow;
    /// Half the canvas size; the viewport point in canvas units; the bubble's anchored position.
    engine::Vec2 uiOffset, proportionalPosition, pos;
    /// How close (as viewport fractions) to the left or right edge the point may be before the
    /// bubble goes sideways.
    float distLeft = 0, distRight = 0;
    /// Where the bubble lies from the point, after the last placement.
    ContentDirection direction = ContentDirection::Up;

    /// Places the pop-up at the viewport point and the bubble beside it; the overlap's x is used by
    /// the vertical placements, its y by the sideways ones.
    void UpdatePosition(engine::Vec3 viewportPos, engine::Vec2 overlapSize, bool overrideDistances);
};

/*
 * Turns a viewport point into a canvas position for the pop-up, chooses the side for its bubble,
 * then offsets the bubble and rotates the arrow to match.
 */
#include "screens/GenericPurchasePopUp.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void GenericPurchasePopUp::UpdatePosition(engine::Vec3 viewportPos, engine::Vec2 overlapSize, bool overrideDistances) {
    if (!canvasRect) return;
    const engine::Vec2 canvas = canvasRect->rect().size();
    if (canvas.x <= 0 || canvas.y <= 0) return;
    uiOffset = canvas * 0.5f;
    proportionalPosition = {viewportPos.x * canvas.x, viewportPos.y * canvas.y};
    // Local positions count from the canvas centre: on an 800 by 600 canvas the point (0.75, 0.5)
    // becomes (600, 300), then (200, 0).
    const engine::Vec2 local = proportionalPosition - uiOffset;
    transform()->SetLocalPosition({local.x, local.y, 0});

    const engine::Vec2 arrowSize = arrow ? arrow->rect().size() : engine::Vec2{};
    const float side = backgroundSide ? backgroundSide->rect().width : 0.0f;
    if (!overrideDistances) {
        // With a side of 20, an arrow width of 40 and a canvas width of 1000, distLeft is 0.1 and
        // distRight 0.08.
        distLeft = (3 * side + arrowSize.x) / canvas.x;
        distRight = (3 * side + arrowSize.x * 0.5f) / canvas.x;
    }
    // The right edge is tested first, so it wins if the two zones overlap.
    if (viewportPos.x > 1 - distRight)
        direction = ContentDirection::Left;
    else if (viewportPos.x < distLeft)
        direction = ContentDirection::Right;
    else
        direction = viewportPos.y > 0.5f ? ContentDirection::Down : ContentDirection::Up;

    if (!background) return;
    const engine::Vec3 scale = background->transform()->localScale();
    const float bw = background->rect().width * scale.x, bh = background->rect().height * scale.y;
    const float span = (1 - distRight) - distLeft;
    // Runs from 0 at the left threshold to 1 at the right one. A bubble 300 wide with a 40 wide
    // arrow slides from 130 to -130, so it leans toward the middle of the screen.
    const float t = span != 0 ? (viewportPos.x - distLeft) / span : 0.0f;
    const float from = bw / 2 - arrowSize.x / 2, to = arrowSize.x / 2 - bw / 2;
    pos.x = from + (to - from) * t;
    float rotation = 0;
    switch (direction) {
        case ContentDirection::Down:
            rotation = 180;
            pos.y = overlapSize.x - bh / 2 - arrowSize.y;
            break;
        case ContentDirection::Left:
            rotation = 90;
            pos.y = 0;
            pos.x = overlapSize.y - bw / 2 - side - arrowSize.x / 2;
            break;
        case ContentDirection::Right:
            rotation = -90;
            pos.y = 0;
            pos.x = bw / 2 + side + arrowSize.x / 2 - overlapSize.y;
            break;
        case ContentDirection::Up:
            pos.y = bh / 2 + arrowSize.y - overlapSize.x;
            break;
    }
    if (arrow) arrow->transform()->SetLocalRotation(engine::Quat::Euler(0, 0, rotation));
    background->SetAnchoredPosition(pos);
}

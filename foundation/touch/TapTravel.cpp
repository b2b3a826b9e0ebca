/*
 * Adds up a finger's path step by step, so circling back still counts as travel, and past the
 * limit turns the nearest tracked touch into a camera scroll.
 */
#include "foundation/touch/TapTravel.h"

#include "foundation/touch/TouchControls.h"
#include "foundation/touch/TouchInput.h"

void TapTravel::Continue(engine::Vec3 at, float limit, bool handToScroll) {
    travelled_ += engine::Vec2::Distance({at.x, at.y}, {last_.x, last_.y});
    last_ = at;
    if (!handToScroll || travelled_ <= limit) return;
    if (TouchControls* touches = TouchControls::Instance.get())
        if (auto touch = touches->GetClosestTouch({at.x, at.y}); touch && touch->type != TOUCH_TYPE::CAMERA_SCROLL)
            touches->ChangeTouchToCameraScroll(*touch);
}

/*
 * Turns the body toward a point by layering two neighbouring diagonal poses. RotateAt computes an
 * angle, Choose turns it into two pose indices and a blend, and the poses go on the body and
 * mixing tracks. The previous indices are remembered so that a pose is set again only when it
 * changes.
 */
#include "creatures/animation/LookController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

void LookController::Init() {
    BaseAnimationController::Init();
    AddRefs(bodyTurns1, bodyTurnRefs, static_cast<int>(AnimationTrack::TrackBody));
    // The same poses are listed on a second track, so two of them can show at once.
    AddRefs(bodyTurns2, bodyTurnRefs, static_cast<int>(AnimationTrack::TrackMixing));
}

LookController::Choice LookController::Choose(float a) {
    Choice c{};
    float prime = a;
    if (a > 45 && a < 135) {
        c.i1 = a >= 90 ? 1 : 0;
        c.i2 = a >= 90 ? 0 : 1;
        prime = a - 90;
    } else if (a > 135 || a < -135) {
        const bool upper = a > 0 && a < 180;
        c.i1 = upper ? 1 : 2;
        c.i2 = upper ? 2 : 1;
        prime = std::fabs(a) - 180;
    } else if (a > -135 && a < -45) {
        c.i1 = a < -90 ? 2 : 3;
        c.i2 = a < -90 ? 3 : 2;
        prime = std::fabs(a) - 90;
    } else {
        c.i1 = a < 0 ? 3 : 0;
        c.i2 = a < 0 ? 0 : 3;
        prime = a;
    }
    // The blend is 1 midway between two diagonals and falls to 0 at a diagonal. For 60° the poses
    // are 0 and 1, prime is -30 and mix is 1 - 30/45, about 0.33.
    c.mix = 1 - std::fabs(prime) / 45;
    return c;
}

void LookController::RotateAt(engine::Vec3 worldPos) {
    if (!controller) return;
    const engine::Vec3 from = transform()->position();
    // Signed angle between the two position vectors as seen from the world origin.
    const float cross = from.x * worldPos.y - from.y * worldPos.x;
    const float dot = from.x * worldPos.x + from.y * worldPos.y;
    const float angle = std::atan2(cross, dot) * 180.0f / 3.14159265358979f;
    const Choice c = Choose(angle);
    if (static_cast<float>(c.i1) != previousAnim1) {
        // No crossfade: the new pose replaces the old one at once.
        if (auto entry = controller->SetAnimation(bodyTurns1.Anim(c.i1), true)) entry->mixDuration = 0;
    }
    if (static_cast<float>(c.i2) != previousAnim2) {
        animationForBlending = controller->SetAnimation(bodyTurns2.Anim(c.i2), true);
        if (animationForBlending) animationForBlending->mixDuration = 0;
    }
    // Halved because this track lies over the first: at the midpoint an alpha of 0.5 shows both
    // poses equally.
    if (animationForBlending) animationForBlending->alpha = std::clamp(c.mix, 0.0f, 1.0f) * 0.5f;
    previousAnim1 = static_cast<float>(c.i1);
    previousAnim2 = static_cast<float>(c.i2);
}

void LookController::End(bool, std::function<void()> callback) {
    // No pose has index -1, so the next RotateAt sets both tracks again.
    previousAnim1 = -1;
    previousAnim2 = -1;
    if (callback) callback();
}

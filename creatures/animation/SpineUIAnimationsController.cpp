/*
 * Queues an empty animation with zero mix time and delay, or gives null without a state.
 */
#include "creatures/animation/SpineUIAnimationsController.h"

std::shared_ptr<engine::TrackEntry> SpineUIAnimationsController::PlayEmptyAnimation(int trackIndex) {
    engine::AnimationState* state = State();
    return state ? state->AddEmptyAnimation(trackIndex, 0, 0) : nullptr;
}

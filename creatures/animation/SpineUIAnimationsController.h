#pragma once
#include "creatures/animation/SpineAnimationsController.h"

/// The animation wrapper of a skeleton drawn in the UI; its empty animation is queued after the
/// current one instead of replacing it.
class SpineUIAnimationsController : public SpineAnimationsController {
public:
    using SpineAnimationsController::SpineAnimationsController;
    std::shared_ptr<engine::TrackEntry> PlayEmptyAnimation(int trackIndex) override;
};

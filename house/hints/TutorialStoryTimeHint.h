#pragma once
#include "engine/core/Routine.h"
#include "house/hints/StorytimeHint.h"

/// The marker of the tutorial's first story: once shown, the tutorial's pointer comes to it after
/// the tutorial's wait unless it has been hidden meanwhile.
class TutorialStoryTimeHint : public StorytimeHint {
public:
    void Show() override;
    void OnHintPress() override;

private:
    engine::Routine PointLater();
};

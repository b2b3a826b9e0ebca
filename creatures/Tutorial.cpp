/*
 * Reads and raises the tutorial stage through the live tutorial, or through the saved int when
 * there is none.
 */
#include "creatures/Tutorial.h"

#include "engine/core/Service.h"
#include "foundation/save/SavedData.h"

namespace tutorialstage {

int Current() {
    if (const ITutorial* tutorial = engine::Service<ITutorial>::Get()) return tutorial->CompletedStage();
    return SavedData::GetInt(SAVED_KEY, 0);
}

void Complete(int stage) {
    if (ITutorial* tutorial = engine::Service<ITutorial>::Get()) {
        tutorial->SetCompletedStage(stage);
        return;
    }
    // With 4 saved, completing 1 writes nothing.
    if (Current() < stage) SavedData::SetInt(SAVED_KEY, stage);
}

}  // namespace tutorialstage

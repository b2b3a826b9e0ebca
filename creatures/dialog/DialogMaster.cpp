/*
 * Walks a dialog stage by stage, handing item i of the stage to participant i and waiting out the
 * stage's duration before the next. The timing is kept here, so participants get no completion
 * callback.
 */
#include "creatures/dialog/DialogMaster.h"

#include "creatures/dialog/DialogController.h"
#include "engine/core/Random.h"
#include "platform/Log.h"

bool DialogMaster::PlayDialog(const Dialog& dialog, std::vector<engine::Ref<DialogController>> participants) {
    // A dialog without stages expects nobody: an empty list passes and the routine ends at once.
    const std::size_t expected = dialog.stages.empty() ? 0 : dialog.stages.front().items.size();
    if (participants.size() != expected) {
        platform::Log::Error("Wrong amount of fluffins for dialog");
        return false;
    }
    StartRoutine(DialogRoutine(dialog, std::move(participants)));
    return true;
}

// Both arguments are copies, since the routine goes on after PlayDialog has returned.
engine::Routine DialogMaster::DialogRoutine(Dialog dialog, std::vector<engine::Ref<DialogController>> participants) {
    for (const DialogStage& stage : dialog.stages) {
        for (std::size_t i = 0; i < participants.size() && i < stage.items.size(); ++i) {
            const Direction dir = engine::Random::Range(0, 2) == 0 ? Direction::Right : Direction::Left;
            if (DialogController* participant = participants[i].get())
                participant->ParticipateInDialog(stage.items[i], dir, stage.duration, nullptr);
        }
        co_await engine::WaitSeconds{stage.duration};
    }
}

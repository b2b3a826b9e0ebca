#pragma once
#include <vector>

#include "creatures/dialog/Dialog.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class DialogController;

/// Plays a whole multi-stage dialog over several creatures.
class DialogMaster : public engine::Behaviour {
public:
    /// Plays `dialog` with one participant per item of its first stage. The wrong number of
    /// participants is logged ("Wrong amount of fluffins for dialog"), nothing plays and the
    /// result is false.
    bool PlayDialog(const Dialog& dialog, std::vector<engine::Ref<DialogController>> participants);

private:
    engine::Routine DialogRoutine(Dialog dialog, std::vector<engine::Ref<DialogController>> participants);
};

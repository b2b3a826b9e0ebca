#include "creatures/devtools/DynamicAnimationsTestScript.h"

#include "engine/core/ComponentTypes.h"
#include "engine/skeleton/TrackEntry.h"

static const bool registered =
    engine::ComponentTypes::Register<DynamicAnimationsTestScript>("DynamicAnimationsTestScript");

void DynamicAnimationsTestScript::Start() {
    Init();
    StartRoutine(PlayAll());
}

engine::Routine DynamicAnimationsTestScript::PlayAll() {
    co_await engine::WaitSeconds{START_DELAY};
    for (std::size_t i = 0; play && !animationRefs.empty() && controller; i = (i + 1) % animationRefs.size()) {
        auto entry = controller->SetAnimation(animationRefs[i].asset, 0, false);
        // A missing animation gives no entry: wait a frame so the loop never spins in place.
        if (entry)
            co_await engine::WaitForComplete(entry);
        else
            co_await engine::NextFrame{};
    }
}

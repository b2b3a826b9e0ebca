/*
 * Starts a creature's walk and measures how far along it is. Begin fixes the start and the
 * destination and hands the walk over; Update then works out the progress until the end callback
 * clears walking_ and sets progress to 1.
 */
#include "story/units/motion/MoveAction.h"

#include <memory>

#include "creatures/Animal.h"
#include "engine/core/Transform.h"
#include "platform/Log.h"
#include "story/units/base/StoryTimeWorld.h"

void MoveAction::Begin(std::function<void()> onComplete, std::function<void(float)> onProgress) {
    if (!animal) {
        if (onComplete) onComplete();
        return;
    }
    startPos = animal->transform()->position();
    destination_ = (targetObject ? targetObject->position() : startPos) + targetOffset;
    onProgress_ = std::move(onProgress);
    IStoryCreatureMoves* moves = engine::Service<IStoryCreatureMoves>::Get();
    if (!moves) {
        platform::Log::Warning("MoveAction: creatures cannot walk in this scene");
        if (onComplete) onComplete();
        return;
    }
    // Set before WalkTo, so a callback that comes during the call can still clear it.
    walking_ = true;
    engine::Ref<MoveAction> self(this);
    // Shared by all copies of the callback, so onComplete runs at most once.
    auto called = std::make_shared<bool>(false);
    moves->WalkTo(
        animal.get(), destination_,
        [self, called, onComplete](bool) {
            if (*called) return;
            *called = true;
            if (self) {
                self->walking_ = false;
                self->progress = 1;
            }
            if (onComplete) onComplete();
        },
        true, true, speed);
}

void MoveAction::Update() {
    if (!walking_ || !animal || progress >= 1) return;
    const engine::Vec3 now = animal->transform()->position();
    const float dx = destination_.x - startPos.x, dz = destination_.z - startPos.z;
    const float length2 = dx * dx + dz * dz;
    // The position projected on the ground line: walking from x = 0 to x = 4, a creature at x = 1
    // gives 4 / 16 = 0.25. A near-zero distance counts as done, which avoids dividing by zero.
    progress = length2 <= 1e-10f ? 1 : ((now.x - startPos.x) * dx + (now.z - startPos.z) * dz) / length2;
    if (onProgress_) onProgress_(progress);
}

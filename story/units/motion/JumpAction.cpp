/*
 * Makes a creature jump to a spot and tracks how far it has come. Begin fixes the start and
 * landing points and hands the jump to the creature moves service; Update then derives progress
 * from where the creature is, not from elapsed time.
 */
#include "story/units/motion/JumpAction.h"

#include "creatures/Animal.h"
#include "engine/core/Transform.h"
#include "platform/Log.h"
#include "story/units/base/StoryTimeWorld.h"

namespace {

/// The covered share of the ground (x and z) distance from `start` to `end`; 1 when they meet.
float GroundShare(engine::Vec3 start, engine::Vec3 end, engine::Vec3 now) {
    // Projects the covered ground onto the whole way, so height and sideways drift do not count.
    // From (0, 0) to (4, 0), a creature at x 1, z 3 gives (1 * 4 + 3 * 0) / 16 = 0.25.
    const engine::Vec2 whole{end.x - start.x, end.z - start.z};
    const float length = whole.Magnitude();
    if (length <= 1e-5f) return 1;
    const engine::Vec2 done{now.x - start.x, now.z - start.z};
    return (done.x * whole.x + done.y * whole.y) / (length * length);
}

}  // namespace

void JumpAction::Begin(std::function<void()>, std::function<void(float)>) {
    if (!animal) return;
    startPos = animal->transform()->position();
    // The target is read once, so one that moves later does not shift the landing point. Without a
    // target the offset counts from the creature's own place.
    destination_ = (targetObject ? targetObject->position() : startPos) + targetOffset;
    begun_ = true;
    IStoryCreatureMoves* moves = engine::Service<IStoryCreatureMoves>::Get();
    if (!moves) {
        platform::Log::Warning("JumpAction: creatures cannot jump in this scene");
        return;
    }
    moves->Jump(animal.get(), destination_, time, height, [](bool) {});
}

void JumpAction::Update() {
    // Progress stays put once it reaches 1, so later moves of the creature cannot lower it.
    if (!begun_ || !animal || progress >= 1) return;
    progress = GroundShare(startPos, destination_, animal->transform()->position());
}

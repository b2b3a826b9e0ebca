/*
 * Plays a timed meal on the body track and, apart from that, switches skin attachments on
 * skeletons. Init has to run first, since it fills the three animation lists that EatRoutine draws
 * from. StartEatFor launches that coroutine, which goes from start to loop to end and then calls
 * back. The attachment calls go through SkinsOf, which keeps one composer per skeleton object.
 */
#include "creatures/animation/EatingController.h"

#include "engine/core/GameObject.h"
#include "engine/skeleton/TrackEntry.h"

void EatingController::Init() {
    BaseAnimationController::Init();
    const int body = static_cast<int>(AnimationTrack::TrackBody);
    AddRefs(bodyFrontEatStarts, bodyFrontEatStartRefs, body);
    AddRefs(bodyFrontEats, bodyFrontEatRefs, body);
    AddRefs(bodyFrontEatEnds, bodyFrontEatEndRefs, body);
}

// `time` covers the eating loop alone: the start and end animations are waited for on top of it,
// so `onEnd` comes later than `time` seconds.
void EatingController::StartEatFor(float time, std::function<void()> onEnd) {
    StartRoutine(EatRoutine(time, std::move(onEnd)));
}

engine::Routine EatingController::EatRoutine(float time, std::function<void()> onEnd) {
    auto start = controller ? controller->SetAnimation(bodyFrontEatStarts.Anim(-1), false) : nullptr;
    auto waitStart = engine::WaitForComplete(start);
    co_await waitStart;
    if (controller) controller->SetAnimation(bodyFrontEats.Anim(-1), true);
    co_await engine::WaitSeconds{time};
    auto end = controller ? controller->SetAnimation(bodyFrontEatEnds.Anim(-1), true) : nullptr;
    auto waitEnd = engine::WaitForComplete(end);
    co_await waitEnd;
    if (onEnd) onEnd();
}

void EatingController::End(bool, std::function<void()> callback) {
    if (callback) callback();
}

SkinController<engine::SkeletonAnimation>& EatingController::SkinsOf(engine::SkeletonAnimation* skeleton) {
    // operator[] leaves an empty slot for an id not seen before, and the next line fills it. Later
    // calls get the same composer back.
    auto& slot = skinControllers[skeleton->gameObject()->GetInstanceID()];
    if (!slot) slot = std::make_unique<SkinController<engine::SkeletonAnimation>>(skeleton);
    return *slot;
}

void EatingController::ActivateAttachment(engine::SkeletonAnimation* skeleton, const AttachmentData& data) {
    // The null check has to come before SkinsOf, which dereferences the skeleton to read its
    // object's id.
    if (skeleton) SkinsOf(skeleton).ActivateSlotSkin(data);
}

void EatingController::DeactivateAttachment(engine::SkeletonAnimation* skeleton, const AttachmentData& data) {
    if (skeleton) SkinsOf(skeleton).DeactivateSlotSkin(data);
}

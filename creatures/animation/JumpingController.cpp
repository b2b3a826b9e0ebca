/*
 * Moves the object along a parabola frame by frame while take-off, flight and landing animations
 * play on the body track. The jump calls lead to BeginJump, which packs the callbacks into a Run
 * and starts JumpRoutine; bounces use a Run with BounceRoutine, and both routines end in Finish.
 * One listener, subscribed by BeginJump, passes on animation events: slideStart releases the wait
 * in Slide, and groundHit goes to the current Run. Init has to come before the first jump, since
 * it builds the wrapper and fills the lists.
 */
#include "creatures/animation/JumpingController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/TrackEntry.h"
#include "foundation/common/DestroySelf.h"

void JumpingController::Init() {
    BaseAnimationController::Init();
    const int body = static_cast<int>(AnimationTrack::TrackBody);
    AddRefs(jumpStartLefts, jumpStartLeftRefs, body);
    AddRefs(jumpStartRights, jumpStartRightRefs, body);
    AddRefs(jumpFlyLefts, jumpFlyLeftRefs, body);
    AddRefs(jumpFlyRights, jumpFlyRightRefs, body);
    AddRefs(jumpEndStrictLefts, jumpEndStrictLeftRefs, body);
    AddRefs(jumpEndStrictRights, jumpEndStrictRightRefs, body);
    AddRefs(jumpEndLefts, jumpEndLeftRefs, body);
    AddRefs(jumpEndRights, jumpEndRightRefs, body);
    AddRefs(bounces, bounceRefs, body);
}

engine::AnimationCurve JumpingController::BounceCurve() {
    return engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0.5f, 0.5f}, {1, 0, 0, 0}});
}

engine::Vec3 JumpingController::Position(bool local) const {
    return local ? transform()->localPosition() : transform()->position();
}

void JumpingController::Place(engine::Vec3 p, bool local) {
    if (local)
        transform()->SetLocalPosition(p);
    else
        transform()->SetPosition(p);
}

void JumpingController::JumpToDynamic(engine::Vec3 end, float, JumpLandingType type, bool local,
                                      std::function<void(bool)> onJumpEnd, std::function<void()> onGroundHit,
                                      bool instantStart) {
    const float d = (end - Position(local)).Magnitude();
    // A distance of 10 gives 2 s, while a distance of 2 gives 0.4 s and is raised to 0.8 s. In
    // both cases 4 · time² exceeds 1.5, so the height is 1.5.
    const float time = std::max(d / JUMP_TIME_CONSTANT, MIN_JUMP_TIME);
    const float height = std::clamp(4 * time * time, MIN_HEIGTH, MAX_HEIGHT);
    if (instantStart)
        JumpToInstant(end, time, height, type, local, std::move(onJumpEnd), std::move(onGroundHit));
    else
        JumpTo(end, time, height, type, local, std::move(onJumpEnd), std::move(onGroundHit));
}

void JumpingController::JumpTo(engine::Vec3 end, float time, float height, JumpLandingType type, bool local,
                               std::function<void(bool)> onJumpEnd, std::function<void()> onGroundHit) {
    BeginJump(end, time, height, type, local, std::move(onJumpEnd), std::move(onGroundHit), true);
}

void JumpingController::JumpToInstant(engine::Vec3 end, float time, float height, JumpLandingType type, bool local,
                                      std::function<void(bool)> onJumpEnd, std::function<void()> onGroundHit) {
    BeginJump(end, time, height, type, local, std::move(onJumpEnd), std::move(onGroundHit), false);
}

void JumpingController::BeginJump(engine::Vec3 end, float time, float height, JumpLandingType type, bool local,
                              std::function<void(bool)> onJumpEnd, std::function<void()> onGroundHit, bool takeOff) {
    if (time == -1) time = defaultTime;
    if (height == -1) height = defaultHeight;
    // Subscribed once and kept for later jumps: the handler reads current_ when an event fires, so
    // it serves whichever run is active then. A bounce's Run has no onGroundHit, so groundHit does
    // nothing there.
    if (!firstTimeSetupDone && controller) {
        listenerToken_ = controller->AddListener(
            [ref = engine::Ref<JumpingController>(this)](engine::TrackEntry&, const engine::SkeletonEvent& event) {
                if (!ref) return;
                if (event.name == "slideStart") ref->startSlide = true;
                if (event.name == "groundHit" && ref->current_ && ref->current_->onGroundHit) ref->current_->onGroundHit();
            });
        firstTimeSetupDone = true;
    }
    if (isJumping) {
        // The old routine is stopped before its end is reported, so it can't move the object any
        // further or report success itself.
        StopRoutine(currentJump);
        currentJump = 0;
        // The replaced jump is reported as cut short, so a caller waiting on it goes on.
        Report(current_, false);
    }
    auto run = std::make_shared<Run>();
    run->onJumpEnd = std::move(onJumpEnd);
    run->onGroundHit = std::move(onGroundHit);
    current_ = run;
    currentJump = StartRoutine(JumpRoutine(run, end, time, height, type, local, takeOff));
}

void JumpingController::Report(const std::shared_ptr<Run>& run, bool success) {
    if (!run || run->reported) return;
    // The flag is set and the callback moved out before the call, so a callback that leads back
    // here for the same run isn't called twice.
    run->reported = true;
    auto callback = std::move(run->onJumpEnd);
    if (callback) callback(success);
}

engine::Routine JumpingController::JumpRoutine(std::shared_ptr<Run> run, engine::Vec3 end, float time, float height,
                                               JumpLandingType type, bool local, bool takeOff) {
    progress = 0;
    isJumping = true;
    const engine::Vec3 start = Position(local);
    // Equal x counts as right, so a straight vertical jump uses the right-hand animations.
    const bool right = !(end.x < start.x);
    if (takeOff && controller) {
        auto entry = controller->SetAnimation((right ? jumpStartRights : jumpStartLefts).Anim(-1), false);
        auto wait = engine::WaitForComplete(entry);
        co_await wait;
    }
    if (controller) controller->SetAnimation((right ? jumpFlyRights : jumpFlyLefts).Anim(-1), true);
    float elapsed = 0;
    while (elapsed < time) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        const float t = time > 0 ? elapsed / time : 1;
        progress = t;
        const float c = std::clamp(t, 0.0f, 1.0f);
        // The 4 · t · (1 - t) term is 0 at both ends and 1 halfway, so `height` is added on top of
        // the straight line. From y 0 to y 2 with height 1.5, the point at t = 0.5 is 1 + 1.5 =
        // 2.5.
        engine::Vec3 p{start.x + (end.x - start.x) * c, start.y + (end.y - start.y) * t + 4 * height * t * (1 - t),
                       start.z + (end.z - start.z) * c};
        Place(p, local);
    }
    progress = 1;
    // The last frame usually takes t past 1, which leaves y beyond the target; this puts the
    // object exactly on `end`.
    Place(end, local);
    // The draw gives 1 or 2. A type of None matches neither branch below, so the jump finishes
    // without a landing animation.
    if (type == JumpLandingType::Any)
        type = engine::Random::Range(1, 3) == 1 ? JumpLandingType::Instant : JumpLandingType::Slide;
    if (type == JumpLandingType::Instant && controller) {
        auto entry = controller->SetAnimation((right ? jumpEndStrictRights : jumpEndStrictLefts).Anim(-1), false);
        auto wait = engine::WaitForComplete(entry);
        co_await wait;
    } else if (type == JumpLandingType::Slide && controller) {
        auto entry = controller->SetAnimation((right ? jumpEndRights : jumpEndLefts).Anim(-1), false);
        co_await Slide(end, right, entry, local);
    }
    progress = -1;
    Finish(run);
}

engine::Routine JumpingController::Slide(engine::Vec3 end, bool right, std::shared_ptr<engine::TrackEntry> landing,
                                         bool local) {
    // Cleared before waiting, so a slideStart left over from earlier can't start this slide. The
    // landing animation has to carry that event, because nothing else here ends the wait.
    startSlide = false;
    engine::WaitUntil started{[this] { return startSlide; }};
    co_await started;
    // The slide lasts for what is left of the landing animation: if it ends at 1.2 s and the event
    // came at 0.4 s, that is 0.8 s, or 0.8 units at the default speed. With 0 the loop is skipped,
    // so there is no division by zero.
    const float slideTime = landing ? std::max(0.0f, landing->animationEnd - landing->animationTime()) : 0;
    if (dustPuffTemplate) {
        engine::GameObject* puff = engine::Instantiate(*dustPuffTemplate, transform());
        puff->AddComponent<DestroySelf>()->Init(slideTime);
    }
    engine::Vec3 target = end;
    target.x += (right ? 1 : -1) * slideDistancePerSecond * slideTime;
    float elapsed = 0;
    while (elapsed < slideTime) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        const float k = std::clamp(slideCurve.Evaluate(elapsed / slideTime), 0.0f, 1.0f);
        Place(end + (target - end) * k, local);
    }
    startSlide = false;
    Place(target, local);
}

void JumpingController::Finish(const std::shared_ptr<Run>& run) {
    // State is cleared before the callbacks run, so one of them can start a new jump without it
    // being taken for a replacement.
    isJumping = false;
    currentJump = 0;
    if (endCallback) {
        // A graceful end is waiting, so the run counts as cut short even though it landed; its own
        // callback comes before the one given to End.
        Report(run, false);
        auto pending = std::move(endCallback);
        endCallback = nullptr;
        if (pending) pending();
    } else {
        Report(run, true);
    }
}

void JumpingController::Bounce(int amountOfBounces, float, float height, std::function<void(bool)> onEnd, float delay,
                               std::function<void()> onBounceStart, std::function<void()> onBounceEnd) {
    auto run = std::make_shared<Run>();
    run->onJumpEnd = std::move(onEnd);
    current_ = run;
    currentJump = StartRoutine(BounceRoutine(run, amountOfBounces, height, delay, std::move(onBounceStart),
                                             std::move(onBounceEnd)));
}

engine::Routine JumpingController::BounceRoutine(std::shared_ptr<Run> run, int amount, float height, float delay,
                                                 std::function<void()> onBounceStart, std::function<void()> onBounceEnd) {
    isJumping = true;
    for (int i = 0; i < amount; ++i) {
        if (onBounceStart) onBounceStart();
        SpineAni anim = bounces.Anim(-1);
        std::shared_ptr<engine::TrackEntry> entry = controller ? controller->SetAnimation(anim, false) : nullptr;
        const float duration = entry ? entry->animation().duration : 0;
        // The height change runs as a separate routine beside the animation and lasts as long as
        // it. Without an entry the duration is 0, and the height stays as it was.
        StartRoutine(UpAndDown(duration, height));
        auto wait = engine::WaitForComplete(entry);
        co_await wait;
        if (onBounceEnd) onBounceEnd();
        co_await engine::WaitSeconds{delay};
    }
    Finish(run);
}

engine::Routine JumpingController::UpAndDown(float duration, float height) {
    const engine::AnimationCurve curve = BounceCurve();
    const float startY = transform()->position().y;
    float elapsed = 0;
    while (elapsed < duration) {
        // The position is read afresh each frame and just y is replaced, so sideways movement from
        // elsewhere is kept.
        engine::Vec3 p = transform()->position();
        const float k = std::clamp(curve.Evaluate(elapsed / duration), 0.0f, 1.0f);
        p.y = startY + height * k;
        transform()->SetPosition(p);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    engine::Vec3 p = transform()->position();
    // Returns to the starting height, since the last evaluated frame may still be above it.
    p.y = startY;
    transform()->SetPosition(p);
}

void JumpingController::End(bool instant, std::function<void()> callback) {
    if (!instant) {
        // A second graceful end joins the first instead of dropping its callback.
        auto previous = std::move(endCallback);
        endCallback = [previous, callback] {
            if (previous) previous();
            if (callback) callback();
        };
        return;
    }
    if (currentJump) StopRoutine(currentJump);
    currentJump = 0;
    isJumping = false;
    // Does nothing if the run has already been reported.
    Report(current_, false);
    if (callback) callback();
}

void JumpingController::OnDestroy() {
    // A token of 0 means BeginJump never subscribed.
    if (controller && listenerToken_) controller->RemoveListener(listenerToken_);
}

/*
 * Runs a sleep as a coroutine on the body track: an optional falling-asleep animation, a loop
 * broken by turns and small actions, then a wake-up. StartSleepFor stores the times and callback
 * and launches the routine; End either cuts it off or replaces it with a wake-up animation driven
 * by track events. IsSleeping covers the whole cycle including the wake-up, while isStopping marks
 * the wake-up alone. Init must fill the animation lists before a sleep starts.
 */
#include "creatures/animation/SleepController.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/skeleton/TrackEntry.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "platform/Log.h"

namespace {

// Whole seconds, so the result can be compared for equality with data.start.
long long NowSecond() { return static_cast<long long>(std::floor(engine::WallClock::Current()->UtcNowUnixSeconds())); }

}  // namespace

void SleepController::Init() {
    BaseAnimationController::Init();
    const int body = static_cast<int>(AnimationTrack::TrackBody);
    AddRefs(sleepStartRights, sleepStartRightRefs, body);
    AddRefs(sleepStartLefts, sleepStartLeftRefs, body);
    AddRefs(sleepRights, sleepRightRefs, body);
    AddRefs(sleepLefts, sleepLeftRefs, body);
    AddRefs(sleepStopRights, sleepStopRightRefs, body);
    AddRefs(sleepStopLefts, sleepStopLeftRefs, body);
    AddRefs(sleepActionRights, sleepActionRightRefs, body);
    AddRefs(sleepActionLefts, sleepActionLeftRefs, body);
    AddRefs(sleepTurnRights, sleepTurnRightRefs, body);
    AddRefs(sleepTurnLefts, sleepTurnLeftRefs, body);
}

float SleepController::FractionSlept() const {
    if (data.end <= data.start) return 1;
    // With start 100, end 200 and timer 150 this gives 0.5. It is not clamped: the last frame can
    // carry the timer slightly past the end.
    return static_cast<float>((timer - static_cast<double>(data.start)) / static_cast<double>(data.end - data.start));
}

void SleepController::ReportEnd(bool completed, float fraction) {
    // Taken out and cleared before the call, so a second report made from inside the callback
    // finds nothing to call.
    auto callback = std::move(onSleepEnd);
    onSleepEnd = nullptr;
    if (callback) callback(completed, fraction);
}

void SleepController::StartSleepFor(SleepData sleep, Direction dir, std::function<void(bool, float)> onEnd) {
    if (IsSleeping) {
        platform::Log::Warning("Attempted to inititate a sleep cycle when there is an active one already!");
        // Two routines would both report to the newest callback; the old cycle ends here instead.
        if (routine_) StopRoutine(routine_);
        StopSleepSound();
        // Must come before data is overwritten, because the fraction is measured against the old
        // cycle's start and end.
        ReportEnd(false, FractionSlept());
    }
    data = sleep;
    sleepDirection = dir;
    onSleepEnd = std::move(onEnd);
    IsSleeping = true;
    routine_ = StartRoutine(SleepRoutine());
}

void SleepController::PlaySound(WeightedAnimSoundList& list) {
    SoundItem* item = list.GetCurrentSound();
    if (!item) return;
    // When nothing could be played, the earlier reference stays, so StopSleepSound can still reach
    // that sound.
    if (SoundObject* sound = SoundManager::Play(transform(), item, false)) sleepSound = sound;
}

void SleepController::StopSleepSound() {
    if (SoundObject* sound = sleepSound.get()) sound->Stop();
    sleepSound.reset();
}

// Queues the sleep loop behind the current animation, with a sound when it starts and again after
// each pass.
void SleepController::QueueLoop() {
    if (!controller) return;
    WeightedAnimSoundList& loops = Right() ? sleepRights : sleepLefts;
    auto entry = controller->AddToPlaySequence(loops.Anim(-1), true, 0);
    if (!entry) return;
    // The side is captured by value, so a later turn does not change the sound of a loop already
    // queued. The Ref covers a controller destroyed before the event fires.
    auto play = [ref = engine::Ref<SleepController>(this), right = Right()](engine::TrackEntry&) {
        if (ref && !ref->isStopping) ref->PlaySound(right ? ref->sleepRights : ref->sleepLefts);
    };
    entry->start.Add(play);
    entry->complete.Add(play);
}

engine::Routine SleepController::SleepRoutine() {
    isStopping = false;
    // Falling asleep is shown only if the routine begins in the very second the sleep starts; a
    // sleep joined later goes straight to the loop.
    if (NowSecond() == data.start && controller) {
        WeightedAnimSoundList& starts = Right() ? sleepStartRights : sleepStartLefts;
        controller->SetAnimation(starts.Anim(-1), false);
        PlaySound(starts);
    }
    QueueLoop();
    // Taken from the clock, not from data.start: joining a 100 to 200 sleep at 150 leaves 50
    // seconds. If the end has already passed, the loop below is skipped and the wake-up follows at
    // once.
    timer = static_cast<double>(NowSecond());
    double actionTimer = 0;
    float timeTillAction = engine::Random::Range(MIN_TIME, MAX_TIME);
    while (timer < static_cast<double>(data.end)) {
        co_await engine::NextFrame{};
        timer += engine::Time::deltaTime();
        actionTimer += engine::Time::deltaTime();
        // Without a controller the routine still counts time, so the sleep ends on schedule.
        if (actionTimer < timeTillAction || !controller) continue;
        if (engine::Random::Range(0.0f, 1.0f) < TURN_AROUND_CHANCE) {
            WeightedAnimSoundList& turns = Right() ? sleepTurnRights : sleepTurnLefts;
            controller->SetAnimation(turns.Anim(-1), false);
            PlaySound(turns);
            // Flipped after the turn animation was picked from the old side and before QueueLoop,
            // which then loops on the new side.
            sleepDirection = Right() ? Direction::Left : Direction::Right;
        } else {
            WeightedAnimSoundList& actions = Right() ? sleepActionRights : sleepActionLefts;
            controller->SetAnimation(actions.Anim(-1), false);
            PlaySound(actions);
        }
        QueueLoop();
        actionTimer = 0;
        timeTillAction = engine::Random::Range(MIN_TIME, MAX_TIME);
    }
    StopSleepSound();
    // From here a graceful End just adds its callback to the wake-up, and loop events still
    // arriving play no sound.
    isStopping = true;
    WeightedAnimSoundList& stops = Right() ? sleepStopRights : sleepStopLefts;
    std::shared_ptr<engine::TrackEntry> wake = controller ? controller->SetAnimation(stops.Anim(-1), false) : nullptr;
    PlaySound(stops);
    auto wait = engine::WaitForComplete(wake);
    co_await wait;
    // Cleared before the callbacks, so an End called from one of them does not stop the routine
    // that is running it.
    routine_ = 0;
    ReportEnd(true, 1);
    auto pending = std::move(endCallback);
    endCallback = nullptr;
    if (pending) pending();
    IsSleeping = false;
}

void SleepController::End(bool instant, std::function<void()> callback) {
    if (!IsSleeping) {
        // Nothing to wake from: answer at once so an interruption never waits forever.
        if (callback) callback();
        return;
    }
    StopSleepSound();
    const bool routineWaking = isStopping && routine_ != 0;
    if (instant) {
        // Stopped before any callback runs. The order is then this caller's callback, those left
        // by earlier graceful requests, and the sleep report last.
        if (routine_) StopRoutine(routine_);
        routine_ = 0;
        IsSleeping = false;
        if (callback) callback();
        auto pending = std::move(endCallback);
        endCallback = nullptr;
        if (pending) pending();
        ReportEnd(false, FractionSlept());
        return;
    }
    if (routineWaking || isStopping) {
        // Already waking up: the callback runs when the wake-up ends.
        auto previous = std::move(endCallback);
        // Requests are chained, so they are answered in the order they came: the first caller,
        // then the second.
        endCallback = [previous, callback] {
            if (previous) previous();
            if (callback) callback();
        };
        return;
    }
    if (routine_) StopRoutine(routine_);
    routine_ = 0;
    isStopping = true;
    WeightedAnimSoundList& stops = Right() ? sleepStopRights : sleepStopLefts;
    std::shared_ptr<engine::TrackEntry> wake = controller ? controller->SetAnimation(stops.Anim(-1), false) : nullptr;
    // The wake-up entry can raise both complete and dispose. The copies of finish share this flag,
    // so the callbacks run for whichever comes first.
    auto done = std::make_shared<bool>(false);
    auto finish = [ref = engine::Ref<SleepController>(this), callback, done](engine::TrackEntry*) {
        if (*done) return;
        *done = true;
        if (!ref) return;
        ref->IsSleeping = false;
        ref->isStopping = false;
        if (callback) callback();
        auto pending = std::move(ref->endCallback);
        ref->endCallback = nullptr;
        if (pending) pending();
        ref->ReportEnd(false, ref->FractionSlept());
    };
    // With no wake-up animation there is no event to wait for, so the sleep ends now.
    if (!wake) {
        finish(nullptr);
        return;
    }
    wake->start.Add([ref = engine::Ref<SleepController>(this)](engine::TrackEntry&) {
        if (ref) ref->PlaySound(ref->Right() ? ref->sleepStopRights : ref->sleepStopLefts);
    });
    // A wake-up replaced by another animation still ends the sleep.
    wake->complete.Add([finish](engine::TrackEntry& e) { finish(&e); });
    wake->dispose.Add([finish](engine::TrackEntry& e) { finish(&e); });
}

#pragma once
#include <functional>

#include "engine/curve/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/core/Object.h"

namespace engine {

/// Settings of one tween, copied when the tween is made:
///   Tweens().Scale(window, {1, 1, 0}, {.duration = 0.35f, .ease = Ease::OutExpo, .onComplete = opened});
struct TweenDef {
    /// `loops` value for a tween that plays until it is cancelled.
    static constexpr int kInfiniteLoops = -1;

    /// Seconds of one play (0 jumps to the end value on the first frame).
    float duration = 0;
    /// Seconds before the first play, on the tween's own clock; start values are read after it.
    float delay = 0;
    Ease ease = Ease::Linear;
    /// The shape used when `ease` is Ease::Curve: progress 0..1 to eased value.
    AnimationCurve easeCurve;
    /// Plays in all (1 = once), or kInfiniteLoops.
    int loops = 1;
    /// Every second play runs backward, so loops = 2 goes there and back.
    bool pingPong = false;
    /// Runs on unscaled time, so it keeps its pace under a slowed or stopped time scale.
    bool ignoreTimeScale = false;
    /// When set, the tween is cancelled (without completing) once this object is destroyed,
    /// and Cancel(target) finds it.
    Ref<Object> target;
    /// Every frame after the value is applied, with the eased progress.
    std::function<void(float)> onUpdate;
    /// Once, when the last play ends or on Complete(); never after a cancel.
    std::function<void()> onComplete;
};

/// Settings of a sequence: its own clock drives every tween appended to it.
struct SequenceDef {
    /// Seconds before the sequence starts.
    float delay = 0;
    /// Plays in all (1 = once), or TweenDef::kInfiniteLoops; each play re-reads start values.
    int loops = 1;
    /// Runs on unscaled time.
    bool ignoreTimeScale = false;
    /// The sequence, with everything in it, dies with this object.
    Ref<Object> target;
    /// Once, when the last play ends or on Complete(); never after a cancel.
    std::function<void()> onComplete;
};

/// Names a tween or sequence of the current engine's TweenManager. Copyable; stays safe to use
/// after the tween has ended (every call then does nothing and IsRunning() is false).
class TweenHandle {
public:
    TweenHandle() = default;
    /// A handle for an id kept as an int (TweenHandle::id()).
    explicit TweenHandle(int id) : id_(id) {}

    /// Unique per engine run, from 1; 0 for an empty handle.
    int id() const { return id_; }
    /// Names a tween (which may have ended since).
    explicit operator bool() const { return id_ > 0; }
    /// Same id.
    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

    /// From creation until it completes or is cancelled (waiting on a delay, a Then or a pause counts).
    bool IsRunning() const;
    bool IsPaused() const;
    /// Holds it where it is until Resume (a tween inside a sequence follows the sequence instead).
    void Pause() const;
    void Resume() const;
    /// Stops it where it is; its completion never runs.
    void Cancel() const;
    /// Jumps to its end value and runs its completion.
    void Complete() const;
    /// Holds `next` (a tween that has not started) until this one completes; cancelling this one
    /// cancels `next` too. Returns `next`, so chains read a.Then(b).Then(c).
    TweenHandle Then(TweenHandle next) const;

private:
    int id_ = 0;
};

/// A timeline of tweens played as one. Tweens are added right after they are made, before they
/// have played a frame; from then on the sequence drives them (their own pause and time-scale
/// settings no longer apply) and their completions run when their part of the timeline ends.
class TweenSequence : public TweenHandle {
public:
    TweenSequence() = default;
    /// A handle for a sequence id kept as an int.
    explicit TweenSequence(int id) : TweenHandle(id) {}

    /// Starts `tween` where the sequence currently ends.
    TweenSequence& Append(TweenHandle tween);
    /// Starts `tween` together with the last tween appended, joined or inserted (at 0 when none).
    TweenSequence& Join(TweenHandle tween);
    /// Starts `tween` at `time` seconds into the sequence.
    TweenSequence& Insert(float time, TweenHandle tween);
    /// Adds `seconds` of nothing at the end.
    TweenSequence& AppendInterval(float seconds);
    /// Calls `callback` when the sequence reaches its current end.
    TweenSequence& AppendCallback(std::function<void()> callback);
    /// Seconds of one play: the end of the latest item (delays and loops of items included).
    float duration() const;
};

}  // namespace engine

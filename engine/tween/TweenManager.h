#pragma once
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

/// Owns and advances every tween of an engine, in the animation stage of the frame, in creation
/// order. A tween made during a frame first moves in that frame's animation stage (one made by
/// another tween's callback, or released by Then, waits for the next frame). Each frame a tween
/// moves by the scaled frame time, or the unscaled one when it ignores the time scale.
///
/// Transform tweens read their start value when they begin (after the delay) and die with the
/// transform; value tweens die with TweenDef::target when one is given. A tween given bad
/// settings is logged and not made (an empty handle comes back).
class TweenManager final : public EngineModule {
public:
    TweenManager();
    ~TweenManager() override;

    /// The current engine's manager, made on first use.
    static TweenManager& Current();
    /// The current engine's manager when one exists, else nullptr.
    static TweenManager* Find();

    /// Tweens a value from `from` to `to`; `onValue` gets the eased value every frame (unclamped,
    /// so back and elastic eases overshoot).
    TweenHandle Value(float from, float to, std::function<void(float)> onValue, const TweenDef& def);
    TweenHandle Value(Vec2 from, Vec2 to, std::function<void(Vec2)> onValue, const TweenDef& def);
    TweenHandle Value(Vec3 from, Vec3 to, std::function<void(Vec3)> onValue, const TweenDef& def);
    TweenHandle Value(Color from, Color to, std::function<void(Color)> onValue, const TweenDef& def);
    /// The general form, for targets that read their start value late: `begin` runs once when
    /// the tween begins (after its delay), `apply` every frame with the eased progress.
    TweenHandle Custom(std::function<void()> begin, std::function<void(float)> apply, const TweenDef& def);

    /// World position to `to`.
    TweenHandle Move(Transform* transform, Vec3 to, const TweenDef& def);
    TweenHandle MoveLocal(Transform* transform, Vec3 to, const TweenDef& def);
    /// World y alone to `y` (x and z stay free for other movers).
    TweenHandle MoveY(Transform* transform, float y, const TweenDef& def);
    TweenHandle MoveLocalY(Transform* transform, float y, const TweenDef& def);
    /// World position toward a point read again every frame, so a moving destination is met.
    TweenHandle MoveToward(Transform* transform, std::function<Vec3()> destination, const TweenDef& def);
    /// World position toward `target`'s position, re-read every frame; should the target go,
    /// the move ends at its last known position.
    TweenHandle MoveToward(Transform* transform, Transform* target, const TweenDef& def);
    /// Local scale to `to`.
    TweenHandle Scale(Transform* transform, Vec3 to, const TweenDef& def);
    /// Turns about its own z axis by `degrees` (relative: −360 is one full turn clockwise).
    TweenHandle RotateZ(Transform* transform, float degrees, const TweenDef& def);

    /// An empty sequence; fill it at once with Append, Join, Insert and the rest.
    TweenSequence Sequence(const SequenceDef& def = {});

    /// Ends the tween or sequence: without its completion, or jumping to the end with it.
    /// Unknown and ended ids are ignored.
    void Cancel(int id, bool complete = false);
    void Cancel(TweenHandle tween, bool complete = false) { Cancel(tween.id(), complete); }
    /// Ends every tween whose target or animated transform is `target`; for a GameObject also
    /// those of its components.
    void Cancel(const Object* target, bool complete = false);
    void CancelAll(bool complete = false);
    /// Pausing a tween that a sequence drives has no effect; pause the sequence.
    void Pause(int id);
    void Resume(int id);
    /// From creation until it completes or is cancelled, as TweenHandle::IsRunning.
    bool IsRunning(int id) const;
    bool IsPaused(int id) const;
    /// Tweens and sequences not yet ended (those inside sequences included).
    int runningCount() const;

    /// Advances every playing tween; the engine calls it once per frame.
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

private:
    friend class TweenHandle;
    friend class TweenSequence;
    struct Entry;
    enum class Placement { Append, Join, Insert };

    TweenHandle Make(const char* what, const TweenDef& def, std::vector<Ref<Object>> subjects,
                     std::function<void()> begin, std::function<void(float)> apply, bool sequence = false);
    TweenHandle MakeTransformTween(const char* what, Transform* transform, const TweenDef& def,
                                   std::function<void(Transform&)> begin, std::function<void(Transform&, float)> apply);
    Entry* Lookup(int id) const;
    bool Alive(const Entry& entry) const;
    void Seek(Entry& entry, double time);
    void SeekTween(Entry& entry, double time);
    void SeekSequence(Entry& sequence, double time);
    void SeekItems(Entry& sequence, double localTime);
    void Rewind(Entry& entry);
    void ApplyProgress(Entry& entry, long long leg, double fraction);
    void CompleteNow(Entry& entry);
    void Finish(Entry& entry, bool completed);
    void Sweep();

    void AddToSequence(int sequence, int tween, Placement placement, float time);
    void AddIntervalToSequence(int sequence, float seconds);
    void AddCallbackToSequence(int sequence, std::function<void()> callback);
    float SequenceDuration(int sequence) const;
    void Chain(int first, int next);

    std::vector<std::unique_ptr<Entry>> entries_;  // creation order
    std::unordered_map<int, Entry*> byId_;
    int nextId_ = 1;
    long long pass_ = 0;
};

/// The current engine's tween manager: Tweens().Move(...).
inline TweenManager& Tweens() { return TweenManager::Current(); }

}  // namespace engine

/*
 * Plays tweens and sequences frame by frame and ends them by completion or cancel. The makers go
 * through Make, which stores an Entry with two functions: begin reads the start values and apply
 * writes an eased value. OnAnimate advances the entries that nothing else drives; a sequence seeks
 * its items to its local time, and followers wait until Finish releases them. Finish only marks an
 * entry as ended, so references held further up the call stack stay valid while callbacks run;
 * Sweep frees ended entries after the pass.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Transform.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Stepped float frames sum to a hair under their true total (sixty 1/60 s frames make
// 0.99999994 s); the slack lets a one-second tween end on frame sixty as a person expects.
constexpr double kSlack = 1e-5;
constexpr double kForever = std::numeric_limits<double>::infinity();

template <class T>
T LerpUnclamped(T from, T to, float t) {
    return from + (to - from) * t;
}

bool ValidLoops(int loops) { return loops >= 1 || loops == TweenDef::kInfiniteLoops; }

// A throwing callback is logged and play goes on, as with behaviour hooks.
template <class F>
void Guarded(const char* what, int id, const char* callback, F&& call) {
    GuardedCall([&] { return fmt::format("{} {} {}", what, id, callback); }, call);
}

}  // namespace

// State of one tween or one sequence, told apart by `sequence`. A tween plays through begin and
// apply; a sequence plays through items, length and loop. OnAnimate moves an entry only while
// parent and heldBy are both 0: a child is moved by its parent's SeekItems, and a follower stands
// still until it is released.
struct TweenManager::Entry {
    // One point on a sequence's timeline: a callback when `callback` is set, otherwise the child
    // entry named by `tween`. The child is kept by id, so one that has been swept is simply not
    // found.
    struct Item {
        int tween = 0;
        double start = 0;
        std::function<void()> callback;
        // Whether the callback already ran in the current play; cleared between plays.
        bool fired = false;
    };

    int id = 0;
    // Kept as a bare pointer, so the text must outlive the entry; the makers here pass string
    // literals.
    const char* what = "Tween";
    bool sequence = false;
    TweenDef def;  // a sequence keeps its delay, loops, time-scale flag and completion here
    // Objects the entry cannot play without. Once one is gone Alive fails, and Cancel by target
    // searches this list.
    std::vector<Ref<Object>> subjects;
    std::function<void()> begin;
    std::function<void(float)> apply;
    double time = 0;  // on the entry's own clock, delay included
    // Whether the delay is over and the start step was done. Clearing it makes the start values be
    // read again.
    bool begun = false;
    bool paused = false;
    bool ended = false;
    // Tells an entry that played out from a cancelled one once `ended` is set; Rewind revives only
    // the former.
    bool completed = false;
    // Earliest OnAnimate pass that may move the entry, so one made or released during a pass
    // starts on the next frame.
    long long firstPass = 0;
    int parent = 0;  // the sequence that drives it
    int heldBy = 0;  // the tween it follows through Then
    // The other side of heldBy: ids of the tweens to release or cancel when this one ends.
    std::vector<int> followers;

    std::vector<Item> items;
    double length = 0;     // one play of a sequence
    double lastStart = 0;  // where Join places the next tween
    // Number of plays already run to their end.
    long long loop = 0;

    bool infinite() const { return def.loops == TweenDef::kInfiniteLoops; }
    double playLength() const { return sequence ? length : def.duration; }
    // The delay counts once, not per play: delay 0.5, duration 1 and 3 loops give 3.5 seconds.
    double totalLength() const { return infinite() ? kForever : def.delay + playLength() * def.loops; }
};

// Defined here because destroying the owned entries needs the full Entry type, which only this
// file has.
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() { return Engine::Current().Module<TweenManager>(); }

// Null when no engine is current, so a handle can still be used after the engine is gone.
TweenManager* TweenManager::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindModule<TweenManager>() : nullptr;
}

// ---- making tweens ----

TweenHandle TweenManager::Make(const char* what, const TweenDef& def, std::vector<Ref<Object>> subjects,
                               std::function<void()> begin, std::function<void(float)> apply, bool sequence) {
    // Written as !(x >= 0) so that NaN is refused along with negative numbers.
    if (!(def.duration >= 0) || !std::isfinite(def.duration) || !(def.delay >= 0) || !std::isfinite(def.delay)) {
        platform::Log::Error(fmt::format("{}: duration {} and delay {} must be finite and not negative; no tween "
                                         "was started.",
                                         what, def.duration, def.delay));
        return {};
    }
    if (!ValidLoops(def.loops)) {
        platform::Log::Error(fmt::format("{}: loops {} is not a play count; use 1 or more, or "
                                         "TweenDef::kInfiniteLoops. No tween was started.",
                                         what, def.loops));
        return {};
    }
    // SeekTween divides by the duration while a tween is unfinished, and an endless one never
    // finishes. A sequence is let through because its length is still 0 here; SeekSequence checks
    // it when it plays.
    if (!sequence && def.loops == TweenDef::kInfiniteLoops && def.duration <= 0) {
        platform::Log::Error(fmt::format("{}: an endless tween needs a duration above 0; no tween was started.", what));
        return {};
    }
    if (def.ease == Ease::Curve && def.easeCurve.length() == 0)
        platform::Log::Warning(fmt::format("{}: Ease::Curve without easeCurve keys plays linearly.", what));

    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->what = what;
    entry->sequence = sequence;
    entry->def = def;
    if (def.target) subjects.push_back(def.target);
    entry->subjects = std::move(subjects);
    entry->begin = std::move(begin);
    entry->apply = std::move(apply);
    entry->firstPass = pass_ + 1;
    int id = entry->id;
    // The map points at the heap object, not into the vector, so it stays valid when entries_
    // grows.
    byId_[id] = entry.get();
    entries_.push_back(std::move(entry));
    return TweenHandle(id);
}

TweenHandle TweenManager::Value(float from, float to, std::function<void(float)> onValue, const TweenDef& def) {
    return Make("Tween value", def, {}, {}, [from, to, onValue = std::move(onValue)](float t) {
        if (onValue) onValue(LerpUnclamped(from, to, t));
    });
}

TweenHandle TweenManager::Value(Vec2 from, Vec2 to, std::function<void(Vec2)> onValue, const TweenDef& def) {
    return Make("Tween value", def, {}, {}, [from, to, onValue = std::move(onValue)](float t) {
        if (onValue) onValue(LerpUnclamped(from, to, t));
    });
}

TweenHandle TweenManager::Value(Vec3 from, Vec3 to, std::function<void(Vec3)> onValue, const TweenDef& def) {
    return Make("Tween value", def, {}, {}, [from, to, onValue = std::move(onValue)](float t) {
        if (onValue) onValue(LerpUnclamped(from, to, t));
    });
}

TweenHandle TweenManager::Value(Color from, Color to, std::function<void(Color)> onValue, const TweenDef& def) {
    return Make("Tween value", def, {}, {}, [from, to, onValue = std::move(onValue)](float t) {
        if (onValue) onValue(LerpUnclamped(from, to, t));
    });
}

TweenHandle TweenManager::Custom(std::function<void()> begin, std::function<void(float)> apply, const TweenDef& def) {
    return Make("Tween", def, {}, std::move(begin), std::move(apply));
}

// Shared base of the transform tweens. The transform becomes a subject, so the tween is cancelled
// once it is destroyed. Both wrappers still check the reference, because CompleteNow does not ask
// Alive and a callback may destroy the transform halfway through a step.
TweenHandle TweenManager::MakeTransformTween(const char* what, Transform* transform, const TweenDef& def,
                                             std::function<void(Transform&)> begin,
                                             std::function<void(Transform&, float)> apply) {
    if (!transform) {
        platform::Log::Error(fmt::format("{} needs a transform to animate; none was given, so no tween was started.",
                                         what));
        return {};
    }
    Ref<Transform> ref(transform);
    return Make(what, def, {Ref<Object>(transform)},
                [ref, begin = std::move(begin)] {
                    if (Transform* t = ref.get()) begin(*t);
                },
                [ref, apply = std::move(apply)](float progress) {
                    if (Transform* t = ref.get()) apply(*t, progress);
                });
}

TweenHandle TweenManager::Move(Transform* transform, Vec3 to, const TweenDef& def) {
    // begin and apply are separate functions, so they share the start value through this cell. It
    // is filled when the delay ends, not when the tween is made, and filled again on each replay
    // inside a sequence.
    auto from = std::make_shared<Vec3>();
    return MakeTransformTween(
        "Tween Move", transform, def, [from](Transform& t) { *from = t.position(); },
        [from, to](Transform& t, float p) { t.SetPosition(LerpUnclamped(*from, to, p)); });
}

TweenHandle TweenManager::MoveLocal(Transform* transform, Vec3 to, const TweenDef& def) {
    auto from = std::make_shared<Vec3>();
    return MakeTransformTween(
        "Tween MoveLocal", transform, def, [from](Transform& t) { *from = t.localPosition(); },
        [from, to](Transform& t, float p) { t.SetLocalPosition(LerpUnclamped(*from, to, p)); });
}

TweenHandle TweenManager::MoveY(Transform* transform, float y, const TweenDef& def) {
    auto from = std::make_shared<float>();
    return MakeTransformTween(
        "Tween MoveY", transform, def, [from](Transform& t) { *from = t.position().y; },
        [from, y](Transform& t, float p) {
            // Reads the position afresh and replaces only y, so x and z stay free for other code
            // to move during the tween.
            Vec3 position = t.position();
            position.y = LerpUnclamped(*from, y, p);
            t.SetPosition(position);
        });
}

TweenHandle TweenManager::MoveLocalY(Transform* transform, float y, const TweenDef& def) {
    auto from = std::make_shared<float>();
    return MakeTransformTween(
        "Tween MoveLocalY", transform, def, [from](Transform& t) { *from = t.localPosition().y; },
        [from, y](Transform& t, float p) {
            Vec3 position = t.localPosition();
            position.y = LerpUnclamped(*from, y, p);
            t.SetLocalPosition(position);
        });
}

TweenHandle TweenManager::MoveToward(Transform* transform, std::function<Vec3()> destination, const TweenDef& def) {
    if (!destination) {
        platform::Log::Error("Tween MoveToward needs a destination; none was given, so no tween was started.");
        return {};
    }
    auto from = std::make_shared<Vec3>();
    return MakeTransformTween(
        "Tween MoveToward", transform, def, [from](Transform& t) { *from = t.position(); },
        [from, destination = std::move(destination)](Transform& t, float p) {
            // The start stays fixed while the destination is asked for on each step, so the path
            // bends after a moving goal and the last step lands on where it is then.
            t.SetPosition(LerpUnclamped(*from, destination(), p));
        });
}

TweenHandle TweenManager::MoveToward(Transform* transform, Transform* target, const TweenDef& def) {
    if (!target) {
        platform::Log::Error("Tween MoveToward needs a target transform; none was given, so no tween was started.");
        return {};
    }
    // Last known position of the target. If the target is destroyed midway, the tween goes on to
    // this point instead of stopping, since the target is not one of its subjects.
    auto last = std::make_shared<Vec3>(target->position());
    Ref<Transform> ref(target);
    return MoveToward(
        transform,
        [ref, last] {
            if (Transform* t = ref.get()) *last = t->position();
            return *last;
        },
        def);
}

TweenHandle TweenManager::Scale(Transform* transform, Vec3 to, const TweenDef& def) {
    auto from = std::make_shared<Vec3>();
    return MakeTransformTween(
        "Tween Scale", transform, def, [from](Transform& t) { *from = t.localScale(); },
        [from, to](Transform& t, float p) { t.SetLocalScale(LerpUnclamped(*from, to, p)); });
}

TweenHandle TweenManager::RotateZ(Transform* transform, float degrees, const TweenDef& def) {
    auto from = std::make_shared<Quat>();
    return MakeTransformTween(
        "Tween RotateZ", transform, def, [from](Transform& t) { *from = t.localRotation(); },
        [from, degrees](Transform& t, float p) {
            // Scales the angle rather than blending two rotations, so full turns survive: 720
            // degrees at p = 0.5 is one whole turn from the start rotation.
            t.SetLocalRotation(*from * Quat::AngleAxis(degrees * p, Vec3::forward()));
        });
}

TweenSequence TweenManager::Sequence(const SequenceDef& def) {
    if (!(def.delay >= 0) || !std::isfinite(def.delay) || !ValidLoops(def.loops)) {
        platform::Log::Error(fmt::format("Tween sequence: delay {} must be finite and not negative and loops {} must "
                                         "be 1 or more, or TweenDef::kInfiniteLoops; no sequence was started.",
                                         def.delay, def.loops));
        return {};
    }
    // A sequence is stored as an entry without begin or apply. Its duration stays 0, as playLength
    // uses the length built up by the items.
    TweenDef settings;
    settings.delay = def.delay;
    settings.loops = def.loops;
    settings.ignoreTimeScale = def.ignoreTimeScale;
    settings.target = def.target;
    settings.onComplete = def.onComplete;
    return TweenSequence(Make("Tween sequence", settings, {}, {}, {}, true).id());
}

// ---- playing ----

TweenManager::Entry* TweenManager::Lookup(int id) const {
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

bool TweenManager::Alive(const Entry& entry) const {
    for (const Ref<Object>& subject : entry.subjects)
        if (!subject) return false;
    return true;
}

// Advances each free entry by one frame, then removes the ended ones. Children, followers, paused
// entries and those not yet due are skipped without their time moving, so they lose nothing by
// waiting.
void TweenManager::OnAnimate(float deltaTime, float unscaledDeltaTime) {
    ++pass_;
    // Tweens made by callbacks during this pass wait for the next frame.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.ended || entry.parent || entry.heldBy || entry.paused || entry.firstPass > pass_) continue;
        if (!Alive(entry)) {
            // Ends as a cancel: onComplete does not run, and followers are cancelled too.
            Finish(entry, false);
            continue;
        }
        Seek(entry, entry.time + (entry.def.ignoreTimeScale ? unscaledDeltaTime : deltaTime));
    }
    Sweep();
}

void TweenManager::Seek(Entry& entry, double time) {
    if (entry.sequence)
        SeekSequence(entry, time);
    else
        SeekTween(entry, time);
}

// Puts a tween at `time` on its own clock, delay included. With duration 0.5, 2 loops and no
// delay, time 0.6 is leg 1 at fraction (0.6 - 0.5) / 0.5 = 0.2. A finite tween of duration 0 is
// finished as soon as its delay is over, so the division below is not reached.
void TweenManager::SeekTween(Entry& entry, double time) {
    entry.time = time;
    double played = time - entry.def.delay;
    if (played + kSlack < 0) return;
    if (!entry.begun) {
        entry.begun = true;
        if (entry.begin) Guarded(entry.what, entry.id, "start", entry.begin);
        // The start callback may have cancelled or completed this very tween.
        if (entry.ended) return;
    }
    double duration = entry.def.duration;
    bool finished = !entry.infinite() && played + kSlack >= duration * entry.def.loops;
    if (finished) {
        // Lands exactly on the end of the last play, however far the frame overshot it.
        ApplyProgress(entry, entry.def.loops - 1, 1.0);
    } else {
        auto leg = static_cast<long long>(std::floor((played + kSlack) / duration));
        // The slack can pick the next leg a hair early, which makes the fraction slightly
        // negative; the clamp turns that into 0.
        ApplyProgress(entry, leg, std::clamp((played - leg * duration) / duration, 0.0, 1.0));
    }
    if (finished) Finish(entry, true);
}

// Applies one point of a play. Legs count from 0 and ping-pong reverses the odd ones, so fraction
// 0.2 of leg 1 becomes progress 0.8. The ease is applied after the reversal, so the way back
// retraces the same values.
void TweenManager::ApplyProgress(Entry& entry, long long leg, double fraction) {
    bool backward = entry.def.pingPong && leg % 2 == 1;
    auto progress = static_cast<float>(backward ? 1.0 - fraction : fraction);
    float eased = entry.def.ease == Ease::Curve ? EaseValue(entry.def.easeCurve, progress)
                                                : EaseValue(entry.def.ease, progress);
    if (entry.apply) Guarded(entry.what, entry.id, "value", [&] { entry.apply(eased); });
    if (entry.ended || !entry.def.onUpdate) return;
    Guarded(entry.what, entry.id, "onUpdate", [&] { entry.def.onUpdate(eased); });
}

// Puts a sequence at `time`, first finishing the plays that were passed over. With length 2 and 3
// loops, played 4.5 means loop 2 at local time 0.5, so plays 0 and 1 are run to their end if they
// were not yet.
void TweenManager::SeekSequence(Entry& sequence, double time) {
    sequence.time = time;
    double played = time - sequence.def.delay;
    if (played + kSlack < 0) return;
    sequence.begun = true;
    double length = sequence.length;
    if (sequence.infinite() && length <= 0) {
        platform::Log::Error(fmt::format("Tween sequence {}: an endless sequence needs something in it to play; it "
                                         "was cancelled.",
                                         sequence.id));
        Finish(sequence, false);
        return;
    }
    bool finished = !sequence.infinite() && played + kSlack >= length * sequence.def.loops;
    long long loop = sequence.def.loops - 1;
    double local = length;
    if (!finished) {
        loop = length > 0 ? static_cast<long long>(std::floor((played + kSlack) / length)) : 0;
        local = std::max(0.0, played - loop * length);
    }
    // Plays passed over in one frame still run to their end, so every completion fires.
    while (sequence.loop < loop) {
        SeekItems(sequence, length);
        if (sequence.ended) return;
        // Prepares the next play: callbacks may fire again, and children that completed start over
        // and read new start values.
        for (Entry::Item& item : sequence.items) {
            item.fired = false;
            if (Entry* child = Lookup(item.tween)) Rewind(*child);
        }
        ++sequence.loop;
    }
    SeekItems(sequence, local);
    if (finished && !sequence.ended) Finish(sequence, true);
}

// Brings the items to `localTime` in the order they were added, which need not be the order of
// their start times. Items that start later are left alone, and children that already ended are
// skipped.
void TweenManager::SeekItems(Entry& sequence, double localTime) {
    // By index: a callback may append to this sequence.
    for (size_t i = 0; i < sequence.items.size(); ++i) {
        double at = localTime - sequence.items[i].start;
        if (at + kSlack < 0) continue;
        if (sequence.items[i].callback) {
            if (sequence.items[i].fired) continue;
            // Set before the call, so a callback that completes its own sequence is not fired a
            // second time.
            sequence.items[i].fired = true;
            // Called through a copy, because a callback that appends to this sequence can move the
            // items in memory.
            auto callback = sequence.items[i].callback;
            Guarded(sequence.what, sequence.id, "callback", callback);
        } else if (Entry* child = Lookup(sequence.items[i].tween); child && !child->ended) {
            if (Alive(*child))
                Seek(*child, std::clamp(at, 0.0, child->totalLength()));
            else
                Finish(*child, false);
        }
        if (sequence.ended) return;
    }
}

// Resets an entry for another play of its sequence. With time at 0 its own delay runs again, and
// with begun cleared so does its start step.
void TweenManager::Rewind(Entry& entry) {
    if (entry.ended && !entry.completed) return;  // cancelled on its own: stays out
    entry.ended = entry.completed = entry.begun = false;
    entry.time = 0;
    entry.loop = 0;
    for (Entry::Item& item : entry.items) {
        item.fired = false;
        if (Entry* child = Lookup(item.tween)) Rewind(*child);
    }
}

// Jumps to the end. A finite sequence runs all its remaining plays through SeekSequence, so its
// callbacks and the completions of its children still fire; an endless one finishes only the
// current play.
void TweenManager::CompleteNow(Entry& entry) {
    if (entry.ended) return;
    if (entry.sequence) {
        if (entry.infinite()) {
            SeekItems(entry, entry.length);
            if (!entry.ended) Finish(entry, true);
        } else {
            SeekSequence(entry, entry.totalLength());
        }
        return;
    }
    // Completed before its first frame or during its delay: apply still needs the start values, so
    // they are read now.
    if (!entry.begun) {
        entry.begun = true;
        if (entry.begin) Guarded(entry.what, entry.id, "start", entry.begin);
        if (entry.ended) return;
    }
    // The last leg decides where the tween stops: ping-pong with 2 loops ends on leg 1, which runs
    // backward, so it completes at its start value. An endless tween has no last leg and ends the
    // one it is in.
    long long leg = entry.def.loops - 1;
    if (entry.infinite()) {
        double played = std::max(0.0, entry.time - entry.def.delay);
        leg = static_cast<long long>(std::floor((played + kSlack) / entry.def.duration));
    }
    ApplyProgress(entry, leg, 1.0);
    if (!entry.ended) Finish(entry, true);
}

// The one place where an entry ends. A cancel spreads to a sequence's children and to the
// followers; a completion runs onComplete first and then releases the followers.
void TweenManager::Finish(Entry& entry, bool completed) {
    if (entry.ended) return;
    // Set before any callback runs, so that a Cancel or Complete made from one of them finds the
    // entry ended and does nothing.
    entry.ended = true;
    entry.completed = completed;
    if (entry.sequence && !completed)
        for (const Entry::Item& item : entry.items)
            if (Entry* child = Lookup(item.tween)) Finish(*child, false);
    if (completed && entry.def.onComplete) {
        auto onComplete = entry.def.onComplete;
        Guarded(entry.what, entry.id, "onComplete", onComplete);
    }
    std::vector<int> followers;
    followers.swap(entry.followers);
    for (int id : followers) {
        Entry* follower = Lookup(id);
        if (!follower || follower->ended || follower->heldBy != entry.id) continue;
        if (completed) {
            follower->heldBy = 0;
            // Keeps a released follower out of the current pass even if it comes later in the
            // list, so it starts on the next frame.
            follower->firstPass = pass_ + 1;
        } else {
            Finish(*follower, false);
        }
    }
}

// Frees ended entries. An ended child is kept while its parent still plays, since another loop may
// rewind it.
void TweenManager::Sweep() {
    auto removable = [this](const Entry& entry) {
        if (!entry.ended) return false;
        const Entry* parent = entry.parent ? Lookup(entry.parent) : nullptr;
        return !parent || parent->ended;
    };
    std::vector<int> gone;
    for (const auto& entry : entries_)
        if (removable(*entry)) gone.push_back(entry->id);
    if (gone.empty()) return;
    // Ids leave the map before the entries are destroyed, so Lookup cannot return a freed one.
    for (int id : gone) byId_.erase(id);
    std::erase_if(entries_, [this](const std::unique_ptr<Entry>& entry) { return !byId_.contains(entry->id); });
}

// ---- control ----

void TweenManager::Cancel(int id, bool complete) {
    Entry* entry = Lookup(id);
    if (!entry || entry->ended) return;
    if (complete)
        CompleteNow(*entry);
    else
        Finish(*entry, false);
}

// Ends the entries that have `target` among their subjects; if it is a GameObject, subjects that
// are components on it match as well.
void TweenManager::Cancel(const Object* target, bool complete) {
    if (!target) return;
    const auto* node = dynamic_cast<const GameObject*>(target);
    std::vector<int> matches;
    for (const auto& entry : entries_) {
        if (entry->ended) continue;
        for (const Ref<Object>& subject : entry->subjects) {
            const Object* object = subject.get();
            const auto* component = dynamic_cast<const Component*>(object);
            if (object == target || (node && component && component->gameObject() == node)) {
                matches.push_back(entry->id);
                break;
            }
        }
    }
    // Done after the search, because callbacks run here may make new tweens and so change
    // entries_.
    for (int id : matches) Cancel(id, complete);
}

// Leaves out children, which end through their sequence. Tweens made by callbacks along the way
// are not in the list and keep playing.
void TweenManager::CancelAll(bool complete) {
    std::vector<int> ids;
    for (const auto& entry : entries_)
        if (!entry->ended && !entry->parent) ids.push_back(entry->id);
    for (int id : ids) Cancel(id, complete);
}

// Only sets a flag that OnAnimate reads, so it has no effect on a child, which its sequence seeks
// regardless.
void TweenManager::Pause(int id) {
    if (Entry* entry = Lookup(id)) entry->paused = true;
}

void TweenManager::Resume(int id) {
    if (Entry* entry = Lookup(id)) entry->paused = false;
}

// Asks Alive too, so the answer turns false as soon as a subject is destroyed, before the next
// pass ends the tween.
bool TweenManager::IsRunning(int id) const {
    const Entry* entry = Lookup(id);
    return entry && !entry->ended && Alive(*entry);
}

bool TweenManager::IsPaused(int id) const {
    const Entry* entry = Lookup(id);
    return entry && !entry->ended && entry->paused;
}

// Includes paused entries, followers and children, besides the sequences themselves.
int TweenManager::runningCount() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->ended; }));
}

// ---- sequences and chains ----

void TweenManager::AddToSequence(int sequenceId, int tweenId, Placement placement, float time) {
    Entry* sequence = Lookup(sequenceId);
    if (!sequence || !sequence->sequence || sequence->ended) {
        platform::Log::Error(fmt::format("Tween sequence {} has ended or does not exist; tween {} was not added and "
                                         "plays on its own.",
                                         sequenceId, tweenId));
        return;
    }
    Entry* tween = Lookup(tweenId);
    if (!tween || tween->ended) {
        platform::Log::Error(fmt::format("Tween sequence {}: tween {} has ended or does not exist; nothing was added.",
                                         sequenceId, tweenId));
        return;
    }
    // Walks up from the sequence through its parents; meeting the tween there means that it would
    // end up inside itself.
    bool containsSequence = false;
    for (const Entry* up = sequence; up; up = up->parent ? Lookup(up->parent) : nullptr)
        containsSequence = containsSequence || up == tween;
    if (containsSequence || tween->begun || tween->time > 0 || tween->parent || tween->heldBy) {
        platform::Log::Error(fmt::format("Tween sequence {}: tween {} has already started, belongs to a sequence or "
                                         "waits on another tween; add tweens right after making them. It was not "
                                         "added.",
                                         sequenceId, tweenId));
        return;
    }
    if (tween->infinite()) {
        platform::Log::Error(fmt::format("Tween sequence {}: endless tween {} has no end to place after; it was not "
                                         "added and plays on its own.",
                                         sequenceId, tweenId));
        return;
    }
    double start = sequence->length;
    // Join reuses the last start. After appending 0.5 s and joining 0.3 s, both start at 0 and the
    // length stays 0.5; the next append starts at 0.5.
    if (placement == Placement::Join) start = sequence->lastStart;
    if (placement == Placement::Insert) {
        if (!(time >= 0) || !std::isfinite(time)) {
            platform::Log::Error(fmt::format("Tween sequence {}: insert time {} must be finite and not negative; "
                                             "tween {} was not added.",
                                             sequenceId, time, tweenId));
            return;
        }
        start = time;
    }
    tween->parent = sequenceId;
    sequence->items.push_back({tweenId, start, {}, false});
    sequence->lastStart = start;
    // The child's length, with its delay and loops, is taken now, so a nested sequence should be
    // filled before it is added.
    sequence->length = std::max(sequence->length, start + tween->totalLength());
}

void TweenManager::AddIntervalToSequence(int sequenceId, float seconds) {
    Entry* sequence = Lookup(sequenceId);
    if (!sequence || !sequence->sequence || sequence->ended || !(seconds >= 0) || !std::isfinite(seconds)) {
        platform::Log::Error(fmt::format("Tween sequence {}: an interval of {} s needs a running sequence and a "
                                         "finite length of 0 or more; nothing was added.",
                                         sequenceId, seconds));
        return;
    }
    // Leaves lastStart alone, so a Join after an interval still pairs with the last tween.
    sequence->length += seconds;
}

void TweenManager::AddCallbackToSequence(int sequenceId, std::function<void()> callback) {
    Entry* sequence = Lookup(sequenceId);
    if (!sequence || !sequence->sequence || sequence->ended || !callback) {
        platform::Log::Error(fmt::format("Tween sequence {}: a callback needs a running sequence and something to "
                                         "call; nothing was added.",
                                         sequenceId));
        return;
    }
    // Takes no time of its own. At the very end of the timeline it still fires, because each play
    // is sought to its full length.
    sequence->items.push_back({0, sequence->length, std::move(callback), false});
}

// Length of one play without the sequence's own delay and loops; 0 for an id that is not a known
// sequence.
float TweenManager::SequenceDuration(int sequenceId) const {
    const Entry* sequence = Lookup(sequenceId);
    return sequence && sequence->sequence ? static_cast<float>(sequence->length) : 0.0f;
}

void TweenManager::Chain(int firstId, int nextId) {
    Entry* first = Lookup(firstId);
    Entry* next = Lookup(nextId);
    if (!first || first->ended) {
        platform::Log::Error(fmt::format("Tween {} has ended or does not exist, so tween {} cannot wait for it and "
                                         "plays at once.",
                                         firstId, nextId));
        return;
    }
    // Follows heldBy upward from `first`. Meeting `next`, or starting on it, would make a ring in
    // which each waits for the other and none ever plays.
    bool loop = false;
    for (const Entry* up = first; up; up = up->heldBy ? Lookup(up->heldBy) : nullptr) loop = loop || up == next;
    if (!next || next->ended || loop || next->begun || next->time > 0 || next->parent || next->heldBy) {
        platform::Log::Error(fmt::format("Tween {} cannot follow tween {}: it must exist, not have started, not "
                                         "belong to a sequence and not already follow a tween.",
                                         nextId, firstId));
        return;
    }
    // Both sides are recorded: heldBy keeps `next` out of OnAnimate, and the follower list lets
    // Finish find it.
    next->heldBy = firstId;
    first->followers.push_back(nextId);
}

}  // namespace engine

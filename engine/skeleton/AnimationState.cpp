/*
 * Steps animation entries through time on independent tracks and blends them into a skeleton's
 * bones. A track is a chain: the current entry, the queue behind it through next_, and the entries
 * still fading out through mixingFrom_. Update advances the tracks one after another; whatever
 * starts, ends or passes a key on the way is only put in pending_, and Drain calls the listeners
 * afterwards. Calls that change tracks between updates use the same list, so their notices wait
 * for the next Update. Apply only reads the tracks, so posing a skeleton neither moves time nor
 * raises anything.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace engine {
namespace {

// Brings an angle into [-180, 180), so the difference of two angles becomes the shorter turn: 190
// gives 190 - 360 * floor(370 / 360) = -170, and 180 gives -180.
float WrapDegrees(float degrees) { return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f); }

// Local values of one bone. Apply uses it both for the pose beneath a track and for the summed
// changes to that pose.
struct Pose {
    float x, y, rotation, scaleX, scaleY;
};

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() {
    // Break the entry graph (listeners may hold their own entries) and release any waiting routine.
    auto retire = [](const std::shared_ptr<TrackEntry>& entry) {
        entry->disposed_ = true;
        entry->ClearListeners();
    };
    for (auto& current : tracks_) {
        for (auto entry = current; entry;) {
            for (auto from = entry->mixingFrom_; from; from = from->mixingFrom_) retire(from);
            retire(entry);
            // Taken before the links are cut, since next_ may be the last owner of the following
            // entry.
            auto next = entry->next_;
            entry->next_.reset();
            entry->mixingFrom_.reset();
            entry = next;
        }
        current.reset();
    }
    // Entries already off their track, such as dropped queue entries, can be reached from here
    // only through their pending notices.
    for (Pending& pending : pending_) retire(pending.entry);
}

bool AnimationState::CheckTrack(int track, const char* operation) const {
    if (track >= 0 && track < kTrackCount) return true;
    platform::Log::Error(std::string("AnimationState.") + operation + ": track " + std::to_string(track) +
                         " is outside 0.." + std::to_string(kTrackCount - 1) + " (skeleton " + data_->name() + ")");
    return false;
}

const SkeletonClip* AnimationState::FindClip(const std::string& name, int track, const char* operation) const {
    if (!CheckTrack(track, operation)) return nullptr;
    const SkeletonClip* clip = data_->FindAnimation(name);
    if (!clip)
        platform::Log::Error(std::string("AnimationState.") + operation + ": skeleton " + data_->name() +
                             " has no animation \"" + name + "\"; track " + std::to_string(track) + " is unchanged");
    return clip;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& animationName, bool loop) {
    const SkeletonClip* clip = FindClip(animationName, track, "SetAnimation");
    return clip ? Set(track, *clip, loop) : nullptr;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& animationName, bool loop,
                                                         float delay) {
    const SkeletonClip* clip = FindClip(animationName, track, "AddAnimation");
    return clip ? Add(track, *clip, loop, delay, defaultMix) : nullptr;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    if (!CheckTrack(track, "SetEmptyAnimation")) return nullptr;
    auto entry = Set(track, SkeletonClip::Empty(), false);
    entry->mixDuration = mixDuration;
    // At timeScale 1 the entry reaches trackEnd in the step that completes the fade, and
    // UpdateTrack then empties the track.
    entry->trackEnd = mixDuration;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    if (!CheckTrack(track, "AddEmptyAnimation")) return nullptr;
    // The fade length goes into Add because a delay <= 0 is counted back from it: after a 2 s
    // single pass, mixDuration 0.5 and delay 0 start the fade at 1.5 s.
    auto entry = Add(track, SkeletonClip::Empty(), false, delay, mixDuration);
    entry->trackEnd = mixDuration;
    return entry;
}

// Expects a track already checked by the caller. The new entry is current on return, but its start
// is only queued, and Play reads mixDuration at each step, so the caller can still change it on
// the returned entry.
std::shared_ptr<TrackEntry> AnimationState::Set(int track, const SkeletonClip& clip, bool loop) {
    std::shared_ptr<TrackEntry> from;
    if (auto current = tracks_[track]) {
        DropQueue(*current);
        if (!current->playing_ || !current->advanced_) {
            // It never showed: drop it instead of fading from it.
            from = current->mixingFrom_;
            current->mixingFrom_.reset();
            // A waiting entry never began, so it gets a dispose alone; one that began is also
            // interrupted and ended, which keeps its notices paired.
            if (current->playing_) {
                Queue(Notice::Interrupt, current);
                Queue(Notice::End, current);
            }
            Queue(Notice::Dispose, current);
        } else {
            // Its own mixingFrom_ stays attached, so a fade that is interrupted midway goes on
            // beneath the new one.
            from = current;
            Queue(Notice::Interrupt, current);
        }
    }
    auto entry = std::make_shared<TrackEntry>(data_, clip, track, loop);
    entry->mixDuration = defaultMix;
    entry->mixingFrom_ = from;
    // Also re-points an older entry when the current one was skipped: with A showing, setting B
    // and then C before an Update drops B and leaves C fading from A.
    if (from) from->mixingTo_ = entry;
    tracks_[track] = entry;
    Begin(entry);
    return entry;
}

// Expects a checked track. A delay <= 0 is turned into a track time of the last entry here, once;
// changing mixDuration on the returned entry later does not move its start.
std::shared_ptr<TrackEntry> AnimationState::Add(int track, const SkeletonClip& clip, bool loop, float delay,
                                                float mixDuration) {
    auto entry = std::make_shared<TrackEntry>(data_, clip, track, loop);
    entry->mixDuration = mixDuration;
    auto last = tracks_[track];
    if (!last) {
        tracks_[track] = entry;
        // No entry comes before this one, so there is no end to count back from and a negative
        // delay means now.
        entry->delay = std::max(0.0f, delay);
        if (entry->delay <= 0) Begin(entry);
        return entry;
    }
    while (last->next_) last = last->next_;
    if (delay <= 0) {
        double duration = static_cast<double>(last->animationEnd) - last->animationStart;
        if (duration > 0) {
            // A loop ends at the next multiple of its duration: with duration 2 and track time 3,
            // lastEnd is 2 * (1 + 1) = 4, so delay 0 and a mix of 0.5 give 3.5. A single pass that
            // is already over counts as ending now. A result in the past makes UpdateTrack hand
            // over at its next step.
            double lastEnd = last->loop ? duration * (1 + std::floor((last->trackTime_ + kTimeSlack) / duration))
                                        : std::max(duration, last->trackTime_);
            delay = static_cast<float>(lastEnd + delay - mixDuration);
        } else {
            // An entry without length has no end to wait for, so the new one is due as soon as the
            // last one plays.
            delay = static_cast<float>(last->trackTime_);
        }
    }
    entry->delay = delay;
    last->next_ = entry;
    return entry;
}

void AnimationState::Begin(const std::shared_ptr<TrackEntry>& entry) {
    entry->playing_ = true;
    // For a queued entry the delay was a track time of the entry before it; it has no meaning once
    // this one plays.
    entry->delay = 0;
    Queue(Notice::Start, entry);
}

// Queued entries never started, so they get a dispose and no end. Each link is cut while walking,
// and the pending notices keep the entries alive until Drain has told their listeners.
void AnimationState::DropQueue(TrackEntry& entry) {
    auto next = std::move(entry.next_);
    entry.next_.reset();
    while (next) {
        Queue(Notice::Dispose, next);
        auto after = std::move(next->next_);
        next->next_.reset();
        next = std::move(after);
    }
}

// Ends an entry and everything still fading beneath it, newest first. The caller moves its link
// in, so the chain is detached from the track.
void AnimationState::EndChain(std::shared_ptr<TrackEntry> entry) {
    while (entry) {
        Queue(Notice::End, entry);
        Queue(Notice::Dispose, entry);
        auto deeper = std::move(entry->mixingFrom_);
        entry->mixingFrom_.reset();
        entry->mixingTo_.reset();
        entry = std::move(deeper);
    }
}

void AnimationState::ClearTrack(int track) {
    if (!CheckTrack(track, "ClearTrack")) return;
    // The track is empty from here on, but the listeners hear of it in the next Update.
    auto current = std::move(tracks_[track]);
    tracks_[track].reset();
    if (!current) return;
    DropQueue(*current);
    if (current->playing_) Queue(Notice::End, current);
    Queue(Notice::Dispose, current);
    EndChain(std::move(current->mixingFrom_));
    current->mixingFrom_.reset();
}

void AnimationState::ClearTracks() {
    for (int track = 0; track < kTrackCount; ++track) ClearTrack(track);
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (!CheckTrack(track, "GetCurrent")) return nullptr;
    return tracks_[track];
}

// ---- time ----

void AnimationState::Update(float deltaTime) {
    // Negative times and scales count as 0, so track time never runs backwards here.
    double delta = static_cast<double>(std::max(0.0f, deltaTime)) * std::max(0.0f, timeScale);
    for (int track = 0; track < kTrackCount; ++track)
        if (tracks_[track]) UpdateTrack(track, delta);
    // Listeners run after the tracks have advanced, so one that sets or clears an animation cannot
    // change a track while UpdateTrack is walking it. This also runs for a zero delta, which
    // delivers notices queued since the last update.
    Drain();
}

// Spends delta on one track, first on a start delay, then on as many entries as it reaches.
// Cutting the step at each handover makes long and short frames give the same result.
void AnimationState::UpdateTrack(int track, double delta) {
    auto entry = tracks_[track];
    double remaining = delta;
    if (!entry->playing_) {
        double scale = std::max(0.0f, entry->timeScale);
        double wait = entry->delay;
        // The delay runs at the entry's own timeScale, so at scale 0 it waits without end.
        if (scale == 0 || wait > remaining * scale + kTimeSlack) {
            entry->delay = static_cast<float>(wait - remaining * scale);
            return;
        }
        // The time left after the wait is played at once: delay 0.3 at scale 2 uses 0.15 s of a
        // 0.5 s step and leaves 0.35 s.
        remaining = std::max(0.0, remaining - wait / scale);
        Begin(entry);
    }
    while (true) {
        double scale = std::max(0.0f, entry->timeScale);
        auto next = entry->next_;
        double segment = remaining;
        bool handOver = false;
        // next->delay is a track time of the current entry. With track time 0.9, delay 1.0 and a
        // step of 0.25 at scale 1, this entry plays 0.1 s and the next one gets the other 0.15 s.
        if (next && entry->trackTime_ + remaining * scale + kTimeSlack >= next->delay) {
            handOver = true;
            segment = scale > 0 ? std::clamp((next->delay - entry->trackTime_) / scale, 0.0, remaining) : 0.0;
        }
        Play(entry, segment);
        remaining -= segment;
        if (handOver) {
            // next is about to own this entry through mixingFrom_; keeping next_ as well would
            // make the two own each other and never be freed.
            entry->next_.reset();
            Queue(Notice::Interrupt, entry);
            next->mixingFrom_ = entry;
            entry->mixingTo_ = next;
            tracks_[track] = next;
            Begin(next);
            entry = next;
            continue;
        }
        // A track is kept past trackEnd while a queued entry waits or an older one is still fading
        // out.
        if (!entry->next_ && !entry->mixingFrom_ && entry->trackTime_ + kTimeSlack >= entry->trackEnd) {
            tracks_[track].reset();
            Queue(Notice::End, entry);
            Queue(Notice::Dispose, entry);
        }
        return;
    }
}

// Moves the entry and the fades beneath it by seconds of state time, then queues what the entry
// itself passed. A step of 0 still counts as shown, so Set will fade from it.
void AnimationState::Play(const std::shared_ptr<TrackEntry>& entry, double seconds) {
    // Fades run in state time; the entries fading out keep moving but raise nothing.
    for (TrackEntry* to = entry.get(); to->mixingFrom_;) {
        to->mixTime_ += static_cast<float>(seconds);
        TrackEntry& from = *to->mixingFrom_;
        from.trackTime_ += seconds * std::max(0.0f, from.timeScale);
        if (to->mixDuration <= 0 || to->mixTime_ + kTimeSlack >= to->mixDuration) {
            // Once this entry is fully in, everything deeper in the chain is covered too and ends
            // with it.
            EndChain(std::move(to->mixingFrom_));
            to->mixingFrom_.reset();
            break;
        }
        to = &from;
    }
    entry->trackTime_ += seconds * std::max(0.0f, entry->timeScale);
    entry->advanced_ = true;
    double upTo = entry->trackTime_ + kTimeSlack;
    QueueCrossings(entry, entry->eventHorizon_, upTo);
    // The next step starts exactly where this one stopped, slack included, so a key is neither
    // raised twice nor skipped.
    entry->eventHorizon_ = upTo;
}

// Queues the event keys and loop ends in track time (after, upTo], in time order; at one instant
// a loop's last events come before its completion and the next loop's first events after it.
void AnimationState::QueueCrossings(const std::shared_ptr<TrackEntry>& entry, double after, double upTo) {
    const SkeletonClip& clip = *entry->clip_;
    double start = entry->animationStart;
    double duration = static_cast<double>(entry->animationEnd) - start;
    auto raise = [&](const EventKey& key) {
        Queue(Notice::Event, entry, SkeletonEvent{key.name, key.time, key.intValue, key.floatValue, key.stringValue});
    };
    // Only keys between animationStart and animationEnd count, both ends included.
    auto inPart = [&](const EventKey& key) { return key.time >= start && key.time - start <= std::max(0.0, duration); };
    if (duration <= 0) {
        // Without length there is one instant, track time 0; it is passed once, by the step whose
        // window starts below 0.
        if (after < 0 && upTo >= 0) {
            for (const EventKey& key : clip.events)
                if (inPart(key)) raise(key);
            Queue(Notice::Complete, entry);
        }
        return;
    }
    if (!entry->loop) {
        for (const EventKey& key : clip.events)
            if (inPart(key) && after < key.time - start && key.time - start <= upTo) raise(key);
        if (after < duration && duration <= upTo) Queue(Notice::Complete, entry);
        return;
    }
    // Starts in the loop that holds after. With duration 1 and the window (0.95, 2.1], loop 0
    // gives its last keys and the completion at 1, loop 1 its keys and the completion at 2, and
    // loop 2 the keys up to 0.1.
    for (double loop = after < 0 ? 0 : std::floor(after / duration); loop * duration <= upTo; ++loop) {
        double base = loop * duration;
        for (const EventKey& key : clip.events) {
            double at = base + key.time - start;
            if (inPart(key) && after < at && at <= upTo) raise(key);
        }
        if (after < base + duration && base + duration <= upTo) Queue(Notice::Complete, entry);
    }
}

// ---- notifications ----

void AnimationState::Queue(Notice kind, const std::shared_ptr<TrackEntry>& entry, SkeletonEvent payload) {
    pending_.push_back(Pending{kind, entry, std::move(payload)});
}

void AnimationState::Drain() {
    if (draining_) return;  // a listener's own calls are raised by the drain already running
    draining_ = true;
    static const std::string context = "Skeleton animation listener";
    // Listeners may queue more (SetAnimation from a complete handler); those run in this drain too.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Moved out and reached by index, because a listener that queues more can make pending_
        // reallocate.
        Pending pending = std::move(pending_[i]);
        TrackEntry& entry = *pending.entry;
        // Dispose is the last notice an entry raises; later ones for it are dropped.
        if (entry.disposed_) continue;
        switch (pending.kind) {
            case Notice::Start:
                entry.startRaised_ = true;
                entry.start.InvokeGuarded(context, entry);
                start.InvokeGuarded(context, entry);
                break;
            case Notice::Interrupt:
                entry.interrupt.InvokeGuarded(context, entry);
                interrupt.InvokeGuarded(context, entry);
                break;
            case Notice::End:
                entry.end.InvokeGuarded(context, entry);
                end.InvokeGuarded(context, entry);
                break;
            case Notice::Dispose:
                // Set before the listeners run, so whatever they queue for this entry is skipped.
                entry.disposed_ = true;
                entry.dispose.InvokeGuarded(context, entry);
                dispose.InvokeGuarded(context, entry);
                entry.ClearListeners();
                break;
            case Notice::Complete:
                // Counted first, so the completion being reported is already included when the
                // listeners run.
                entry.completions_++;
                entry.complete.InvokeGuarded(context, entry);
                complete.InvokeGuarded(context, entry);
                break;
            case Notice::Event:
                entry.event.InvokeGuarded(context, entry, pending.payload);
                event.InvokeGuarded(context, entry, pending.payload);
                break;
        }
    }
    pending_.clear();
    draining_ = false;
}

// ---- pose ----

void AnimationState::Apply(Skeleton& skeleton) const {
    // The same data object is required, not just an equal name: the timelines' bone and slot
    // indices are used below without a range check.
    if (&skeleton.data() != data_.get()) {
        platform::Log::Error("AnimationState.Apply: the skeleton is made from data \"" + skeleton.data().name() +
                             "\", not \"" + data_->name() + "\"; it is left as it is");
        return;
    }
    std::vector<Bone>& bones = skeleton.bones();
    for (Bone& bone : bones) bone.SetToSetupPose();
    // Per slot, the attachment name keyed by the highest track that has one; null means no track
    // keys it.
    std::vector<const std::string*> keyed(skeleton.slots().size(), nullptr);
    std::vector<Pose> below(bones.size()), change(bones.size());

    for (const auto& current : tracks_) {
        if (!current || !current->playing_) continue;
        for (size_t i = 0; i < bones.size(); ++i) {
            // Every entry of this track is measured against this one snapshot. Over a rotation of
            // 0, an entry at 40 with weight 0.25 and one at 80 with weight 0.75 add 10 + 60 = 70,
            // in whichever order they are visited.
            below[i] = {bones[i].x, bones[i].y, bones[i].rotation, bones[i].scaleX, bones[i].scaleY};
            change[i] = {0, 0, 0, 0, 0};
        }
        // Each entry of the track pulls the pose below it toward its own by its weight; the
        // weights of a fading track sum to at most 1, so the result is a blend, never an overshoot.
        for (const TrackEntry* entry = current.get(); entry; entry = entry->mixingFrom_.get()) {
            float weight = entry->effectiveAlpha();
            if (weight <= 0) continue;
            float time = entry->animationTime();
            for (const BoneTimeline& timeline : entry->clip_->bones) {
                // Keys are relative to the setup pose: offsets and angles are added to it, scales
                // multiply it. A channel without keys adds no change, so lower tracks show
                // through.
                const BoneData& setup = bones[static_cast<size_t>(timeline.boneIndex)].data();
                const Pose& base = below[static_cast<size_t>(timeline.boneIndex)];
                Pose& delta = change[static_cast<size_t>(timeline.boneIndex)];
                if (!timeline.translate.empty()) {
                    Vec2 offset = SkeletonClip::Sample(timeline.translate, time, {0, 0});
                    delta.x += weight * (setup.x + offset.x - base.x);
                    delta.y += weight * (setup.y + offset.y - base.y);
                }
                // Turns the shorter way: from 170 toward -170 the difference of -340 wraps to 20,
                // so weight 0.5 gives 180 and not 0.
                if (!timeline.rotate.empty())
                    delta.rotation +=
                        weight * WrapDegrees(setup.rotation + SkeletonClip::Sample(timeline.rotate, time) - base.rotation);
                if (!timeline.scale.empty()) {
                    Vec2 factor = SkeletonClip::Sample(timeline.scale, time, {1, 1});
                    delta.scaleX += weight * (setup.scaleX * factor.x - base.scaleX);
                    delta.scaleY += weight * (setup.scaleY * factor.y - base.scaleY);
                }
            }
        }
        for (size_t i = 0; i < bones.size(); ++i) {
            bones[i].x = below[i].x + change[i].x;
            bones[i].y = below[i].y + change[i].y;
            bones[i].rotation = below[i].rotation + change[i].rotation;
            bones[i].scaleX = below[i].scaleX + change[i].scaleX;
            bones[i].scaleY = below[i].scaleY + change[i].scaleY;
        }
        // Attachments switch, they do not blend: only the entry fading in shows its keys.
        if (current->effectiveAlpha() > 0) {
            // The same slack as in Play, so an attachment switches in the frame that raises an
            // event keyed at the same time.
            float time = current->animationTime() + static_cast<float>(kTimeSlack);
            for (const SlotTimeline& timeline : current->clip_->slots)
                if (const AttachmentKey* key = SkeletonClip::KeyAt(timeline, time))
                    keyed[static_cast<size_t>(timeline.slotIndex)] = &key->name;
        }
    }
    std::vector<Slot>& slots = skeleton.slots();
    // Each slot is set on every call; otherwise an attachment keyed by an earlier pose would stay
    // after its animation is gone.
    for (size_t i = 0; i < slots.size(); ++i) {
        if (keyed[i])
            skeleton.ShowAttachment(slots[i], *keyed[i]);
        else
            Skeleton::ShowOwn(slots[i]);
    }
    // Must come last, since world transforms are built from the local values written above.
    skeleton.UpdateWorldTransform();
}

}  // namespace engine

/*
 * Reads clips from JSON and tracks a position within one clip. The playhead does not run by
 * itself: its user calls TakeStartEvents, asks NextStop how far it may go, calls MoveTo, and
 * repeats while time remains. nextEvent_ indexes the first event not yet handed out in this loop,
 * which works only because events are sorted by time.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace engine {
namespace {

// Stepped float frames rarely sum to an event's exact time; a hair of slack lands the event on
// the frame a person would expect.
constexpr double kSlack = 1e-9;

// Returns nullopt so that a caller can log and reject in one return statement.
std::nullopt_t Fail(const std::string& source, const std::string& problem) {
    platform::Log::Error("Animation clip in \"" + source + "\": " + problem);
    return std::nullopt;
}

}  // namespace

void AnimationClip::SortEvents() {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

std::optional<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, const std::string& source) {
    if (!json.is_object()) return Fail(source, "a clip must be a JSON object");
    AnimationClip clip;
    if (!json.contains("name") || !json["name"].is_string() || json["name"].get<std::string>().empty())
        return Fail(source, "a clip needs a non-empty \"name\"");
    clip.name = json["name"].get<std::string>();
    // Fail puts quotes around its source, so the inner quotes here are left open on purpose: the
    // log reads "file", clip "Bounce".
    const std::string where = source + "\", clip \"" + clip.name;
    if (!json.contains("length") || !json["length"].is_number())
        return Fail(where, "needs a numeric \"length\" in seconds");
    clip.length = json["length"].get<double>();
    // Written as a negated comparison so that NaN is rejected as well; the event time check below
    // does the same.
    if (!(clip.length >= 0)) return Fail(where, "\"length\" must not be negative");
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) return Fail(where, "\"loop\" must be true or false");
        clip.loop = json["loop"].get<bool>();
    }
    if (clip.loop && clip.length <= 0) return Fail(where, "a looping clip needs a positive length");
    if (json.contains("events")) {
        if (!json["events"].is_array()) return Fail(where, "\"events\" must be an array");
        for (const auto& e : json["events"]) {
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") ||
                !e["function"].is_string() || e["function"].get<std::string>().empty())
                return Fail(where, "each event needs a numeric \"time\" and a \"function\" name");
            AnimationEvent event{e["time"].get<double>(), e["function"].get<std::string>()};
            if (!(event.time >= 0 && event.time <= clip.length))
                return Fail(where, "event \"" + event.function + "\" lies outside the clip (0 to length)");
            clip.events.push_back(std::move(event));
        }
    }
    clip.SortEvents();
    return clip;
}

void ClipPlayhead::Start(const AnimationClip* clip) {
    clip_ = clip;
    time_ = 0;
    loops_ = 0;
    nextEvent_ = 0;
    // Stays false for a null clip, which keeps TakeStartEvents from dereferencing it.
    startPending_ = clip != nullptr;
    finished_ = false;
}

double ClipPlayhead::normalizedTime() const {
    if (!clip_) return 0;
    // A clip of no length cannot be divided by; it counts as 0 until its start events are taken
    // and as 1 afterwards.
    if (clip_->length <= 0) return startPending_ ? 0 : 1;
    double fraction = time_ / clip_->length;
    // After two full loops of a 0.5 s clip, a time of 0.125 gives 2.25.
    return clip_->loop ? static_cast<double>(loops_) + fraction : fraction;
}

double ClipPlayhead::NextStop(double limit) const {
    if (!clip_ || finished_) return time_;
    double stop = std::min(limit, clip_->length);
    if (nextEvent_ < clip_->events.size()) stop = std::min(stop, clip_->events[nextEvent_].time);
    // Never behind the playhead, even when the limit is.
    return std::max(stop, time_);
}

std::vector<const AnimationEvent*> ClipPlayhead::MoveTo(double time) {
    std::vector<const AnimationEvent*> due;
    if (!clip_ || finished_) return due;
    time_ = std::clamp(time, time_, clip_->length);
    // Rounding may leave the time just short of the end; snapping to the exact length makes
    // normalizedTime reach 1 and hands out every event still left.
    bool atEnd = time_ + kSlack >= clip_->length;
    if (atEnd) time_ = clip_->length;
    const auto& events = clip_->events;
    while (nextEvent_ < events.size() && (atEnd || events[nextEvent_].time <= time_ + kSlack))
        due.push_back(&events[nextEvent_++]);
    if (atEnd) {
        if (clip_->loop) {
            ++loops_;
            // Time beyond the loop end is not carried over here; the caller keeps the unspent part
            // and moves again.
            time_ = 0;
            nextEvent_ = 0;
            startPending_ = true;
        } else {
            finished_ = true;
        }
    }
    return due;
}

std::vector<const AnimationEvent*> ClipPlayhead::TakeStartEvents() {
    std::vector<const AnimationEvent*> due;
    if (!startPending_) return due;
    startPending_ = false;
    const auto& events = clip_->events;
    bool instant = clip_->length <= 0;
    while (nextEvent_ < events.size() && (instant || events[nextEvent_].time <= kSlack))
        due.push_back(&events[nextEvent_++]);
    // A clip of no length ends here, without a MoveTo, once all its events are handed out.
    if (instant) finished_ = true;
    return due;
}

}  // namespace engine

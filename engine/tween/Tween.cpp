/*
 * Forwards calls on tween and sequence handles to the current TweenManager. A handle holds nothing
 * but an id, and the manager is looked up again for each call, so a handle may outlive its tween
 * and the engine. Without a manager, queries answer false or 0 and the control calls do nothing,
 * while linking tweens or adding to a sequence logs an error. The builder calls return the
 * sequence itself, even after a failure, so a chain of calls can go on.
 */
#include "engine/tween/Tween.h"

#include <fmt/format.h>

#include "engine/tween/TweenManager.h"
#include "platform/Log.h"

namespace engine {

bool TweenHandle::IsRunning() const {
    const TweenManager* manager = TweenManager::Find();
    return manager && manager->IsRunning(id_);
}

bool TweenHandle::IsPaused() const {
    const TweenManager* manager = TweenManager::Find();
    return manager && manager->IsPaused(id_);
}

void TweenHandle::Pause() const {
    if (TweenManager* manager = TweenManager::Find()) manager->Pause(id_);
}

void TweenHandle::Resume() const {
    if (TweenManager* manager = TweenManager::Find()) manager->Resume(id_);
}

void TweenHandle::Cancel() const {
    if (TweenManager* manager = TweenManager::Find()) manager->Cancel(id_, false);
}

void TweenHandle::Complete() const {
    if (TweenManager* manager = TweenManager::Find()) manager->Cancel(id_, true);
}

// Returns `next` even when the link was refused, so in a.Then(b).Then(c) the last call still ties
// c to b.
TweenHandle TweenHandle::Then(TweenHandle next) const {
    if (TweenManager* manager = TweenManager::Find())
        manager->Chain(id_, next.id_);
    else
        platform::Log::Error(fmt::format("Tween {} cannot follow tween {}: no tween is running.", next.id_, id_));
    return next;
}

namespace {

// Reports only the lack of a manager; an id that the manager does not know is logged by the
// manager's own add methods.
TweenManager* SequenceManager(int sequence) {
    TweenManager* manager = TweenManager::Find();
    if (!manager)
        platform::Log::Error(fmt::format("Tween sequence {} does not exist; nothing was added.", sequence));
    return manager;
}

}  // namespace

TweenSequence& TweenSequence::Append(TweenHandle tween) {
    if (TweenManager* manager = SequenceManager(id()))
        manager->AddToSequence(id(), tween.id(), TweenManager::Placement::Append, 0);
    return *this;
}

TweenSequence& TweenSequence::Join(TweenHandle tween) {
    if (TweenManager* manager = SequenceManager(id()))
        manager->AddToSequence(id(), tween.id(), TweenManager::Placement::Join, 0);
    return *this;
}

TweenSequence& TweenSequence::Insert(float time, TweenHandle tween) {
    if (TweenManager* manager = SequenceManager(id()))
        manager->AddToSequence(id(), tween.id(), TweenManager::Placement::Insert, time);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (TweenManager* manager = SequenceManager(id())) manager->AddIntervalToSequence(id(), seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (TweenManager* manager = SequenceManager(id())) manager->AddCallbackToSequence(id(), std::move(callback));
    return *this;
}

float TweenSequence::duration() const {
    const TweenManager* manager = TweenManager::Find();
    return manager ? manager->SequenceDuration(id()) : 0.0f;
}

}  // namespace engine

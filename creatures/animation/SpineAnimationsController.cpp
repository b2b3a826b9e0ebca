/*
 * Wraps a skeleton's animation state and keeps one SpineTrack record per track index, holding the
 * entry last set there and its time scale. Playing by SpineAni forwards to the overload taking an
 * asset and an index, which creates the record on first use and then calls the state. Methods look
 * the state up afresh through State() and return null, zero or nothing when the skeleton is gone.
 */
#include "creatures/animation/SpineAnimationsController.h"

#include "engine/core/Time.h"

// A new entry takes over the track's stored scale, so a speed set earlier outlives a change of
// animation. Null simply drops the old entry.
void SpineTrack::setAnimation(std::shared_ptr<engine::TrackEntry> entry) {
    track = std::move(entry);
    if (track) track->timeScale = timeScale;
}

void SpineTrack::pause() {
    // Only the entry is slowed to zero; the stored scale is kept for continueT to restore.
    if (track) track->timeScale = 0;
}

void SpineTrack::continueT() {
    if (track) track->timeScale = timeScale;
}

void SpineTrack::setTimeScale(float scale) {
    timeScale = scale;
    // This also takes effect on a paused track, which then runs at the new scale without
    // continueT.
    if (track) track->timeScale = scale;
}

SpineAnimationsController::SpineAnimationsController(engine::SkeletonComponent* skeleton) : skeletonAnimation(skeleton) {}

engine::AnimationState* SpineAnimationsController::State() const {
    return skeletonAnimation ? skeletonAnimation->state() : nullptr;
}

void SpineAnimationsController::RefreshPose() {
    if (!skeletonAnimation) return;
    // The setup pose comes first, so that nothing posed by a cleared track is left over; Advance
    // then applies what still plays on other tracks.
    if (engine::Skeleton* skeleton = skeletonAnimation->skeleton()) skeleton->SetToSetupPose();
    skeletonAnimation->Advance(engine::Time::deltaTime());
}

SpineTrack& SpineAnimationsController::GetTrackByIndex(int ind) {
    auto found = tracks.find(ind);
    if (found != tracks.end()) return found->second;
    SpineTrack& record = tracks[ind];
    record.index = ind;
    // A new track starts with an empty animation, so its record has an entry for the pause and
    // scale calls to act on.
    if (engine::AnimationState* state = State()) record.setAnimation(state->AddEmptyAnimation(ind, 0, 0));
    return record;
}

std::shared_ptr<engine::TrackEntry> SpineAnimationsController::AddToPlaySequence(const SpineAni& animation, bool loop,
                                                                                 float delay) {
    return AddToPlaySequence(animation.referenceAnimation, animation.index, loop, delay);
}

std::shared_ptr<engine::TrackEntry> SpineAnimationsController::AddToPlaySequence(const AnimationReferenceAsset& animation,
                                                                                 int trackIndex, bool loop, float delay) {
    // Called for its side effect: on first use the track gets its empty animation before the real
    // one is queued. The queued entry goes to the caller and not into the record.
    GetTrackByIndex(trackIndex);
    engine::AnimationState* state = State();
    return state ? state->AddAnimation(trackIndex, animation, loop, delay) : nullptr;
}

std::shared_ptr<engine::TrackEntry> SpineAnimationsController::SetAnimation(const SpineAni& animation, bool loop) {
    return SetAnimation(animation.referenceAnimation, animation.index, loop);
}

std::shared_ptr<engine::TrackEntry> SpineAnimationsController::SetAnimation(const AnimationReferenceAsset& animation,
                                                                            int trackIndex, bool loop) {
    SpineTrack& record = GetTrackByIndex(trackIndex);
    engine::AnimationState* state = State();
    if (!state) return nullptr;
    auto entry = state->SetAnimation(trackIndex, animation, loop);
    // Storing the entry also applies the track's time scale to it. A failed call leaves the old
    // entry in the record.
    if (entry) record.setAnimation(entry);
    return entry;
}

std::shared_ptr<engine::TrackEntry> SpineAnimationsController::PlayEmptyAnimation(int trackIndex) {
    engine::AnimationState* state = State();
    // Replaces the current animation at once, with no mix time; the record is not updated.
    return state ? state->SetEmptyAnimation(trackIndex, 0) : nullptr;
}

void SpineAnimationsController::StopCurrentAnimation(int trackIndex) {
    if (engine::AnimationState* state = State()) state->ClearTrack(trackIndex);
}

void SpineAnimationsController::RemoveAnimation(const SpineAni& animation) {
    engine::AnimationState* state = State();
    if (!state) return;
    // Cleared before RefreshPose, whose Advance would otherwise pose the skeleton with this
    // animation again.
    state->ClearTrack(animation.index);
    SpineTrack& record = GetTrackByIndex(animation.index);
    RefreshPose();
    record.setAnimation(state->AddEmptyAnimation(animation.index, 0, 0));
}

// Keeps the same order as RemoveAnimation, clear, refresh, then empty, but neither creates nor
// updates a record.
void SpineAnimationsController::ResetTrack(int track) {
    engine::AnimationState* state = State();
    if (!state) return;
    state->ClearTrack(track);
    RefreshPose();
    state->AddEmptyAnimation(track, 0, 0);
}

SpineAni SpineAnimationsController::AddRef(const AnimationReferenceAsset& reference, int trackInd) {
    return SpineAni{reference, trackInd};
}

engine::Event<engine::TrackEntry&, const engine::SkeletonEvent&>::Token SpineAnimationsController::AddListener(
    SkeletonEventHandler handler) {
    engine::AnimationState* state = State();
    // Zero stands for no listener, so callers can test the token before removing it.
    return state ? state->event.Add(std::move(handler)) : 0;
}

void SpineAnimationsController::RemoveListener(engine::Event<engine::TrackEntry&, const engine::SkeletonEvent&>::Token token) {
    if (engine::AnimationState* state = State()) state->event.Remove(token);
}

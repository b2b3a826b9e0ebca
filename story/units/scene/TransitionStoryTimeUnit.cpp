/*
 * Joins two inputs that may arrive in either order: "Start" brings the cover down and "Continue"
 * says the graph is ready. Each side raises its own flag and checks the other's, so the later one
 * triggers the black step and the uncover. Both inputs return null, and the outputs run in new
 * flows started through the stored graph handle.
 */
#include "story/units/scene/TransitionStoryTimeUnit.h"

#include "foundation/scene/SceneTransitionManager.h"

namespace {

/// Without a transition manager there is nothing to play: the step is over at once.
void Animate(bool cover, std::function<void()> done) {
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance.get())
        transitions->AnimateTransition(cover, std::move(done));
    else
        done();
}

}  // namespace

// Drops a pending subscription, so that the manager keeps no callback into a destroyed unit.
TransitionStoryTimeUnit::~TransitionStoryTimeUnit() { Unsubscribe(); }

void TransitionStoryTimeUnit::Definition() {
    StartInput = ControlInputPort("Start", [this](engine::Flow& flow) { return EnterStart(flow); },
                                  engine::FlowContinuation::Later);
    ContinueInput = ControlInputPort("Continue", [this](engine::Flow& flow) { return EnterContinue(flow); },
                                     engine::FlowContinuation::Later);
    OnComplete = ControlOutputPort("OnComplete");
    OnBlackOut = ControlOutputPort("OnBlack");
}

const engine::ControlOutput* TransitionStoryTimeUnit::EnterStart(engine::Flow& flow) {
    if (!flow.owner()) return nullptr;
    // Must be stored before the branches below, since an already covered screen can lead straight
    // to starting "OnBlack" through it.
    graphHandle = flow.graphHandle();
    SceneTransitionManager* transitions = SceneTransitionManager::Instance.get();
    // No manager counts as already covered, so the step does not wait.
    TransitionState state = transitions ? transitions->State() : TransitionState::AnimateOutDone;
    if (state == TransitionState::AnimateOutDone) {
        BlackOutComplete();
    } else if (state == TransitionState::AnimateOutStart) {
        // A cover is already playing: wait for it rather than start a second one.
        if (!subscribed_) {
            stateToken_ = transitions->OnSceneTransitionStateChanged.Add(WhileGraphLives<TransitionState>(
                [this](TransitionState changed) { Instance_OnSceneTransitionStateChanged(changed); }));
            subscribed_ = true;
        }
    } else {
        Animate(true, WhileGraphLives([this] { BlackOutComplete(); }));
    }
    return nullptr;
}

void TransitionStoryTimeUnit::Instance_OnSceneTransitionStateChanged(TransitionState state) {
    if (state != TransitionState::AnimateOutDone) return;
    // Unsubscribing first makes this a one-time wait; later state changes no longer reach the
    // unit.
    Unsubscribe();
    BlackOutComplete();
}

void TransitionStoryTimeUnit::BlackOutComplete() {
    if (continueEntered) BlackAndUncover();
    // Raised after the call, so a "Continue" entered again while "OnBlack" is running finds it
    // false and starts no second uncover.
    startAnimFinished = true;
}

const engine::ControlOutput* TransitionStoryTimeUnit::EnterContinue(engine::Flow&) {
    continueEntered = true;
    // If "Continue" comes first, only its flag is kept, and BlackOutComplete() does the rest once
    // the cover is down.
    if (!startAnimFinished) return nullptr;
    BlackAndUncover();
    return nullptr;
}

void TransitionStoryTimeUnit::BlackAndUncover() {
    graphHandle.StartFlow(OnBlackOut);
    Animate(false, WhileGraphLives([this] { graphHandle.StartFlow(OnComplete); }));
}

void TransitionStoryTimeUnit::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance.get())
        transitions->OnSceneTransitionStateChanged.Remove(stateToken_);
}

static const bool registered = engine::FlowUnitTypes().Register<TransitionStoryTimeUnit>("TransitionStoryTimeUnit");

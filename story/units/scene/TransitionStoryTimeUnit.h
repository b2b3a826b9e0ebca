#pragma once
#include "engine/core/Event.h"
#include "engine/flowgraph/Flow.h"
#include "engine/flowgraph/FlowGraphHandle.h"
#include "engine/flowgraph/FlowUnit.h"

enum class TransitionState;

/// Covers the screen with the scene-transition cover (no scene is loaded), lets the graph change
/// the house behind it at "OnBlack" once "Continue" has been entered too, then uncovers and goes
/// on at "OnComplete". Covers and uncovers once per run.
class TransitionStoryTimeUnit : public engine::FlowUnit {
public:
    engine::ControlInput* StartInput = nullptr;
    engine::ControlInput* ContinueInput = nullptr;
    engine::ControlOutput* OnComplete = nullptr;
    engine::ControlOutput* OnBlackOut = nullptr;
    engine::FlowGraphHandle graphHandle;
    bool continueEntered = false;
    bool startAnimFinished = false;

    ~TransitionStoryTimeUnit() override;

    void Definition() override;
    const engine::ControlOutput* EnterStart(engine::Flow& flow);
    const engine::ControlOutput* EnterContinue(engine::Flow& flow);
    void Instance_OnSceneTransitionStateChanged(TransitionState state);
    void BlackOutComplete();

private:
    /// "OnBlack" in a new flow, then the uncover, then "OnComplete" in a new flow.
    void BlackAndUncover();
    void Unsubscribe();

    int stateToken_ = 0;
    bool subscribed_ = false;
};

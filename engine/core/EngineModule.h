#pragma once

namespace engine {

/// A facility the frame loop drives (physics, tweens, input, HTTP polling...). Modules are made
/// on first use through Engine::Module<T>() and called in the order they were made.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Frame stage 2, after the main-thread queue.
    virtual void OnMainThreadWork() {}
    /// Frame stage 5, after the fixed hooks of each fixed step.
    virtual void OnFixedStep(float fixedDeltaTime) {}
    /// Frame stage 6.
    virtual void OnInput() {}
    /// Frame stage 9: tweens, agents, animators and skeletons advance.
    virtual void OnAnimate(float deltaTime, float unscaledDeltaTime) {}
    /// Frame stage 11.
    virtual void OnRender() {}
    /// Before a single-mode load destroys the old scene's objects.
    virtual void OnSceneUnloading() {}
};

}  // namespace engine

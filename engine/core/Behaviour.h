#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class Collider2D;
struct Collision;
struct Collision2D;

/// A component with a lifecycle. The engine calls, in this order:
///  Awake        once, when the object is first active (for a scene or template: after the whole
///               tree exists);
///  OnEnable     each time it becomes enabled and active in the hierarchy;
///  Start        once, before its first Update (at the next first-frame stage);
///  FixedUpdate  every fixed step; Update, then LateUpdate, every frame while enabled and active;
///  OnDisable    when it is disabled, deactivated or destroyed while enabled;
///  OnDestroy    once, when destroyed (at the end-of-frame sweep, or at once for DestroyImmediate).
/// Deactivating its object stops its routines; disabling it does not (as game code expects).
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isBehaviour() const override { return true; }

    /// Order among behaviours in each stage; lower first, ties by creation order.
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    /// On the behaviours of an enabled camera's object, in each frame's render stage, just before
    /// and just after that camera draws (cameras in depth order). A camera's own Render() call
    /// does not raise them.
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerStay2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionStay2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}

    /// Starts a routine owned by this behaviour; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    /// Starts a routine under `key` ("track 2"), first stopping the one this behaviour already runs
    /// under that key, so a new request replaces the old one and its pending callbacks.
    RoutineHandle StartRoutine(const std::string& key, Routine routine);
    /// Stops the routine under `key`, if one runs.
    void StopRoutine(const std::string& key);
    /// The routine running under `key`, or 0.
    RoutineHandle RoutineUnder(const std::string& key) const;

    /// Calls `call` after `delay` seconds of scaled time, under `name` (replacing nothing:
    /// several calls may share a name). Cancelled with the behaviour's destruction.
    void Invoke(const std::string& name, float delay, std::function<void()> call);
    /// Like Invoke, then again every `interval` seconds.
    void InvokeRepeating(const std::string& name, float delay, float interval, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    /// Anonymous delayed call; returns a handle for CancelDelayedCall.
    int DelayedCall(float delay, std::function<void()> call, bool unscaled = false);
    void CancelDelayedCall(int handle);

private:
    friend class Engine;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool ticking_ = false;       // started and enableCalled_: the frame stages call it
    bool destroyCalled_ = false;
    // The frame stages with a per-behaviour hook, each with its own list in the engine.
    enum Stage { kUpdate, kLateUpdate, kFixedUpdate, kStageCount };
    // Which per-frame hooks the class overrides; only those stages list it.
    bool overrides_[kStageCount] = {true, true, true};
    // Place in the engine's behaviour list and in each stage list (-1: not listed), so removal
    // is a store, not a search.
    int slot_ = -1;
    int stageSlot_[kStageCount] = {-1, -1, -1};
    long long creationSeq_ = 0;
    std::vector<std::pair<std::string, RoutineHandle>> keyedRoutines_;
};

}  // namespace engine

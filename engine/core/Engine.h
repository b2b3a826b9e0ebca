#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

/// Frame-time settings and counters of one engine.
struct TimeState {
    float unscaledDeltaTime = 0;
    float deltaTime = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    float fixedDeltaTime = 0.02f;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedAccumulator = 0;
    long long frameCount = 0;
    bool inFixedStep = false;
};

/// The engine: owns every object, runs frames, schedules routines and delayed calls.
/// One engine is current at a time (tests make a fresh one each).
///
/// A frame (Step) runs: time; main-thread queue; scene activation; Start of new behaviours;
/// fixed steps with physics; input; Update; routines and delayed calls; animation; LateUpdate;
/// render; end-of-frame waits; the destroy sweep.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    /// Runs one frame of `unscaledDeltaTime` seconds.
    void Step(float unscaledDeltaTime);

    TimeState& time() { return time_; }

    // Objects
    GameObject* CreateObject(const std::string& name, Transform* parent);
    /// Marks for destruction at the end of the frame (or at the first sweep after `delay` scaled seconds).
    void Destroy(Object* object, float delay = 0);
    void DestroyImmediate(Object* object);
    void KeepAcrossScenes(GameObject* object);
    Scene* activeScene() const { return activeScene_; }
    Scene* keptScene() const { return keptScene_.get(); }
    /// Every live object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->IsMarkedForDestroy() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (auto& o : objects_) {
            if (o->IsMarkedForDestroy() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }

    /// The module of type T, made on first use.
    template <class T> T& Module() {
        for (auto& [type, module] : modules_)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*module);
        auto made = std::make_unique<T>();
        T& ref = *made;
        modules_.emplace_back(std::type_index(typeid(T)), std::move(made));
        return ref;
    }
    template <class T> T* FindModule() const {
        for (auto& [type, module] : modules_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(module.get());
        return nullptr;
    }

    // Routines and delayed calls (normally reached through Behaviour)
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Behaviour* owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    int runningRoutineCount() const;
    int AddDelayedCall(const Object* owner, const std::string& name, float delay, float interval, bool unscaled,
                       std::function<void()> call);
    void CancelDelayedCalls(const Object* owner, const std::string* name);
    void CancelDelayedCall(int handle);
    bool HasDelayedCall(const Object* owner, const std::string& name) const;

    /// Application focus and quit reach every behaviour and the listeners below.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    Event<bool> applicationPaused;
    Event<> applicationQuitting;

    /// While a batch is open, Awake/OnEnable of new behaviours wait until it closes, so a whole
    /// scene or template exists before any of its objects wakes.
    void BeginBatch();
    void EndBatch();

    // Called by GameObject and Behaviour.
    void OnComponentAdded(Component* component);
    void OnActiveChanged(GameObject* object, bool wasActiveInHierarchy);
    void OnBehaviourEnabledChanged(Behaviour* behaviour);
    void AddRoot(GameObject* object);

    // Scene loading (used by SceneManager).
    std::shared_ptr<AsyncOperation> BeginSceneLoad(int buildIndex, LoadSceneMode mode);
    /// Builds the scene at `buildIndex` now, as the first scene (no load wait).
    void LoadFirstScene(int buildIndex);

private:
    // A routine and, while it is suspended, what it waits for (taken from its promise when the
    // resume returns), so the frame's passes test waits without reaching into coroutine frames.
    struct RoutineEntry {
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        double until = 0;      // Scaled, Realtime: the time it resumes at
        long long frame = 0;   // frame in which it suspended
        RoutineHandle id = 0;
        RoutineHandle parent = 0;
        int predicate = -1;    // Predicate: its slot in predicates_
        RoutineWait::Kind wait = RoutineWait::Kind::None;  // Running while it runs, None once finished
        bool finished = false;
        bool hasChildren = false;  // it has waited on a routine, which a stop must end too
    };
    struct Predicate {
        std::function<bool()> test;
        bool negate = false;  // resumes when it turns false (WaitWhile)
    };
    struct DelayedCall;
    struct PendingLoad {
        std::shared_ptr<AsyncOperation> operation;
        int buildIndex = 0;
        LoadSceneMode mode = LoadSceneMode::Single;
    };

    void RunFixedSteps();
    void RunStarts();
    void RunUpdates(bool late);
    void ResumeFrameWaits();
    bool PredicateReady(size_t index);
    /// The end-of-frame or fixed-step pass.
    void ResumeRoutines(RoutineWait::Kind pass);
    void ResumeEntry(size_t index);
    void TakeWait(RoutineEntry& entry, const RoutineWait& wait);
    void HoldPredicate(RoutineHandle id, std::function<bool()> test, bool negate);
    void ReleasePredicate(RoutineEntry& entry);
    void EndEntry(size_t index, Routine::Handle handle);
    void StopChildren(size_t index);
    void RunDelayedCalls();
    void ProcessSceneLoads();
    void ActivateScene(PendingLoad& load);
    void Sweep(bool finalSweep);
    void WakeBehaviour(Behaviour* behaviour);
    void EnableBehaviour(Behaviour* behaviour);
    void DisableBehaviour(Behaviour* behaviour);
    void CollectBehaviours(GameObject* object, std::vector<Behaviour*>& out) const;
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void RemoveObjectStorage(GameObject* object);
    void SortBehaviours();
    void AddToStages(Behaviour* behaviour);
    void RemoveBehaviour(Behaviour* behaviour);
    /// Index of the routine with `id` in routines_, or routines_.size().
    size_t FindRoutine(RoutineHandle id) const;

    TimeState time_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // execution order; nullptr where removed
    // Per frame stage (Behaviour::Stage), the behaviours that override its hook, in execution order.
    std::vector<Behaviour*> stageBehaviours_[Behaviour::kStageCount];
    bool behavioursDirty_ = false;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Behaviour>> pendingWake_;
    int batchDepth_ = 0;
    long long nextCreationSeq_ = 1;
    std::vector<std::pair<Ref<Object>, double>> pendingDestroy_;
    std::vector<RoutineEntry> routines_;  // ascending ids; finished ones leave at the sweep
    bool routinesFinished_ = false;       // some entry awaits the sweep
    RoutineHandle nextRoutine_ = 1;
    // What routines waiting on a predicate test each frame, in slots that are reused; a deque, so
    // a predicate that starts routines waiting on predicates does not move itself while it runs.
    std::deque<Predicate> predicates_;
    std::vector<int> freePredicates_;
    int endOfFrameWaiters_ = 0;
    int fixedStepWaiters_ = 0;
    std::vector<std::unique_ptr<DelayedCall>> delayedCalls_;
    int nextDelayedCall_ = 1;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineModule>>> modules_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> retiredScenes_;
    std::unique_ptr<Scene> keptScene_;
    Scene* activeScene_ = nullptr;
    std::vector<std::unique_ptr<PendingLoad>> loads_;
    int nextSceneId_ = 1;
    bool destroying_ = false;
    Engine* previous_ = nullptr;

    friend class Time;
    friend class SceneManager;
    friend struct Routine::promise_type;
};

/// Shorthands for the current engine.
inline void Destroy(Object* object, float delay = 0) { Engine::Current().Destroy(object, delay); }
inline void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }
inline void KeepAcrossScenes(GameObject* object) { Engine::Current().KeepAcrossScenes(object); }
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine

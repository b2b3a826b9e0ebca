/*
 * Drives the game: it owns the objects, steps time, and calls the hooks of behaviours, the
 * modules, the routines and the delayed calls in a fixed order each frame. Hooks may create,
 * disable or destroy things while lists are being walked, so removal mostly leaves a null or a
 * flag behind, and SortBehaviours and Sweep tidy up at set points. Routines live in a list sorted
 * by id and are reached by index, since their code can grow that list. Destruction runs the hooks
 * first and frees storage afterwards.
 */
#include "engine/core/Engine.h"

#include "engine/core/GuardedCall.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <typeinfo>
#include <utility>

#include "engine/core/Time.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/tasks/MainThreadQueue.h"

namespace engine {
namespace {

// Each engine remembers the one before it and puts it back when destroyed, so engines must be
// destroyed in reverse order of creation.
Engine* current = nullptr;

// Waits that end on a time compare with a little slack, so stepped float frames land on the
// frame a person would expect (ten 0.1 s frames make one second).
constexpr double kTimeSlack = 1e-5;


void LogHookException(Behaviour* behaviour, const char* hook) { LogCaughtException(HookContext(behaviour, hook)); }

// Calls `hook` on every started, enabled behaviour of a stage list (those overriding the hook).
// One try block around the whole loop keeps the common path free of per-call exception setup;
// after a throw the loop goes on with the next behaviour.
template <class Ready, class Call>
void RunHook(std::vector<Behaviour*>& behaviours, const char* hook, Ready ready, Call call) {
    // The index lives outside the try block so that it survives a throw, and it is used instead of
    // an iterator because a hook may add components and so move the list.
    size_t i = 0;
    while (i < behaviours.size()) {
        Behaviour* current = nullptr;
        try {
            for (; i < behaviours.size(); ++i) {
                Behaviour* b = behaviours[i];
                // RemoveBehaviour leaves null slots, which stay until the next sort.
                if (!b || !ready(b)) continue;
                current = b;
                call(b);
            }
        } catch (...) {
            LogHookException(current, hook);
            // The index still stands at the behaviour that threw; without this step it would be
            // called again forever.
            ++i;
        }
    }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
// The final overrider of a hook, through g++'s bound-member-function extension.
using HookFunction = void (*)(Behaviour*);
// Gives the address of the function that a virtual call on this object would reach.
template <class Hook>
HookFunction Resolve(Behaviour* b, Hook hook) {
    return reinterpret_cast<HookFunction>(b->*hook);
}
#pragma GCC diagnostic pop
template <class Hook>
bool Overrides(Behaviour* b, Hook hook) {
    // A plain Behaviour supplies the addresses of the empty base hooks; a different address means
    // that the class overrides the hook.
    static Behaviour probe;
    return Resolve(b, hook) != Resolve(&probe, hook);
}
#else
// Without the extension every behaviour is listed in every stage: the empty base hooks get called,
// which costs time but changes no result.
template <class Hook>
bool Overrides(Behaviour*, Hook) {
    return true;
}
#endif

}  // namespace

// One pending call. `due` is read against the scaled or the real clock, as `unscaled` says, and an
// interval above 0 makes the call repeat. A cancelled entry is only flagged; Sweep frees it.
struct Engine::DelayedCall {
    int id = 0;
    const Object* owner = nullptr;
    std::weak_ptr<LifeToken> ownerLife;
    std::string name;
    double due = 0;
    float interval = 0;
    bool unscaled = false;
    long long addedFrame = 0;
    std::function<void()> call;
    bool cancelled = false;
};


Engine::Engine() : previous_(current) {
    current = this;
    // The kept scene is held apart from scenes_, while the untitled scene goes into that list and
    // is active, so new root objects have a scene from the start.
    keptScene_ = std::make_unique<Scene>();
    keptScene_->name_ = "DontDestroyOnLoad";
    keptScene_->loaded_ = true;
    keptScene_->id_ = nextSceneId_++;
    auto untitled = std::make_unique<Scene>();
    untitled->name_ = "Untitled";
    untitled->loaded_ = true;
    untitled->id_ = nextSceneId_++;
    activeScene_ = untitled.get();
    scenes_.push_back(std::move(untitled));
    platform::Log::SetMainThread();
}

Engine::~Engine() {
    // The order matters: objects go first, while modules and routines still exist for their
    // OnDisable and OnDestroy hooks, and `current` changes last, because those hooks reach the
    // engine through Current().
    destroying_ = true;
    // The roots are gathered before any hook runs, since hooks may change objects_. DestroyNow
    // takes the children along with each root.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform()->parent()) roots.push_back(o.get());
    for (GameObject* root : roots) DestroyNow(root);
    objects_.clear();
    // The handle is emptied before its frame is destroyed, so a destructor in the frame that stops
    // this routine finds nothing left to destroy.
    for (size_t i = 0; i < routines_.size(); ++i)
        if (Routine::Handle h = std::exchange(routines_[i].handle, {})) h.destroy();
    routines_.clear();
    predicates_.clear();
    modules_.clear();
    current = previous_;
}

Engine& Engine::Current() {
    if (!current) {
        platform::Log::Error("No engine is running; create an engine::Engine before using objects.");
        std::terminate();
    }
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

// ---- frame ----

void Engine::Step(float unscaledDeltaTime) {
    // This engine is current for the whole frame, so objects stepped here reach their own engine
    // even when another was created later.
    Engine* previous = current;
    current = this;
    TimeState& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = std::max(0.0f, unscaledDeltaTime);
    // Only scaled time is capped. With a maximum of 0.1 and a time scale of 2, a 0.5 s frame gives
    // a deltaTime of 0.2, while unscaledDeltaTime stays 0.5.
    t.deltaTime = std::min(t.unscaledDeltaTime, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
    t.realtime += t.unscaledDeltaTime;

    // Queued work from outside the frame is delivered before game code runs, so this frame's hooks
    // already see its results.
    platform::Log::DeliverPending();
    platform::MainThreadQueue::Drain();
    if (platform::HttpClient& http = platform::HttpClient::Default(); http.pendingCount() > 0) http.Poll();
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i].second->OnMainThreadWork();

    ProcessSceneLoads();
    // Starts come before the fixed steps, so a behaviour gets Start ahead of its first FixedUpdate
    // as well as its first Update.
    RunStarts();
    RunFixedSteps();
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i].second->OnInput();
    RunUpdates(false);
    // Routines and delayed calls run between Update and LateUpdate: they see what Update did, and
    // LateUpdate sees what they did.
    ResumeFrameWaits();
    RunDelayedCalls();
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i].second->OnAnimate(t.deltaTime, t.unscaledDeltaTime);
    RunUpdates(true);
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i].second->OnRender();
    ResumeRoutines(RoutineWait::Kind::EndOfFrame);
    // Last in the frame, so an object passed to Destroy without a delay stays usable through the
    // remaining stages.
    Sweep(false);
    // With no engine current before the step, this one stays current.
    current = previous ? previous : this;
}

void Engine::SortBehaviours() {
    if (!behavioursDirty_) return;
    std::erase(behaviours_, nullptr);
    // Lower execution order first, then creation order: behaviours created as 1, 2, 3 with orders
    // 0, -5, 0 run as 2, 1, 3.
    std::stable_sort(behaviours_.begin(), behaviours_.end(), [](const Behaviour* a, const Behaviour* b) {
        int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
        return oa != ob ? oa < ob : a->creationSeq_ < b->creationSeq_;
    });
    // The stage lists are rebuilt from the sorted list, which gives them the same order, drops
    // their null slots and renews the slot numbers that RemoveBehaviour relies on. RunStarts calls
    // this before the frame's stages walk the lists.
    for (auto& list : stageBehaviours_) list.clear();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        behaviours_[i]->slot_ = static_cast<int>(i);
        AddToStages(behaviours_[i]);
    }
    behavioursDirty_ = false;
}

void Engine::AddToStages(Behaviour* b) {
    for (int stage = 0; stage < Behaviour::kStageCount; ++stage) {
        if (!b->overrides_[stage]) continue;
        // The slot is the index that the next push_back fills, so it must be taken first.
        b->stageSlot_[stage] = static_cast<int>(stageBehaviours_[stage].size());
        stageBehaviours_[stage].push_back(b);
    }
}

void Engine::RemoveBehaviour(Behaviour* b) {
    // The slot is nulled, not erased: erasing would shift the slots stored in other behaviours and
    // upset a RunHook pass that is walking the list.
    if (b->slot_ >= 0) behaviours_[b->slot_] = nullptr;
    b->slot_ = -1;
    for (int stage = 0; stage < Behaviour::kStageCount; ++stage) {
        if (b->stageSlot_[stage] >= 0) stageBehaviours_[stage][b->stageSlot_[stage]] = nullptr;
        b->stageSlot_[stage] = -1;
    }
    behavioursDirty_ = true;
}

void Engine::RunStarts() {
    SortBehaviours();
    std::vector<Ref<Behaviour>> pending;
    // Taking the list first means that behaviours enabled by a Start are queued for the next
    // frame's pass.
    pending.swap(pendingStart_);
    std::stable_sort(pending.begin(), pending.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        // Destroyed behaviours sort to the end, so their order is never asked for and the
        // comparison stays consistent.
        if (!a || !b) return static_cast<bool>(a) && !b;
        int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
        return oa != ob ? oa < ob : a->creationSeq_ < b->creationSeq_;
    });
    for (auto& ref : pending) {
        Behaviour* b = ref.get();
        // A behaviour switched off and on before its first frame is queued twice, and the started_
        // test lets only one entry through. One that is disabled now is skipped; EnableBehaviour
        // queues it again later.
        if (!b || b->started_ || !b->enableCalled_) continue;
        b->started_ = true;
        // Set before the call, so a Start that throws still leaves the behaviour updating, and a
        // Start that disables its own behaviour has the last word.
        b->ticking_ = true;
        CallGuarded(b, "Start", [b] { b->Start(); });
    }
}

void Engine::RunFixedSteps() {
    TimeState& t = time_;
    t.fixedAccumulator += t.deltaTime;
    // Whole steps are taken and the rest is carried over: 0.05 s with a step of 0.02 runs two
    // steps and keeps 0.01. The slack accepts a step that rounding left just short, and the test
    // for a positive step prevents an endless loop.
    while (t.fixedAccumulator + kTimeSlack >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = true;
        RunHook(
            stageBehaviours_[Behaviour::kFixedUpdate], "FixedUpdate",
            [](Behaviour* b) { return b->ticking_; }, [](Behaviour* b) { b->FixedUpdate(); });
        for (size_t i = 0; i < modules_.size(); ++i) modules_[i].second->OnFixedStep(t.fixedDeltaTime);
        // Cleared before the routines resume, so code after a fixed-step wait runs outside the
        // fixed step but after the modules have done theirs.
        t.inFixedStep = false;
        ResumeRoutines(RoutineWait::Kind::FixedStep);
    }
}

void Engine::RunUpdates(bool late) {
    auto ready = [](Behaviour* b) { return b->ticking_; };
    if (late)
        RunHook(stageBehaviours_[Behaviour::kLateUpdate], "LateUpdate", ready, [](Behaviour* b) { b->LateUpdate(); });
    else
        RunHook(stageBehaviours_[Behaviour::kUpdate], "Update", ready, [](Behaviour* b) { b->Update(); });
}

// ---- objects and lifecycle ----

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = object.get();
    // objects_ owns the object; the returned pointer is valid only until its storage is released
    // after destruction.
    objects_.push_back(std::move(object));
    if (parent) {
        raw->transform()->SetParent(parent, false);
    } else {
        raw->scene_ = activeScene_;
    }
    return raw;
}

void Engine::AddRoot(GameObject* object) {
    // An object that already belongs to a scene keeps it.
    if (!object->scene_) object->scene_ = activeScene_;
}

void Engine::OnComponentAdded(Component* component) {
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b) return;
    b->creationSeq_ = nextCreationSeq_++;
    b->overrides_[Behaviour::kUpdate] = Overrides(b, &Behaviour::Update);
    b->overrides_[Behaviour::kLateUpdate] = Overrides(b, &Behaviour::LateUpdate);
    b->overrides_[Behaviour::kFixedUpdate] = Overrides(b, &Behaviour::FixedUpdate);
    // Listed at once, even when inactive or not yet started; the hooks pass over it until ticking_
    // is set. The dirty flag has it sorted into place at the next RunStarts.
    b->slot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    AddToStages(b);
    behavioursDirty_ = true;
    if (!b->gameObject()->activeInHierarchy()) return;
    // Inside a batch the Awake waits for EndBatch, so that it can find the whole tree.
    if (batchDepth_ > 0) {
        pendingWake_.emplace_back(b);
        return;
    }
    WakeBehaviour(b);
    EnableBehaviour(b);
}

void Engine::WakeBehaviour(Behaviour* b) {
    if (b->awoken_) return;
    // Set before the call, so Awake runs once even if it throws or leads back here.
    b->awoken_ = true;
    CallGuarded(b, "Awake", [b] { b->Awake(); });
}

void Engine::EnableBehaviour(Behaviour* b) {
    if (!b->awoken_) WakeBehaviour(b);
    // Tested after Awake, which may itself have disabled the behaviour, deactivated its object or
    // destroyed it.
    if (b->enableCalled_ || b->destroyCalled_ || !b->enabled_ || !b->gameObject()->activeInHierarchy()) return;
    b->enableCalled_ = true;
    // A behaviour enabled for the first time does not tick until RunStarts has called its Start;
    // one that has started ticks again at once.
    b->ticking_ = b->started_;
    CallGuarded(b, "OnEnable", [b] { b->OnEnable(); });
    // Queued even if OnEnable just disabled the behaviour, as RunStarts checks enableCalled_
    // again.
    if (!b->started_) pendingStart_.emplace_back(b);
}

void Engine::DisableBehaviour(Behaviour* b) {
    if (!b->enableCalled_) return;
    // Cleared before the call, so each OnEnable is matched by one OnDisable even when that hook
    // disables or destroys the behaviour again.
    b->enableCalled_ = false;
    b->ticking_ = false;
    CallGuarded(b, "OnDisable", [b] { b->OnDisable(); });
}

void Engine::CollectBehaviours(GameObject* object, std::vector<Behaviour*>& out) const {
    for (auto& c : object->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
    // A child that is inactive itself is left out with everything below it, because a change
    // further up does not alter its state.
    for (Transform* child : object->transform()->children())
        if (child->gameObject()->activeSelf()) CollectBehaviours(child->gameObject(), out);
}

void Engine::OnActiveChanged(GameObject* object, bool wasActiveInHierarchy) {
    bool now = object->activeInHierarchy();
    // What counts is the state in the hierarchy: activating an object under an inactive parent
    // changes nothing yet.
    if (now == wasActiveInHierarchy) return;
    std::vector<Behaviour*> affected;
    CollectBehaviours(object, affected);
    // Held as Refs, because a hook called for one behaviour may destroy another further on.
    std::vector<Ref<Behaviour>> refs(affected.begin(), affected.end());
    for (auto& ref : refs) {
        Behaviour* b = ref.get();
        if (!b) continue;
        if (now) {
            if (batchDepth_ > 0 && !b->awoken_) {
                pendingWake_.emplace_back(b);
                continue;
            }
            WakeBehaviour(b);
            EnableBehaviour(b);
        } else {
            // Routines are stopped here even for a disabled behaviour, since disabling alone
            // leaves them running.
            StopRoutinesOf(b);
            DisableBehaviour(b);
        }
    }
}

void Engine::OnBehaviourEnabledChanged(Behaviour* b) {
    if (b->enabled_) {
        // A behaviour that has not had its Awake is left alone; the code that wakes it enables it
        // afterwards.
        if (b->gameObject()->activeInHierarchy() && b->awoken_) EnableBehaviour(b);
    } else {
        DisableBehaviour(b);
    }
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
    // Batches nest and only the outermost end goes on; an end without a begin is ignored.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<Ref<Behaviour>> wake;
    // The depth is 0 by now, so components added by these hooks wake at once and do not touch the
    // list being walked.
    wake.swap(pendingWake_);
    for (auto& ref : wake) {
        Behaviour* b = ref.get();
        if (b && b->gameObject()->activeInHierarchy()) WakeBehaviour(b);
        // Fetched again because Awake may have destroyed the behaviour. Each one gets its Awake
        // and OnEnable together before the next is woken.
        b = ref.get();
        if (b && b->gameObject()->activeInHierarchy()) EnableBehaviour(b);
    }
}

void Engine::Destroy(Object* object, float delay) {
    if (!object) return;
    if (dynamic_cast<Transform*>(object)) {
        platform::Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead.");
        return;
    }
    // An object with a delay is not marked until it is really destroyed.
    if (delay <= 0) object->markedForDestroy_ = true;
    // The delay counts in scaled time: at time 10, a delay of 2 falls due at 12, and a time scale
    // of 0 holds it back.
    pendingDestroy_.emplace_back(Ref<Object>(object), time_.time + std::max(0.0f, delay));
}

void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyNow(go);
        // The storage goes before this returns, so pointers to the object or its components must
        // not be used afterwards.
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(component)) {
            platform::Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead.");
            return;
        }
        DestroyComponentNow(component);
    }
}

void Engine::DestroyNow(GameObject* object) {
    if (object->destroyed_) return;
    // Gather the whole subtree first, so hooks that change the tree cannot skip anyone.
    std::vector<GameObject*> subtree{object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform()->children()) subtree.push_back(child->gameObject());
    std::vector<Behaviour*> behaviours;
    for (GameObject* o : subtree) {
        // The whole subtree is flagged before any hook runs, so a hook that destroys one of these
        // objects again returns at once.
        o->destroyed_ = true;
        o->markedForDestroy_ = true;
        for (auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    }
    // Every OnDisable in the subtree runs before the first OnDestroy, with routines and delayed
    // calls already gone, so no callback reaches a half-destroyed object.
    for (Behaviour* b : behaviours) {
        StopRoutinesOf(b);
        CancelDelayedCalls(b, nullptr);
        DisableBehaviour(b);
    }
    for (Behaviour* b : behaviours) {
        // OnDestroy is paired with Awake: a behaviour that never woke gets neither.
        if (b->awoken_ && !b->destroyCalled_) {
            b->destroyCalled_ = true;
            CallGuarded(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
    }
    for (Behaviour* b : behaviours) RemoveBehaviour(b);
    // Only the top object is unlinked; the links inside the subtree remain and go with its
    // storage.
    if (Transform* parent = object->transform()->parent()) parent->RemoveChild(object->transform());
    object->transform()->parent_ = nullptr;
    // Storage is released by the caller's compaction of objects_ (destroyed_ flag).
}

void Engine::DestroyComponentNow(Component* component) {
    GameObject* owner = component->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        StopRoutinesOf(b);
        CancelDelayedCalls(b, nullptr);
        DisableBehaviour(b);
        if (b->awoken_ && !b->destroyCalled_) {
            b->destroyCalled_ = true;
            CallGuarded(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
        RemoveBehaviour(b);
    }
    auto& list = owner->components_;
    // Searched for after the hooks, which may have changed the list. Until the erase the component
    // is still attached, so its OnDestroy can reach its object.
    auto it = std::find_if(list.begin(), list.end(), [component](auto& c) { return c.get() == component; });
    if (it != list.end()) list.erase(it);
}

void Engine::Sweep(bool finalSweep) {
    if (!pendingDestroy_.empty()) {
        std::vector<std::pair<Ref<Object>, double>> due;
        std::vector<std::pair<Ref<Object>, double>> later;
        for (auto& entry : pendingDestroy_) {
            if (!entry.first) continue;
            if (finalSweep || entry.second <= time_.time + kTimeSlack)
                due.push_back(entry);
            else
                later.push_back(entry);
        }
        // Swapped before anything is destroyed, so a Destroy call made by an OnDestroy hook lands
        // in the new list and waits for the next sweep.
        pendingDestroy_.swap(later);
        bool anyObject = false;
        for (auto& entry : due) {
            Object* target = entry.first.get();
            // An earlier entry may have taken this one with it.
            if (!target) continue;
            if (auto* go = dynamic_cast<GameObject*>(target)) {
                DestroyNow(go);
                anyObject = true;
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                DestroyComponentNow(component);
            }
        }
        // Storage is released once, after all the due entries, so the objects stay in memory while
        // the hooks run.
        if (anyObject) std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    }
    if (routinesFinished_) {
        std::erase_if(routines_, [](const RoutineEntry& r) {
            // A routine stopped in the middle of its own resume is finished but still Running. Its
            // entry must stay, because EndEntry uses it when that resume returns.
            return r.finished && r.wait != RoutineWait::Kind::Running;
        });
        routinesFinished_ = std::any_of(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return r.finished; });
    }
    // Cancelled calls are freed here and not when they are cancelled, which keeps the pointers
    // gathered by RunDelayedCalls valid.
    std::erase_if(delayedCalls_, [](const std::unique_ptr<DelayedCall>& d) { return d->cancelled; });
    retiredScenes_.clear();
}

void Engine::KeepAcrossScenes(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform()->root();
    if (root != object->transform()) {
        platform::Log::Warning("KeepAcrossScenes only works for root objects; keeping its root \"" +
                               root->gameObject()->name() + "\".");
    }
    // Only the root's own scene_ is set.
    root->gameObject()->scene_ = keptScene_.get();
}

// ---- routines ----

size_t Engine::FindRoutine(RoutineHandle id) const {
    // Entries are appended with rising ids and only the sweep removes them, so the list stays
    // sorted by id.
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const RoutineEntry& e, RoutineHandle h) { return e.id < h; });
    // Not found is reported as the list's size. With ids 3, 5, 8, looking for 5 gives 1, while 6
    // lands on 8, does not match and gives 3.
    return it != routines_.end() && it->id == id ? static_cast<size_t>(it - routines_.begin()) : routines_.size();
}

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
    // From here on the frame belongs to the engine, so each way out must either store the handle
    // or destroy it.
    Routine::Handle handle = routine.Release();
    if (!handle) return 0;
    if (owner && !owner->gameObject()->activeInHierarchy()) {
        platform::Log::Warning("Routine couldn't be started because the game object '" + owner->name() +
                               "' is inactive!");
        handle.destroy();
        return 0;
    }
    RoutineHandle id = nextRoutine_++;
    RoutineEntry& e = routines_.emplace_back();
    e.handle = handle;
    e.owner = owner;
    e.id = id;
    // The promise carries the id so that waits inside the routine can find its entry.
    handle.promise().id = id;
    // The routine runs up to its first wait now, so it may be over before the caller gets the id.
    // `e` must not be used after this.
    ResumeEntry(routines_.size() - 1);
    return id;
}

// Entries are reached by index, never held across a resume or a destroy: the routine's code may
// start routines and so move the list. The frame pass inlines the same steps.
void Engine::ResumeEntry(size_t index) {
    RoutineEntry* e = &routines_[index];
    if (e->finished) return;
    Routine::Handle handle = e->handle;
    // Marks the frame as executing, so that StopRoutine does not destroy it under its own code.
    e->wait = RoutineWait::Kind::Running;
    handle.resume();
    e = &routines_[index];
    // `finished` is set here when the routine was stopped during this resume; EndEntry then frees
    // the frame.
    if (e->finished || handle.done()) return EndEntry(index, handle);
    TakeWait(*e, handle.promise().wait);
}

// A suspended routine's wait, from its promise into its entry.
void Engine::TakeWait(RoutineEntry& e, const RoutineWait& w) {
    e.wait = w.kind;
    // The frame pass skips entries stamped with the current frame, so even a wait of 0 seconds
    // lasts until the next frame.
    e.frame = time_.frameCount;
    switch (w.kind) {
        // The end time is fixed once: a wait of 0.5 begun at time 3 ends at 3.5, and a negative
        // wait counts as 0.
        case RoutineWait::Kind::Scaled: e.until = time_.time + std::max(0.0f, w.seconds); break;
        case RoutineWait::Kind::Realtime: e.until = time_.realtime + std::max(0.0f, w.seconds); break;
        case RoutineWait::Kind::EndOfFrame: ++endOfFrameWaiters_; break;
        case RoutineWait::Kind::FixedStep: ++fixedStepWaiters_; break;
        default: break;
    }
}

// The predicate goes with what it captured; its slot is used again.
void Engine::ReleasePredicate(RoutineEntry& entry) {
    if (entry.predicate < 0) return;
    predicates_[static_cast<size_t>(entry.predicate)].test = nullptr;
    freePredicates_.push_back(entry.predicate);
    entry.predicate = -1;
}

void Engine::HoldPredicate(RoutineHandle id, std::function<bool()> test, bool negate) {
    size_t i = FindRoutine(id);
    // The caller suspends whatever happens here, and a stopped routine's frame is destroyed when
    // control returns to ResumeEntry or the frame pass.
    if (i == routines_.size() || routines_[i].finished) return;  // stopped: it never resumes
    RoutineEntry& e = routines_[i];
    ReleasePredicate(e);
    // Slots are reused, so predicates_ grows only to the largest number of predicate waits held at
    // one time.
    if (freePredicates_.empty()) {
        e.predicate = static_cast<int>(predicates_.size());
        predicates_.emplace_back();
    } else {
        e.predicate = freePredicates_.back();
        freePredicates_.pop_back();
    }
    Predicate& p = predicates_[static_cast<size_t>(e.predicate)];
    p.test = std::move(test);
    p.negate = negate;
}

// A routine that ran to its end, threw, or was stopped while it ran: its frame goes, and a parent
// waiting on it goes on.
void Engine::EndEntry(size_t index, Routine::Handle handle) {
    RoutineEntry& e = routines_[index];
    // Emptied first, so a destructor in the frame that stops routines cannot destroy this frame a
    // second time.
    e.handle = {};
    e.wait = RoutineWait::Kind::None;
    ReleasePredicate(e);
    // StopRoutine has already set the flags and stopped the children, so only the frame is left.
    // The parent is not resumed, as this routine was stopped and did not end.
    if (e.finished) {  // stopped while running
        handle.destroy();
        return;
    }
    e.finished = true;
    routinesFinished_ = true;
    // Copied out because destroying the frame may run code that moves the list and leaves `e`
    // dangling.
    RoutineHandle id = e.id, parentId = e.parent;
    handle.destroy();
    if (!parentId) return;
    size_t p = FindRoutine(parentId);
    if (p == routines_.size()) return;
    RoutineEntry& parent = routines_[p];
    // A child that ends during its very first run finds its parent still Running and does not
    // resume it; await_transform lets the parent go on instead.
    if (parent.wait == RoutineWait::Kind::Child && parent.handle.promise().wait.child == id) ResumeEntry(p);
}

// The frame's routine pass. Routines started during it suspend with this frame's stamp, so it
// ends at the entries it began with.
void Engine::ResumeFrameWaits() {
    using Kind = RoutineWait::Kind;
    const TimeState& t = time_;
    const long long frame = t.frameCount;
    const size_t count = routines_.size();
    // Reloaded after anything that may start routines and so move the list.
    RoutineEntry* entries = routines_.data();
    for (size_t i = 0; i < count; ++i) {
        // Owners stop their routines when destroyed or deactivated, so no owner check here; a
        // running or finished entry waits for nothing.
        if (entries[i].frame >= frame) continue;
        if (entries[i].wait != Kind::Frame) {
            switch (entries[i].wait) {
                case Kind::Scaled:
                    // The slack absorbs float drift: a wait until 1.0 is over at 0.999995, since
                    // adding 0.00001 passes 1.0.
                    if (t.time + kTimeSlack < entries[i].until) continue;
                    break;
                case Kind::Realtime:
                    if (t.realtime + kTimeSlack < entries[i].until) continue;
                    break;
                case Kind::Predicate: {
                    bool ready = PredicateReady(i);
                    entries = routines_.data();
                    if (!ready) continue;
                    break;
                }
                // Child, end-of-frame and fixed-step waits are resumed elsewhere.
                default: continue;
            }
        }
        // ResumeEntry, with a next-frame wait taken at once: most routines wait a frame. Its
        // frame stamp may stay: the pass does not come back to it, and the stamp is older than
        // the next frame.
        Routine::Handle handle = entries[i].handle;
        // As in ResumeEntry, this must be set before the resume so that a routine stopping itself
        // does not free its running frame.
        entries[i].wait = Kind::Running;
        handle.resume();
        entries = routines_.data();
        RoutineEntry& e = entries[i];
        if (e.finished || handle.done()) {
            EndEntry(i, handle);
            // EndEntry may have resumed the parent, which can start routines and move the list.
            entries = routines_.data();
        } else if (const RoutineWait& w = handle.promise().wait; w.kind == Kind::Frame) {
            e.wait = Kind::Frame;
        } else {
            TakeWait(e, w);
        }
    }
}

// Calls the predicate of the routine at `index`; when it gives way, lets go of it.
bool Engine::PredicateReady(size_t index) {
    const Predicate& p = predicates_[static_cast<size_t>(routines_[index].predicate)];
    // Copied before the call, which may release or replace this predicate. The wait is over when
    // the result differs from negate: with negate true, a test that gives true keeps waiting and
    // one that gives false ends it.
    bool negate = p.negate;
    // The predicate may start or stop routines, this one too.
    if (p.test() == negate || routines_[index].wait != RoutineWait::Kind::Predicate) return false;
    ReleasePredicate(routines_[index]);
    return true;
}

// The end-of-frame and fixed-step passes, which only scan when someone waits for them.
void Engine::ResumeRoutines(RoutineWait::Kind pass) {
    int& waiters = pass == RoutineWait::Kind::EndOfFrame ? endOfFrameWaiters_ : fixedStepWaiters_;
    if (waiters == 0) return;
    // Zeroed before the scan, so waits begun during it count towards the next pass. A routine
    // stopped while waiting stays counted, which costs at most one scan that finds nothing.
    waiters = 0;
    // A routine that waits for the same stage again is already behind the index and is not resumed
    // twice. One started during the pass is appended and, if it waits for this stage, is still
    // reached.
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].wait == pass) ResumeEntry(i);
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    size_t i = FindRoutine(handle);
    if (i == routines_.size() || routines_[i].finished) return;
    RoutineEntry& r = routines_[i];
    // Set before anything is destroyed, so a destructor that stops this routine again returns at
    // the check above.
    r.finished = true;
    ReleasePredicate(r);
    routinesFinished_ = true;
    // The frame is on the call stack and cannot be destroyed now.
    if (r.wait == RoutineWait::Kind::Running) return StopChildren(i);  // its resume ends it
    r.wait = RoutineWait::Kind::None;
    // The frame's destructors may start routines and move the list, so `r` is not used after this;
    // the index stays right, as only the sweep removes entries.
    if (r.handle) std::exchange(r.handle, {}).destroy();
    StopChildren(i);
}

// A stopped routine takes the routines it waits on with it; those started later.
void Engine::StopChildren(size_t index) {
    // The flag spares routines that never awaited another the scan of the list.
    if (!routines_[index].hasChildren) return;
    RoutineHandle handle = routines_[index].id;
    // A child is appended after its parent, so the search starts behind it. StopRoutine comes back
    // here for each child and so works down the whole chain.
    for (size_t c = index + 1; c < routines_.size(); ++c)
        if (routines_[c].parent == handle && !routines_[c].finished) StopRoutine(routines_[c].id);
}

void Engine::StopRoutinesOf(const Behaviour* owner) {
    // Children carry their parent's owner, so they are found too, unless stopping the parent has
    // already finished them.
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].owner == owner && !routines_[i].finished) StopRoutine(routines_[i].id);
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
    size_t i = FindRoutine(handle);
    return i < routines_.size() && !routines_[i].finished;
}

int Engine::runningRoutineCount() const {
    int n = 0;
    // Ended entries stay in the list until the sweep, so its size would count too many.
    for (const RoutineEntry& r : routines_) n += r.finished ? 0 : 1;
    return n;
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type. Since the exception goes no further, the routine
        // reaches its end as usual, and a parent waiting on it goes on.
        throw;
    } catch (const std::exception& e) {
        platform::Log::Exception(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        platform::Log::Exception("Routine ended by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::WaitFor(std::function<bool()> predicate, bool negate) {
    // Only the kind goes into the promise; the predicate goes to the engine. TakeWait copies the
    // kind into the entry once the routine has suspended.
    wait.kind = RoutineWait::Kind::Predicate;
    Engine::Current().HoldPredicate(id, std::move(predicate), negate);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine child) {
    Engine& engine = Engine::Current();
    size_t self = engine.FindRoutine(id);
    // The child takes over its parent's owner, so StopRoutinesOf covers both.
    Behaviour* owner = self < engine.routines_.size() ? engine.routines_[self].owner : nullptr;
    Routine::Handle handle = child.Release();
    // An empty routine has nothing to wait for, so the parent goes on without suspending.
    if (!handle) return {true};
    RoutineHandle childId = engine.nextRoutine_++;
    // Done before the child is appended, which may move the list.
    if (self < engine.routines_.size()) engine.routines_[self].hasChildren = true;
    Engine::RoutineEntry& e = engine.routines_.emplace_back();
    e.handle = handle;
    e.owner = owner;
    e.id = childId;
    // This link serves both ways: EndEntry resumes the parent through it, and StopChildren finds
    // the child by it.
    e.parent = id;
    handle.promise().id = childId;
    engine.ResumeEntry(engine.routines_.size() - 1);
    // The child has run up to its first wait by now. If it ended there, the parent continues in
    // the same frame.
    if (!engine.IsRoutineRunning(childId)) return {true};
    wait.kind = RoutineWait::Kind::Child;
    wait.child = childId;
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far is freed first, or it would leak; the self-assignment test keeps
        // the routine from freeing its own.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was never started still owns its frame.
    if (handle_) handle_.destroy();
}

// ---- delayed calls ----

int Engine::AddDelayedCall(const Object* owner, const std::string& name, float delay, float interval,
                           bool unscaled, std::function<void()> call) {
    auto d = std::make_unique<DelayedCall>();
    d->id = nextDelayedCall_++;
    d->owner = owner;
    // The weak token shows when the owner is gone without touching the owner pointer, which may
    // dangle by then.
    if (owner) d->ownerLife = owner->Life();
    d->name = name;
    d->unscaled = unscaled;
    // The due time is fixed on the clock chosen: at time 4, a delay of 1.5 gives 5.5. A negative
    // delay counts as 0.
    d->due = (unscaled ? time_.realtime : time_.time) + std::max(0.0f, delay);
    d->interval = interval;
    // Keeps a call with no delay from running in the frame that added it.
    d->addedFrame = time_.frameCount;
    d->call = std::move(call);
    int id = d->id;
    delayedCalls_.push_back(std::move(d));
    return id;
}

void Engine::CancelDelayedCalls(const Object* owner, const std::string* name) {
    // A null name matches all the owner's calls, including the anonymous ones, which are stored
    // under an empty name. They are only flagged, because RunDelayedCalls may be working through
    // them.
    for (auto& d : delayedCalls_)
        if (d->owner == owner && (!name || d->name == *name)) d->cancelled = true;
}

void Engine::CancelDelayedCall(int handle) {
    for (auto& d : delayedCalls_)
        if (d->id == handle) d->cancelled = true;
}

bool Engine::HasDelayedCall(const Object* owner, const std::string& name) const {
    for (auto& d : delayedCalls_)
        if (!d->cancelled && d->owner == owner && d->name == name) return true;
    return false;
}

void Engine::RunDelayedCalls() {
    // The due calls are picked before any runs, so calls added meanwhile wait for a later frame.
    // The pointers stay valid while the list grows, because each entry is allocated on its own.
    std::vector<DelayedCall*> due;
    for (auto& d : delayedCalls_) {
        if (d->cancelled) continue;
        if (d->owner && d->ownerLife.expired()) {
            d->cancelled = true;
            continue;
        }
        double now = d->unscaled ? time_.realtime : time_.time;
        if (d->addedFrame < time_.frameCount && now + kTimeSlack >= d->due) due.push_back(d.get());
    }
    // Earliest first, and calls due at the same time keep the order in which they were added.
    std::stable_sort(due.begin(), due.end(), [](const DelayedCall* a, const DelayedCall* b) { return a->due < b->due; });
    for (DelayedCall* d : due) {
        // Checked again, as a call that ran just before may have cancelled this one or destroyed
        // its owner.
        if (d->cancelled || (d->owner && d->ownerLife.expired())) continue;
        auto call = d->call;  // the call may cancel or add delayed calls
        // The next time counts from the due time and not from now, so the rhythm does not drift. A
        // call runs at most once a frame: due at 1.0 with an interval of 0.1, it runs once at 1.25
        // and is then due at 1.1, so it runs again next frame. A single call is flagged before it
        // runs, so IsInvoking no longer counts it from inside.
        if (d->interval > 0)
            d->due += d->interval;
        else
            d->cancelled = true;
        GuardedCall([d] { return "Delayed call '" + d->name + "'"; }, call);
    }
}

// ---- application ----

void Engine::SendApplicationPause(bool paused) {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        // Asks for enableCalled_ and not ticking_, so behaviours still waiting for their Start are
        // told too.
        if (b && b->enableCalled_) CallGuarded(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
    }
    applicationPaused.Invoke(paused);
}

void Engine::SendApplicationQuit() {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->enableCalled_) CallGuarded(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    }
    // Raised after the behaviours' own hooks, so listeners see the state those left.
    applicationQuitting.Invoke();
    // The program ends after this: lines that background work queued must still reach the log.
    platform::Log::DeliverPending();
}

}  // namespace engine

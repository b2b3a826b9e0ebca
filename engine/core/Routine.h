#pragma once
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

/// Waits a routine can `co_await`.
struct NextFrame {};
/// Seconds of scaled time; zero or less still waits one frame.
struct WaitSeconds { float seconds = 0; };
/// Seconds of unscaled time.
struct WaitRealtime { float seconds = 0; };
/// Checked once per frame from the next frame on; resumes when true.
struct WaitUntil { std::function<bool()> predicate; };
/// Resumes when the predicate turns false.
struct WaitWhile { std::function<bool()> predicate; };
/// Resumes at the end of this frame, after rendering.
struct EndOfFrame {};
/// Resumes after the next fixed step.
struct NextFixedStep {};

/// Identifies a running routine; 0 is "none".
using RoutineHandle = int;

/// What a routine asked for at its last suspension. The awaits only note it; the engine takes it
/// over into its own list when the resume returns, so a wait costs no call into the engine.
/// Predicates are kept by the engine, which keeps coroutine frames small.
struct RoutineWait {
    // Running is the engine's own mark for an entry whose routine runs now.
    enum class Kind : unsigned char { None, Frame, Scaled, Realtime, Predicate, EndOfFrame, FixedStep, Child, Running };
    Kind kind = Kind::None;
    float seconds = 0;        // Scaled, Realtime: counted from the frame it suspended in
    RoutineHandle child = 0;  // Child
};

/// A timed sequence written as a C++20 coroutine; start it with Behaviour::StartRoutine.
/// Awaiting another Routine starts it at once on the same owner and resumes when it ends.
/// Awaiting a std::shared_ptr to anything with `bool isDone() const` waits until it is done.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over to the scheduler.
    Handle Release() { Handle h = handle_; handle_ = {}; return h; }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

struct Routine::promise_type {
    RoutineWait wait;
    RoutineHandle id = 0;

    // Frames come from per-size free lists (RoutineFrames.cpp): starting a routine costs no trip
    // to the heap, and routines started one after another lie side by side for the frame's pass.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Suspend {
        bool ready = false;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    // Waits that always suspend return suspend_always, so a wait costs the coroutine one store.
    std::suspend_always await_transform(NextFrame) noexcept { return Wait(RoutineWait::Kind::Frame); }
    std::suspend_always await_transform(WaitSeconds w) noexcept { return Wait(RoutineWait::Kind::Scaled, w.seconds); }
    std::suspend_always await_transform(WaitRealtime w) noexcept {
        return Wait(RoutineWait::Kind::Realtime, w.seconds);
    }
    std::suspend_always await_transform(WaitUntil w) { return WaitFor(std::move(w.predicate), false); }
    std::suspend_always await_transform(WaitWhile w) { return WaitFor(std::move(w.predicate), true); }
    std::suspend_always await_transform(EndOfFrame) noexcept { return Wait(RoutineWait::Kind::EndOfFrame); }
    std::suspend_always await_transform(NextFixedStep) noexcept { return Wait(RoutineWait::Kind::FixedStep); }
    Suspend await_transform(Routine child);

    template <class T>
        requires requires(const T& t) { { t.isDone() } -> std::convertible_to<bool>; }
    Suspend await_transform(std::shared_ptr<T> operation) {
        if (!operation || operation->isDone()) return {true};
        WaitFor([operation] { return operation->isDone(); }, false);
        return {};
    }

private:
    std::suspend_always Wait(RoutineWait::Kind kind) noexcept {
        wait.kind = kind;
        return {};
    }
    std::suspend_always Wait(RoutineWait::Kind kind, float seconds) noexcept {
        wait.kind = kind;
        wait.seconds = seconds;
        return {};
    }
    std::suspend_always WaitFor(std::function<bool()> predicate, bool negate);
};

}  // namespace engine

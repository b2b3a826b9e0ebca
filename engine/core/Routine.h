#pragma once
#include <coroutine>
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

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Frame, Scaled, Realtime, Predicate, EndOfFrame, FixedStep, Child };
    Kind kind = Kind::None;
    long long frame = 0;  // frame in which it suspended
    double until = 0;
    std::function<bool()> predicate;
    RoutineHandle child = 0;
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

    Suspend await_transform(NextFrame);
    Suspend await_transform(WaitSeconds w);
    Suspend await_transform(WaitRealtime w);
    Suspend await_transform(WaitUntil w);
    Suspend await_transform(WaitWhile w);
    Suspend await_transform(EndOfFrame);
    Suspend await_transform(NextFixedStep);
    Suspend await_transform(Routine child);

    template <class T>
        requires requires(const T& t) { { t.isDone() } -> std::convertible_to<bool>; }
    Suspend await_transform(std::shared_ptr<T> operation) {
        if (!operation || operation->isDone()) return {true};
        return await_transform(WaitUntil{[operation] { return operation->isDone(); }});
    }
};

}  // namespace engine

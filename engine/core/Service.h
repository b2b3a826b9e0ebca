#pragma once
#include <functional>
#include <vector>

namespace engine {

/// Forgets every service at once (between tests, at a scene reset).
class ServiceRegistry {
public:
    static void ResetAll();
    /// Called once per service type, the first time it is set.
    static void Track(std::function<void()> reset);
};

/// One resettable slot per interface: a lower folder declares `I` and asks `Service<I>::Get()`;
/// the folder that answers implements `I` and sets itself, usually in `Awake`, and clears itself
/// in `OnDestroy` (`Clear(this)` leaves a newer answerer in place). `Get()` is null while no one
/// answers, so every asker has a way on without one.
template <class I>
class Service {
public:
    static I* Get() { return current_; }
    static void Set(I* service) {
        static const bool tracked = (ServiceRegistry::Track([] { current_ = nullptr; }), true);
        (void)tracked;
        current_ = service;
    }
    /// Clears the slot only while it still holds `service`.
    static void Clear(const I* service) {
        if (current_ == service) current_ = nullptr;
    }
    static void Reset() { current_ = nullptr; }

private:
    static inline I* current_ = nullptr;
};

}  // namespace engine

#pragma once
#include <functional>

namespace platform {

/// Work posted from any thread to run on the main thread; the engine drains it once per frame.
class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    /// Runs everything posted so far, in posting order; work posted while draining waits for the next call.
    static void Drain();
    static void Clear();
};

}  // namespace platform

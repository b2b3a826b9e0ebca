// Coroutine frames of routines. Freed frames wait in lists by size for the next routine of that
// size; new ones are cut one after another from large slabs, so a frame pass walks memory in order
// instead of hopping between the objects made in between. Address-sanitized builds use the heap,
// so a frame used after its end is still caught.
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/Routine.h"

#if defined(__SANITIZE_ADDRESS__)
#define FLUFFINS_ROUTINE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLUFFINS_ROUTINE_HEAP 1
#endif
#endif

namespace engine {

#ifdef FLUFFINS_ROUTINE_HEAP

void* Routine::promise_type::operator new(std::size_t size) { return ::operator new(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { ::operator delete(frame); }

#else

namespace {

constexpr std::size_t kGrain = 16;  // the heap's own alignment
constexpr std::size_t kLargest = 512;
constexpr std::size_t kSlab = 64 * 1024;

struct FreeFrame {
    FreeFrame* next;
};

// Slabs are kept for the life of the program; this list keeps them reachable for leak checkers.
char* NewSlab() {
    static std::mutex mutex;
    static auto* slabs = new std::vector<char*>;
    char* slab = static_cast<char*>(::operator new(kSlab));
    std::lock_guard lock(mutex);
    slabs->push_back(slab);
    return slab;
}

// One per thread, so taking and giving back need no lock; a frame ended on another thread than
// the one that made it joins that thread's lists.
struct FramePool {
    FreeFrame* free[kLargest / kGrain + 1] = {};
    char* slab = nullptr;
    std::size_t left = 0;

    void* Take(std::size_t size) {
        std::size_t grains = (size + kGrain - 1) / kGrain;
        if (FreeFrame* f = free[grains]) {
            free[grains] = f->next;
            return f;
        }
        std::size_t bytes = grains * kGrain;
        if (left < bytes) {
            slab = NewSlab();
            left = kSlab;
        }
        void* frame = slab;
        slab += bytes;
        left -= bytes;
        return frame;
    }

    void Give(void* frame, std::size_t size) {
        std::size_t grains = (size + kGrain - 1) / kGrain;
        auto* f = static_cast<FreeFrame*>(frame);
        f->next = free[grains];
        free[grains] = f;
    }
};

thread_local FramePool pool;

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    return pool.Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (size > kLargest) return ::operator delete(frame);
    pool.Give(frame, size);
}

#endif

}  // namespace engine

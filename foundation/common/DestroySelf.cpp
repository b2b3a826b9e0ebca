/*
 * Waits in a coroutine that owns its copy of the callback, which runs while the object still
 * exists.
 */
#include "foundation/common/DestroySelf.h"

#include "engine/core/Engine.h"

void DestroySelf::Init(float time, std::function<void()> onStop) { StartRoutine(DestroyAfter(time, std::move(onStop))); }

engine::Routine DestroySelf::DestroyAfter(float time, std::function<void()> onStop) {
    co_await engine::WaitSeconds{time};
    if (onStop) onStop();
    engine::Destroy(gameObject());
}

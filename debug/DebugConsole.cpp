#include "debug/DebugConsole.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SavedData.h"

namespace Plumora::Utils::Debug::Console {

void DebugConsole::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void DebugConsole::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void DebugConsole::Show() {
    if (consoleActive_) return;
    consoleActive_ = true;
    SavedData::SetInt(KEY_SAVED_STATE, 1);
}

void DebugConsole::Close() {
    consoleActive_ = false;
    SavedData::SetInt(KEY_SAVED_STATE, 0);
}

}  // namespace Plumora::Utils::Debug::Console

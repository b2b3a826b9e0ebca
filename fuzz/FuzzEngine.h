#pragma once
// The engine a fuzz program runs its inputs in (header only: every program is one source file).
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "foundation/save/SavedData.h"
#include "fuzz/FuzzSupport.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"

namespace fuzz {

/// An engine over a fresh run folder, with the saved data loaded and written only when a target
/// asks: what the game has before its first scene. Make it once per run, not per input.
inline std::unique_ptr<engine::Engine> StartSavedDataEngine(const std::string& runName) {
    platform::DataFolder::SetPath(MakeRunFolder(runName));
    platform::PreferenceStore::InitInMemory();
    auto engine = std::make_unique<engine::Engine>();
    SavedData::Init();
    SavedData::SetAutosaveState(false);
    return engine;
}

}  // namespace fuzz

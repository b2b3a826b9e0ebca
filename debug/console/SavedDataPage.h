#pragma once
#include "debug/snapshots/GameSnapshot.h"

namespace engine {
class Transform;
}

namespace Plumora::Utils::Debug::Console {

class ContentSavedData;

/// Builds the "Saved Data" page for one storage type under `parent` (a rectangle of a canvas,
/// which the page fills): the sort choices, refresh, new-snapshot and reset buttons, the info
/// line, the rows, the name and confirmation pop-ups and, for the online page, the login form.
/// The page is shown when it returns; the console hides and shows it with its tab.
ContentSavedData* BuildSavedDataPage(engine::Transform* parent, SavedDataManager::SnapshotStorageType type);

}  // namespace Plumora::Utils::Debug::Console

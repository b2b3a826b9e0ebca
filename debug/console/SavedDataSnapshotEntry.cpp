/*
 * Shows one snapshot as a row with load and delete actions. Init must run first: it stores the
 * snapshot, borrows the page's pop-up and fills the label, and both click handlers do nothing
 * while no snapshot is set.
 */
#include "debug/console/SavedDataSnapshotEntry.h"

#include "debug/console/ConfirmationDialogPopup.h"
#include "debug/console/ContentSavedData.h"
#include "debug/snapshots/GameSnapshotController.h"
#include "engine/format/Culture.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Plumora::Utils::Debug::Console {

using SavedDataManager::GameSnapshot;
using SavedDataManager::GameSnapshotController;

// Trims slashes and backslashes at the ends only: "/a/b/" gives first = 1 and last = 3, so
// substr(1, 3) keeps "a/b". A name of separators alone becomes empty.
std::string SavedDataSnapshotEntry::LabelOf(const GameSnapshot& _snapshot) {
    std::string name = _snapshot.name;
    const auto first = name.find_first_not_of("/\\");
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of("/\\") - first + 1);
    return _snapshot.creation_date.ToLocalTime().ToString("yyyy-MM-dd HH:mm:ss", engine::Culture::Invariant()) + " " +
           name;
}

void SavedDataSnapshotEntry::Init(ContentSavedData* _content, const std::optional<GameSnapshot>& _snapshot) {
    content = engine::Ref<ContentSavedData>(_content);
    snapshot = _snapshot;
    confirmation_popup = engine::Ref<ConfirmationDialogPopup>(_content ? _content->GetPopup() : nullptr);
    if (label) label->SetText(snapshot ? LabelOf(*snapshot) : NO_SNAPSHOT_LABEL);
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void SavedDataSnapshotEntry::OnClickLoad() {
    if (snapshot) GameSnapshotController::Load(*snapshot);
}

void SavedDataSnapshotEntry::OnClickDelete() {
    if (!snapshot || !confirmation_popup) return;
    // The confirmation callback captures this copy and not the row, so it deletes the snapshot
    // that was asked about even if the row has since been given another one.
    const GameSnapshot target = *snapshot;
    confirmation_popup->Present("Delete '" + target.name + "' snapshot?", "Cancel", "Delete", nullptr,
                                [target] { GameSnapshotController::RemoveSnapshot(target); });
}

}  // namespace Plumora::Utils::Debug::Console

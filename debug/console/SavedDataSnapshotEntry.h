#pragma once
#include <optional>
#include <string>

#include "debug/snapshots/GameSnapshot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class ConfirmationDialogPopup;

namespace engine {
class Text;
}

namespace Plumora::Utils::Debug::Console {

class ContentSavedData;

/// One snapshot's row of the saved-data page: its date and name, a load and a delete button.
class SavedDataSnapshotEntry : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<ContentSavedData> content;
    std::optional<SavedDataManager::GameSnapshot> snapshot;
    engine::Ref<ConfirmationDialogPopup> confirmation_popup;

    /// Shown without a snapshot.
    static constexpr const char* NO_SNAPSHOT_LABEL = "Failed loading entry. Provided snapshot data is null.";

    void Init(ContentSavedData* _content, const std::optional<SavedDataManager::GameSnapshot>& _snapshot);
    /// Loads the row's snapshot at once.
    void OnClickLoad();
    /// Asks before removing the row's snapshot.
    void OnClickDelete();
    const std::optional<SavedDataManager::GameSnapshot>& GetSnapshot() const { return snapshot; }

    /// "yyyy-MM-dd HH:mm:ss name" (local time; separators trimmed off the name's ends).
    static std::string LabelOf(const SavedDataManager::GameSnapshot& _snapshot);
};

}  // namespace Plumora::Utils::Debug::Console

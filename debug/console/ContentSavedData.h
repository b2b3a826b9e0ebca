#pragma once
#include <functional>
#include <string>
#include <vector>

#include "debug/snapshots/GameSnapshotController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class ConfirmationDialogPopup;

namespace engine {
class Dropdown;
class Text;
class Transform;
}  // namespace engine

namespace Plumora::Utils::Debug::Console {

class CreateSnapshotPopup;
class LoginForm;
class SavedDataSnapshotEntry;

/// The console's "Saved Data" page for one storage type: lists the snapshots (sorted by name or
/// date), makes, loads and deletes them and wipes the game state, through GameSnapshotController.
/// The online page asks for a login first. Rows exist only while the page is shown.
class ContentSavedData : public engine::Behaviour {
public:
    using GameSnapshot = SavedDataManager::GameSnapshot;
    using Message = SavedDataManager::GameSnapshotController::Message;
    enum class SortByParameter { Name = 0, Date = 1 };
    enum class SortByOrder { ASC = 0, DSC = 1 };

    SavedDataManager::SnapshotStorageType storage_type = SavedDataManager::SnapshotStorageType::Local;
    /// Makes one row under the given parent (the row template).
    std::function<SavedDataSnapshotEntry*(engine::Transform*)> entry_template;
    engine::Ref<engine::Transform> snapshots_group;
    std::vector<engine::Ref<SavedDataSnapshotEntry>> entries;
    engine::Ref<ConfirmationDialogPopup> popup;
    engine::Ref<CreateSnapshotPopup> create_snapshot_popup;
    engine::Ref<LoginForm> login_screen;
    engine::Ref<engine::Text> info_text;
    engine::Ref<engine::Dropdown> sort_parameter_dropdown;
    engine::Ref<engine::Dropdown> sort_order_dropdown;

    void OnResetClicked();
    void OnRefreshEntriesClicked();
    ConfirmationDialogPopup* GetPopup() const { return popup.get(); }

    /// From the name pop-up: makes the snapshot under the trimmed name, then lists again.
    void OnSaveSnapshot(const std::string& _name);
    void OnReceivedMessage(const Message& _message);
    void OnSnapshotDeleted(const GameSnapshot& _snapshot);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildEntries();
    void DestroyEntries();
    void Sort();
    void SetInfo(const std::string& text, engine::Color color);
    void OnCommunicationFailed();
    engine::Routine RebuildAfterUpload();

    int parameterToken_ = -1, orderToken_ = -1;
    int loggedInToken_ = -1;
    int communicationToken_ = -1;
    /// Counts list requests, so the rows of a request that was overtaken are not made.
    int rebuilds_ = 0;
};

}  // namespace Plumora::Utils::Debug::Console

/*
 * Lists the snapshots of one storage type as rows, keeps them sorted and passes the tester's
 * actions to GameSnapshotController. BuildEntries asks for the list, and its callback replaces the
 * old rows and calls Sort, which sets their order on screen. The counter rebuilds_ ties a reply to
 * the latest request, so an overtaken reply is dropped. Listeners added in Awake stay until
 * OnDestroy, while those added in OnEnable go in OnDisable together with the rows.
 */
#include "debug/console/ContentSavedData.h"

#include <algorithm>
#include <cctype>

#include "debug/console/ConfirmationDialogPopup.h"
#include "debug/console/CreateSnapshotPopup.h"
#include "debug/console/LoginForm.h"
#include "debug/console/SavedDataSnapshotEntry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace Plumora::Utils::Debug::Console {

using SavedDataManager::GameSnapshotController;
using SavedDataManager::SnapshotStorageType;

namespace {

// Cuts white space from both ends but keeps it inside: in "  my save " the kept characters run
// from 2 to 8, so the length is 8 - 2 + 1 = 7. Blank text gives an empty string.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

/// Names as a reader orders them: letters without regard to case first, then case, then bytes.
bool NameBefore(const std::string& a, const std::string& b) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    auto lower = [](unsigned char c) { return std::tolower(c); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                     [&](char x, char y) { return lower(x) < lower(y); }))
        return true;
    // The reverse test settles names that differ in more than case, so only names equal without
    // case reach the byte comparison.
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                     [&](char x, char y) { return lower(x) < lower(y); }))
        return false;
    // In ASCII 'a' is 97 and 'A' is 65, so "save" > "Save" holds and "save" comes first.
    return a > b;  // lower case before upper case, as readers expect
}

}  // namespace

void ContentSavedData::Awake() {
    if (sort_parameter_dropdown) {
        sort_parameter_dropdown->ClearOptions();
        // The options must stand in the order of the SortByParameter values, because Sort compares
        // the dropdown's index with them. The same holds for SortByOrder below.
        sort_parameter_dropdown->AddOptions({"Name", "Date"});
        sort_parameter_dropdown->SetValueWithoutNotify(static_cast<int>(SortByParameter::Date));
    }
    if (sort_order_dropdown) {
        sort_order_dropdown->ClearOptions();
        sort_order_dropdown->AddOptions({"ASC", "DSC"});
        sort_order_dropdown->SetValueWithoutNotify(static_cast<int>(SortByOrder::DSC));
    }
    if (storage_type == SnapshotStorageType::Online) {
        if (login_screen) {
            login_screen->Show();
            // Without a session token OnEnable asks for no list, so a successful login has to
            // start the listing.
            loggedInToken_ = login_screen->LoggedInEvent.Add(this, [this] { BuildEntries(); });
        }
        communicationToken_ = GameSnapshotController::FailedCommunicatingWithServerEvent.Add(
            this, [this] { OnCommunicationFailed(); });
    }
}

void ContentSavedData::OnDestroy() {
    GameSnapshotController::FailedCommunicatingWithServerEvent.Remove(communicationToken_);
    if (login_screen) login_screen->LoggedInEvent.Remove(loggedInToken_);
}

void ContentSavedData::OnEnable() {
    if (sort_parameter_dropdown)
        parameterToken_ = sort_parameter_dropdown->onValueChanged.AddListener(this, [this](int) { Sort(); });
    if (sort_order_dropdown)
        orderToken_ = sort_order_dropdown->onValueChanged.AddListener(this, [this](int) { Sort(); });
    if (create_snapshot_popup) create_snapshot_popup->ConfirmedEvent.Add(this, &ContentSavedData::OnSaveSnapshot);
    GameSnapshotController::MessageEvent.Add(this, &ContentSavedData::OnReceivedMessage);
    GameSnapshotController::OnSnapshotDeletedEvent.Add(this, &ContentSavedData::OnSnapshotDeleted);
    // The local list needs no login; the online one is requested here only if a session token is
    // already held.
    if (storage_type == SnapshotStorageType::Local || GameSnapshotController::HasSessionToken()) BuildEntries();
}

void ContentSavedData::OnDisable() {
    DestroyEntries();
    ++rebuilds_;  // a list still on its way makes no rows on a hidden page
    if (sort_parameter_dropdown) sort_parameter_dropdown->onValueChanged.RemoveListener(parameterToken_);
    if (sort_order_dropdown) sort_order_dropdown->onValueChanged.RemoveListener(orderToken_);
    if (create_snapshot_popup) create_snapshot_popup->ConfirmedEvent.Remove(this, &ContentSavedData::OnSaveSnapshot);
    GameSnapshotController::MessageEvent.Remove(this, &ContentSavedData::OnReceivedMessage);
    GameSnapshotController::OnSnapshotDeletedEvent.Remove(this, &ContentSavedData::OnSnapshotDeleted);
}

void ContentSavedData::BuildEntries() {
    // If a second call comes before the first reply, rebuilds_ is 2 while the first callback holds
    // 1, so only the second reply makes rows.
    const int request = ++rebuilds_;
    engine::Ref<ContentSavedData> self(this);
    GameSnapshotController::GetSnapshots(storage_type, [self, request](std::vector<GameSnapshot> snapshots) {
        // The reply can come after the page was destroyed or hidden, so self is tested before
        // anything else is read through it.
        if (!self || self->rebuilds_ != request || !self->isActiveAndEnabled()) return;
        self->DestroyEntries();
        if (!self->entry_template || !self->snapshots_group) return;
        for (const GameSnapshot& snapshot : snapshots) {
            SavedDataSnapshotEntry* entry = self->entry_template(self->snapshots_group.get());
            if (!entry) continue;
            entry->Init(self.get(), snapshot);
            self->entries.emplace_back(entry);
        }
        self->Sort();
    });
}

void ContentSavedData::DestroyEntries() {
    entries.clear();
    if (!snapshots_group) return;
    // The loop walks a local list, so it does not depend on the group's own list staying
    // unchanged. Every child goes, also one that is not in entries.
    const std::vector<engine::Transform*> children = snapshots_group->children();
    for (engine::Transform* child : children) {
        // Out of the list at once; the object itself goes at the end of the frame.
        child->gameObject()->SetActive(false);
        engine::Destroy(child->gameObject());
    }
}

void ContentSavedData::Sort() {
    // The comparison below dereferences both the row and its snapshot, so entries lacking either
    // must go first.
    std::erase_if(entries, [](const engine::Ref<SavedDataSnapshotEntry>& entry) { return !entry || !entry->snapshot; });
    // Without the dropdowns the order falls back to name, ascending.
    const bool byName = !sort_parameter_dropdown ||
                        sort_parameter_dropdown->value() == static_cast<int>(SortByParameter::Name);
    const bool ascending = !sort_order_dropdown || sort_order_dropdown->value() == static_cast<int>(SortByOrder::ASC);
    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        // Descending order swaps the two sides instead of negating the result. Equal items then
        // still compare false both ways, which stable_sort requires.
        const GameSnapshot& x = ascending ? *a->snapshot : *b->snapshot;
        const GameSnapshot& y = ascending ? *b->snapshot : *a->snapshot;
        return byName ? NameBefore(x.name, y.name) : x.creation_date < y.creation_date;
    });
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i]->transform()->SetSiblingIndex(static_cast<int>(i));
}

void ContentSavedData::OnSaveSnapshot(const std::string& _name) {
    SetInfo("", engine::Color::white());
    GameSnapshotController::CreateSnapshot(Trimmed(_name), storage_type);
    // A local snapshot is listed at once; for an online one the list is asked for a second later,
    // to give the upload time.
    if (storage_type == SnapshotStorageType::Online)
        StartRoutine(RebuildAfterUpload());
    else
        BuildEntries();
}

engine::Routine ContentSavedData::RebuildAfterUpload() {
    co_await engine::WaitRealtime{1.0f};
    BuildEntries();
}

void ContentSavedData::OnResetClicked() {
    SetInfo("", engine::Color::white());
    GameSnapshotController::ResetSavedData();
}

void ContentSavedData::OnRefreshEntriesClicked() {
    SetInfo("", engine::Color::white());
    BuildEntries();
}

void ContentSavedData::OnReceivedMessage(const Message& _message) { SetInfo(_message.text, _message.GetTextColor()); }

void ContentSavedData::OnSnapshotDeleted(const GameSnapshot& _snapshot) {
    // The event reports deletions in either storage, so a page skips those that are not in its
    // own.
    if (_snapshot.storage_type != storage_type) return;
    SetInfo("Deleted '" + _snapshot.name + "' snapshot", engine::Color::green());
    BuildEntries();
}

void ContentSavedData::OnCommunicationFailed() { SetInfo("Failed communicating with server.", engine::Color::red()); }

void ContentSavedData::SetInfo(const std::string& text, engine::Color color) {
    if (!info_text) return;
    info_text->SetText(text);
    info_text->SetColor(color);
}

}  // namespace Plumora::Utils::Debug::Console

/*
 * Drives the saved-data page as a user would, by clicking controls and typing into fields, then
 * compares the snapshot store, the saved values and the page's own messages. Click turns a
 * control's place into window pixels and queues mouse events, Type queues text for the field
 * clicked before it, and both run frames so the page reacts before the next check. Each test
 * builds its own page on the canvas made in SetUp, local storage in one and online in the other.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "debug/console/ContentSavedData.h"
#include "debug/console/SavedDataPage.h"
#include "debug/console/SavedDataSnapshotEntry.h"
#include "debug/snapshots/GameSnapshotController.h"
#include "desktop/DesktopRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/save/SavedData.h"
#include "tests/desktop/HouseWindowTest.h"

namespace {

using Plumora::SavedDataManager::GameSnapshotController;
using Plumora::SavedDataManager::SnapshotStorageType;
using Plumora::Utils::Debug::Console::BuildSavedDataPage;
using Plumora::Utils::Debug::Console::ContentSavedData;

// The saved-data page on a canvas of its own in a real 1280 x 720 window: the mouse and the keyboard
// through SDL's own queue (the window set-up of the house's window tests; no house is built).
class SavedDataPageWindowTest : public desktoptest::HouseWindowTest {
protected:
    void SetUp() override {
        HouseWindowTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so this check stops the
        // set-up from going on without a window.
        if (HasFatalFailure()) return;
        engine::GameObject* canvasObject = engine::GameObject::Create("Console");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = canvasObject->transform();
    }

    void Click(engine::Transform* target) {
        // A missing control fails here before it is dereferenced; the ASSERT leaves Click alone,
        // and the calling test carries on.
        ASSERT_TRUE(target);
        auto corners = target->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const int x = static_cast<int>((corners[0].x + corners[2].x) / 2);
        const int y = 720 - static_cast<int>((corners[0].y + corners[2].y) / 2);
        // The pointer is moved onto the target a frame before the press, so hovering is settled by
        // the time the button goes down.
        desktoptest::PushMouse(SDL_MOUSEMOTION, x, y);
        Frames(1);
        desktoptest::PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        Frames(2);
        desktoptest::PushMouse(SDL_MOUSEBUTTONUP, x, y);
        Frames(3);
    }
    // Paths start at the page's root, so popups are reached by their full path; one that finds
    // nothing ends in the other overload's assertion.
    void Click(const std::string& path) { Click(page->transform()->Find(path)); }
    void Type(const std::string& text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event starts zeroed and the last byte is never written, so the text stays
        // terminated; anything longer than the buffer is cut.
        std::strncpy(event.text.text, text.c_str(), sizeof(event.text.text) - 1);
        SDL_PushEvent(&event);
        Frames(2);
    }
    engine::Transform* Row(const std::string& name) {
        // Inactive rows and entries without a snapshot are skipped, so a hidden row counts as
        // gone, which the check after the deletion relies on.
        for (engine::Transform* child : page->snapshots_group->children())
            if (auto* entry = child->gameObject()->GetComponent<Plumora::Utils::Debug::Console::SavedDataSnapshotEntry>())
                if (child->gameObject()->activeSelf() && entry->snapshot && entry->snapshot->name == name) return child;
        return nullptr;
    }

    engine::Transform* canvas = nullptr;
    engine::Ref<ContentSavedData> page;
};

TEST_F(SavedDataPageWindowTest, ASnapshotMadeListedLoadedAndDeletedWithTheMouseAndKeyboard) {
    SavedData::SetInt("stars", 5);
    GameSnapshotController::CreateSnapshotLocal("before the jumper");
    // The pause separates the creation times of the two snapshots; the later one is expected at
    // the top of the list.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    page = engine::Ref<ContentSavedData>(BuildSavedDataPage(canvas, SnapshotStorageType::Local));
    Frames(3);
    // The value moves away from the snapshot's 5, so reading 5 after the load proves that it was
    // restored, not merely left alone.
    SavedData::SetInt("stars", 40);

    Click("Bar/New");
    Click("CreateSnapshotPopup/Window/Name");
    // The two leading spaces are deliberate: the snapshot is looked up below without them, so the
    // name has to be trimmed on the way.
    Type("  first story");
    Shot("saved_data_name");
    Click("CreateSnapshotPopup/Window/Confirm");
    ASSERT_TRUE(GameSnapshotController::GetLocalSnapshot("first story"));
    ASSERT_TRUE(Row("first story"));
    EXPECT_EQ(Row("first story")->GetSiblingIndex(), 0);
    Shot("saved_data_page");

    Click(Row("before the jumper")->Find("Load"));
    EXPECT_EQ(SavedData::GetInt("stars", -1), 5);
    EXPECT_EQ(page->info_text->text(), "Loaded 'before the jumper'");

    // Delete on the row only asks; the snapshot is expected to be gone after the dialog's Confirm
    // is clicked.
    Click(Row("first story")->Find("Delete"));
    Shot("saved_data_confirm");
    Click("ConfirmationDialogPopup/Window/Confirm");
    EXPECT_FALSE(GameSnapshotController::GetLocalSnapshot("first story"));
    EXPECT_EQ(page->info_text->text(), "Deleted 'first story' snapshot");
    EXPECT_FALSE(Row("first story"));
    Shot("saved_data_deleted");
}

TEST_F(SavedDataPageWindowTest, TheOnlinePageAsksForALoginAndHidesThePassword) {
    page = engine::Ref<ContentSavedData>(BuildSavedDataPage(canvas, SnapshotStorageType::Online));
    Frames(3);
    Click("LoginForm/Window/Username");
    Type("qa tester");
    Click("LoginForm/Window/Password");
    Type("secret");
    Click("LoginForm/Window/Login");
    // npos means the typed word appears nowhere in the shown text; what stands in its place is not
    // checked.
    EXPECT_EQ(page->transform()->Find("LoginForm/Window/Password/Text")->gameObject()
                  ->GetComponent<engine::Text>()->text().find("secret"), std::string::npos);
    Shot("saved_data_login");
}

}  // namespace

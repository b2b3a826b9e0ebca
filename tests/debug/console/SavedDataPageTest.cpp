/*
 * Tests the console page that lists, creates, loads and deletes snapshots of the saved data, both
 * local ones and those on a server. The page is built on a real canvas and worked by finger taps
 * and typed text, so a test passes through the same buttons, popups and fields as a user. Results
 * are read from three places: the visible rows, the info line with its colour, and the snapshot
 * controller or saved data behind them. The online tests put a loopback server in place of the
 * real one, and its answers must be prepared before the action that asks for them.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/debug/snapshots/SnapshotFixture.h"
#include "tests/support/LoopbackServer.h"
#include "debug/console/ConfirmationDialogPopup.h"
#include "debug/console/ContentSavedData.h"
#include "debug/console/CreateSnapshotPopup.h"
#include "debug/console/LoginForm.h"
#include "debug/console/SavedDataPage.h"
#include "debug/console/SavedDataSnapshotEntry.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/HttpClient.h"

using namespace Plumora::Utils::Debug::Console;
using Plumora::SavedDataManager::SnapshotStorageType;

namespace {

/// The page built on a canvas of its own, 1280 x 720, touched through scripted fingers.
class SavedDataPage : public SnapshotFixture {
protected:
    // Taps reach a button through the raycaster on the canvas and the event system, so both have
    // to exist before a test touches the page.
    SavedDataPage() {
        engine::Screen::SetResolution(1280, 720);
        script = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(script);
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = canvasObject->transform();
    }
    ~SavedDataPage() override {
        // Input provider and screen size are global, so they are put back for the tests that
        // follow.
        engine::Input::SetProvider(nullptr);
        engine::Screen::Reset();
    }

    void Build(SnapshotStorageType type) {
        page = engine::Ref<ContentSavedData>(BuildSavedDataPage(canvas, type));
        // Gives the new page two frames to start up and lay itself out before its elements are
        // looked for or tapped.
        StepFrames(2);
    }

    /// The object at a path of names below the page ("Bar/Refresh").
    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* found = page->transform()->Find(path);
        // A wrong path is reported here with its text, and the null result then stops Tap at its
        // own check.
        EXPECT_TRUE(found) << path;
        return found ? found->gameObject() : nullptr;
    }
    /// A finger tap on the middle of an element.
    void Tap(engine::GameObject* object) {
        // This leaves the helper alone, not the test that called it, which goes on after the
        // recorded failure.
        ASSERT_TRUE(object);
        auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 40) and
        // (300, 80) give (200, 60).
        engine::Vec2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        script->Finger(0).Press(middle).Hold(1).Release().Wait(1);
        StepFrames(5);
    }
    void Tap(const std::string& path) { Tap(Find(path)); }
    // The tap gives the field the focus that typing needs. No Return is sent, so the text stays in
    // the field and nothing is submitted.
    void TypeInto(const std::string& field, const std::string& text) {
        Tap(field);
        script->Type(text);
        StepFrames(2);
    }
    // Reads the names in child order, which is the order on the page. Inactive children and
    // children that carry no snapshot entry are passed over. The snapshot is dereferenced, so an
    // active row must have one.
    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        for (engine::Transform* child : page->snapshots_group->children())
            if (child->gameObject()->activeSelf())
                if (auto* entry = child->gameObject()->GetComponent<SavedDataSnapshotEntry>())
                    names.push_back(entry->snapshot->name);
        return names;
    }
    std::string Info() const { return page->info_text->text(); }
    engine::Color InfoColour() const { return page->info_text->color(); }
    // Goes the whole way through the popup: open it, type the name, confirm. The name is given as
    // typed, with its spaces, so trimming is left to the code under test.
    void NewSnapshot(const std::string& typed) {
        Tap("Bar/New");
        TypeInto("CreateSnapshotPopup/Window/Name", typed);
        Tap("CreateSnapshotPopup/Window/Confirm");
    }

    std::shared_ptr<engine::ScriptedInputProvider> script;
    engine::Transform* canvas = nullptr;
    engine::Ref<ContentSavedData> page;
};

TEST_F(SavedDataPage, ANewSnapshotIsSavedUnderItsTrimmedNameAndListedFirst) {
    Controller::CreateSnapshotLocal("older");
    // The pause sets the two creation dates apart; with equal dates the order by date would not be
    // settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Build(SnapshotStorageType::Local);
    EXPECT_EQ(page->sort_parameter_dropdown->options(), (std::vector<std::string>{"Name", "Date"}));
    // The page starts sorted by date with the newest first, which the next checks build on.
    EXPECT_EQ(Find("Bar/SortParameter")->GetComponentInChildren<engine::Text>()->text(), "Date");
    EXPECT_EQ(Find("Bar/SortOrder")->GetComponentInChildren<engine::Text>()->text(), "DSC");
    EXPECT_EQ(RowNames(), std::vector<std::string>{"older"});

    NewSnapshot("  newer ");

    // The name was typed with spaces on both sides and is stored without them.
    EXPECT_TRUE(Controller::GetLocalSnapshot("newer"));
    EXPECT_FALSE(Find("CreateSnapshotPopup")->activeSelf());
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"newer", "older"}));

    Tap("Bar/SortOrder");  // DSC -> ASC
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"older", "newer"}));
    // This snapshot is made behind the page's back, so it takes the refresh below to bring it into
    // the list.
    Controller::CreateSnapshotLocal("Apple");
    Tap("Bar/SortParameter");  // Date -> Name
    Tap("Bar/Refresh");
    // The ascending order chosen earlier still holds after the change from date to name.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Apple", "newer", "older"}));
    Tap("Bar/SortOrder");  // ASC -> DSC
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"older", "newer", "Apple"}));
}

TEST_F(SavedDataPage, TheNamePopupConfirmsOnlyANameASnapshotMayHave) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Both kinds of slash are refused, as are blank names and the dot names, also when spaces
    // surround the dot. Spaces inside a name and accented letters in UTF-8 are allowed.
    for (const Case& c : {Case{"good one", true}, Case{"a/b", false}, Case{"a\\b", false}, Case{"   ", false},
                          Case{"", false}, Case{"..", false}, Case{" . ", false}, Case{"caf\xC3\xA9", true}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CreateSnapshotPopup::ValidateInput(c.text), c.valid);
    }
    Build(SnapshotStorageType::Local);
    Tap("Bar/New");
    auto* confirm = Find("CreateSnapshotPopup/Window/Confirm")->GetComponent<engine::Button>();
    // The field is still empty, so the button starts out disabled.
    EXPECT_FALSE(confirm->interactable());
    // The escaped text is "ok" with one backslash at its end.
    TypeInto("CreateSnapshotPopup/Window/Name", "ok\\");
    EXPECT_FALSE(confirm->interactable());
    // A tap on the disabled button must do nothing, hence the empty list after it.
    Tap("CreateSnapshotPopup/Window/Confirm");
    EXPECT_TRUE(Controller::GetLocalSnapshots().empty());
    // The backspace takes the backslash away and leaves "ok", which enables the button without the
    // popup being opened again.
    script->Type("\b");
    StepFrames(2);
    EXPECT_TRUE(confirm->interactable());
    Tap("CreateSnapshotPopup/Window/Cancel");
    EXPECT_FALSE(Find("CreateSnapshotPopup")->activeSelf());
    // A valid name stood in the field when Cancel was tapped, and still nothing was saved.
    EXPECT_TRUE(Controller::GetLocalSnapshots().empty());
}

TEST_F(SavedDataPage, DeleteAsksFirstAndOnlyTheDeleteButtonRemoves) {
    Controller::CreateSnapshotLocal("keep me");
    Build(SnapshotStorageType::Local);
    // The row is looked up once and tapped again after the cancel, so cancelling must leave the
    // rows in place.
    engine::GameObject* row = page->snapshots_group->children().front()->gameObject();
    EXPECT_NE(row->GetComponent<SavedDataSnapshotEntry>()->label->text().find(" keep me"), std::string::npos);

    Tap(row->transform()->Find("Delete")->gameObject());
    EXPECT_TRUE(Find("ConfirmationDialogPopup")->activeSelf());
    // The question names the snapshot, and the popup's buttons take their labels from the action
    // that opened it.
    EXPECT_EQ(page->GetPopup()->label->text(), "Delete 'keep me' snapshot?");
    EXPECT_EQ(page->GetPopup()->cancel_label->text(), "Cancel");
    EXPECT_EQ(page->GetPopup()->confirm_label->text(), "Delete");
    Tap("ConfirmationDialogPopup/Window/Cancel");
    EXPECT_FALSE(Find("ConfirmationDialogPopup")->activeSelf());
    // Cancelling closes the popup and leaves the snapshot stored.
    EXPECT_TRUE(Controller::GetLocalSnapshot("keep me"));

    Tap(row->transform()->Find("Delete")->gameObject());
    Tap("ConfirmationDialogPopup/Window/Confirm");
    EXPECT_FALSE(Controller::GetLocalSnapshot("keep me"));
    EXPECT_EQ(Info(), "Deleted 'keep me' snapshot");
    EXPECT_EQ(InfoColour(), engine::Color::green());
    // The row goes along with the snapshot, without a tap on Refresh.
    EXPECT_TRUE(RowNames().empty());
}

TEST_F(SavedDataPage, ARowLoadsItsSnapshotAndResetWipesTheGame) {
    SavedData::SetInt("stars", 2);
    Controller::CreateSnapshotLocal("two stars");
    // The value is changed after the snapshot, so reading 2 again can come from the load alone.
    SavedData::SetInt("stars", 30);
    Build(SnapshotStorageType::Local);

    Tap(page->snapshots_group->children().front()->Find("Load")->gameObject());
    EXPECT_EQ(SavedData::GetInt("stars", -1), 2);
    EXPECT_EQ(Info(), "Loaded 'two stars'");
    EXPECT_EQ(InfoColour(), engine::Color::green());

    Tap("Bar/Reset");
    // -1 is the default passed in, so the key itself is gone and not merely set to 0.
    EXPECT_EQ(SavedData::GetInt("stars", -1), -1);
    EXPECT_EQ(Info(), "Saved data resetted");
    // The reset clears the game's values but leaves the snapshots, so the wiped state can still be
    // loaded back.
    EXPECT_EQ(RowNames(), std::vector<std::string>{"two stars"});

    // Rows exist only while the page is shown.
    page->gameObject()->SetActive(false);
    StepFrames(1);
    EXPECT_TRUE(page->entries.empty());
    EXPECT_TRUE(page->snapshots_group->children().empty());
}

TEST_F(SavedDataPage, RowLabelsShowTheDateAndTheBareName) {
    // The name has a slash before it and a backslash after it, and the label drops both. Month,
    // hour, minute and second are padded to two digits, as in 09:05:07.
    Plumora::SavedDataManager::GameSnapshot snapshot{SnapshotStorageType::Local, engine::DateTime(2026, 1, 15, 9, 5, 7,
                                                     0, engine::DateTimeKind::Utc), "/nested\\", ""};
    EXPECT_EQ(SavedDataSnapshotEntry::LabelOf(snapshot), "2026-01-15 09:05:07 nested");
    auto* entry = engine::GameObject::Create("Row")->AddComponent<SavedDataSnapshotEntry>();
    entry->label = engine::Ref<engine::Text>(engine::GameObject::Create("Label")->AddComponent<engine::Text>());
    // A row given neither page nor snapshot shows the failure in its label.
    entry->Init(nullptr, std::nullopt);
    EXPECT_EQ(entry->label->text(), "Failed loading entry. Provided snapshot data is null.");
    // Neither click has anything to act on here; the calls must return without touching the
    // missing page or snapshot.
    entry->OnClickLoad();
    entry->OnClickDelete();
}

// The same page in its online form, talking to a loopback server. The address is set and the
// listing prepared before the page is built, so both are in place whenever it first asks.
class OnlineSavedDataPage : public SavedDataPage {
protected:
    OnlineSavedDataPage() {
        UseKitSettings({{"snapshot_server_url", server.Url("")}});
        server.Answer("/saved_data_manager/get", 200,
                      R"({"status":"success","files":[{"name":"shared","creation_date":"2026-01-10T12:00:00Z","url":")" +
                          server.Url("/f/shared.zip") + R"("}]})",
                      "application/json");
        Build(SnapshotStorageType::Online);
    }
    // Fills in both fields, taps the button and waits for the exchange to settle, so the result
    // can be checked right after the call.
    void LogIn(const std::string& user, const std::string& password) {
        TypeInto("LoginForm/Window/Username", user);
        TypeInto("LoginForm/Window/Password", password);
        Tap("LoginForm/Window/Login");
        Settle();
    }
    std::string FormInfo() const { return page->login_screen->info_message->text(); }

    testsupport::LoopbackServer server;
};

TEST_F(OnlineSavedDataPage, WrongCredentialsAreRefusedAndBothFieldsEmptied) {
    EXPECT_TRUE(Find("LoginForm")->activeSelf());
    server.Answer("/saved_data_manager/login", 200, R"({"status":"failed"})", "application/json");

    TypeInto("LoginForm/Window/Password", "hunter2");
    // The Text child holds what is drawn on screen, and the typed password must not be readable
    // there.
    EXPECT_EQ(Find("LoginForm/Window/Password/Text")->GetComponent<engine::Text>()->text().find("hunter2"),
              std::string::npos);
    Tap("LoginForm/Window/Login");
    EXPECT_EQ(FormInfo(), "Username/password cannot be empty.");
    // An empty username is caught by the form itself, so nothing is sent. The empty request list
    // also shows that the page did not ask for the listing before a login.
    EXPECT_TRUE(server.Requests().empty());

    // The refusal comes from the answer prepared above, whatever is typed; the words just have to
    // fill both fields.
    LogIn("qa", "wrong");
    EXPECT_EQ(FormInfo(), "Authentication failed.");
    EXPECT_EQ(page->login_screen->info_message->color(), engine::Color::red());
    EXPECT_EQ(page->login_screen->username_input->text(), "");
    EXPECT_EQ(page->login_screen->password_input->text(), "");
    EXPECT_TRUE(Find("LoginForm")->activeSelf());
    // The listing was prepared with one snapshot, so an empty page shows that a refused login does
    // not bring it in.
    EXPECT_TRUE(RowNames().empty());
}

TEST_F(OnlineSavedDataPage, ALoginListsTheServersSnapshotsAndTheFormGoes) {
    server.Answer("/saved_data_manager/login", 200, R"({"status":"success","SID":"abc"})", "application/json");
    LogIn("qa", "right");
    EXPECT_EQ(FormInfo(), "Authenticated successfully.");
    // The rows are there as soon as the exchange has settled, with no tap on Refresh.
    EXPECT_EQ(RowNames(), std::vector<std::string>{"shared"});
    // The form closes a moment after the success message, and 0.6 s is enough for it to be gone.
    StepSeconds(0.6);
    EXPECT_FALSE(Find("LoginForm")->activeSelf());

    // From here the listing request finds its connection closed, so the refresh fails on the way
    // and not through an answer from the server.
    server.CloseConnection("/saved_data_manager/get");
    Tap("Bar/Refresh");
    Settle();
    EXPECT_EQ(Info(), "Failed communicating with server.");
    EXPECT_EQ(InfoColour(), engine::Color::red());
}

}  // namespace

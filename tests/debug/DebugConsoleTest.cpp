/*
 * Exercises the debug console from the player's side: hidden presses raise a text field, a typed
 * line unlocks the window or runs a command, and the window shows pages chosen by tab buttons.
 * Most tests build the console through the fixture and send scripted taps and typing, then read
 * the console's fields directly. The layout tests change the screen resolution first, since rows,
 * columns and cell sizes follow from it. The open state is checked in saved data as well, because
 * the next start depends on it.
 */
#include <gtest/gtest.h>

#include "debug/ConsoleParts.h"
#include "engine/ui/Button.h"

#include "debug/ContentText.h"
#include "platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/debug/ConsoleFixture.h"

namespace {

using namespace consoletest;
using Plumora::Utils::Debug::Console::ContentText;
using Plumora::Utils::Debug::Console::LogEntry;

// An empty page gives an empty string, so a missing answer shows up as a failed comparison and not
// as a crash on back().
std::string LastLogRow(Console& window) {
    auto rows = window.content_logs->rows();
    return rows.empty() ? std::string() : rows.back()->full_text;
}

// The fixture makes its key with this same function, so a wrong digest could go unnoticed in the
// unlock tests. The published answer for "abc" pins it down.
TEST(ConsoleDigest, IsTheLowerCaseHexSha512OfTheLine) {
    EXPECT_EQ(platform::Crypto::Sha512Hex("abc"),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
}

TEST_F(ConsoleTest, OnlySevenPressesInARowInsideTheButtonRaiseTheField) {
    Build();
    TapHidden(6);
    // A press in the middle of the screen sets the count back to 0. Without that the next six
    // would make 12, well past the seven needed.
    Tap({640, 360});
    EXPECT_EQ(ActionButton::actions_couted(), 0);
    TapHidden(6);
    EXPECT_FALSE(FieldShown());
    TapHidden(1);
    EXPECT_TRUE(FieldShown());
    EXPECT_TRUE(console->input_active());
    EXPECT_TRUE(console->input_field->isFocused());
    // Raising the field also clears the count, so the next raise needs seven new presses.
    EXPECT_EQ(ActionButton::actions_couted(), 0);
}

TEST_F(ConsoleTest, AnUntouchedFieldGoesAfterFifteenSeconds) {
    Build();
    TapHidden(7);
    // 14.5 s is just inside the limit and 14.5 + 0.6 = 15.1 s is just past it.
    StepSeconds(14.5);
    EXPECT_TRUE(FieldShown());
    StepSeconds(0.6);
    EXPECT_FALSE(FieldShown());
    EXPECT_FALSE(console->input_active());
    EXPECT_EQ(ActionButton::actions_couted(), 0);
}

TEST_F(ConsoleTest, TheUnlockLineOpensAndIsRememberedAcrossAStartAWrongLineHidesTheField) {
    Build();
    TapHidden(7);
    // One extra character is enough to be refused, so the whole line must match.
    Type("let the testers in!");
    EXPECT_FALSE(FieldShown());
    EXPECT_FALSE(console->console_active());
    // SavedOpen gives -1 for a missing key, so 0 shows that the closed state was really written.
    EXPECT_EQ(SavedOpen(), 0);

    Open();
    EXPECT_TRUE(console->console_active());
    EXPECT_TRUE(WindowShown());
    EXPECT_TRUE(FieldShown());
    EXPECT_EQ(SavedOpen(), 1);
    EXPECT_TRUE(DebugConsole::IsOpen());

    // The next start opens at once, with the command line ready.
    Relaunch();
    // The old console must be gone before the next is built, or the new one would count as a
    // second console and give way to it.
    engine::DestroyImmediate(console->gameObject());
    Build();
    EXPECT_TRUE(console->console_active());
    EXPECT_TRUE(WindowShown());
    EXPECT_TRUE(FieldShown());
    EXPECT_TRUE(console->input_field->isFocused());
}

TEST_F(ConsoleTest, CommandsAnswerOnTheLogsPage) {
    Build();
    Open();
    Console& window = *console->console;
    struct Case {
        const char* line;
        const char* answer;  // nullptr: no new row
    };
    // The cases cover a known command, an unknown one, which is named in the answer without its
    // further words, and a line with a leading space, which neither runs "close" nor gets an
    // answer.
    for (const Case& c : {Case{"help", "List of all available commands:\n'close' - Closes console\n'help' - List of all commands"},
                          Case{"dance now", "Command 'dance' not found, use 'help' to get all commands"},
                          Case{" close", nullptr}}) {
        SCOPED_TRACE(c.line);
        const int before = window.content_logs->rowCount();
        // The line goes straight to the handler, past the field, so the cases do not depend on
        // focus or on frames passing.
        console->OnEndEdit(c.line);
        if (c.answer) {
            EXPECT_EQ(LastLogRow(window), c.answer);
        } else {
            EXPECT_EQ(window.content_logs->rowCount(), before);
            EXPECT_TRUE(console->console_active());
        }
    }
    // The first word alone picks the command, so the rest of the line does not stop the close.
    // Closing hides window and field and stores 0.
    Type("close and more words");
    EXPECT_FALSE(console->console_active());
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(FieldShown());
    EXPECT_EQ(SavedOpen(), 0);
}

TEST_F(ConsoleTest, ALockedCommandRunsWhileClosed) {
    Build();
    std::string heard;
    // The last argument lets the command run without the unlock line. The handler receives the
    // whole typed line, not just what follows the command word.
    DebugConsole::AddCommand("ping", "answers", [&](const std::string& line) { heard = line; }, true);
    TapHidden(7);
    Type("ping me");
    EXPECT_EQ(heard, "ping me");
    EXPECT_FALSE(console->console_active());
}

TEST_F(ConsoleTest, TabButtonsShareTheWidthByOrientation) {
    struct Case {
        int width, height;
        int rows, columns;
    };
    // Both shapes hold eight buttons: 2 x 4 in portrait and 1 x 8 in landscape.
    for (const Case& c : {Case{720, 1280, 2, 4}, Case{1280, 720, 1, 8}}) {
        SCOPED_TRACE(c.width);
        engine::Screen::SetResolution(c.width, c.height);
        // On the second round the first console is removed at once, so that the new one is built
        // for the new resolution and kept.
        if (console) engine::DestroyImmediate(console->gameObject());
        Build();
        Console& window = *console->console;
        window.UpdateSizes(false);
        EXPECT_EQ(window.rows(), c.rows);
        EXPECT_EQ(window.columns(), c.columns);
        const float width = window.window->rect().width;
        // 112 and 8 are taken off the width once, and the eight gaps are spread over the rows:
        // four gaps come off a row in portrait, eight in landscape. What is left is shared by the
        // columns.
        const float expected = (width - 112 - 8 - Console::CELL_GAP * 8 / c.rows) / c.columns;
        EXPECT_NEAR(window.cellSize().x, expected, 1e-3);
        EXPECT_EQ(window.cellSize().y, 40);
        auto* page = window.custom_tabs.front()->GetComponent<engine::RectTransform>();
        // Each further button row pushes the page down by 48.6: the top edge is at -96 with one
        // row and at -144.6 with two.
        EXPECT_NEAR(page->offsetMax().y, -96 - 48.6f * (c.rows - 1), 1e-3);
        EXPECT_EQ(page->offsetMin(), (engine::Vec2{0, 50}));
    }
}

TEST_F(ConsoleTest, ANinthPageInPortraitAddsARowAndRemovingItLaysOutAtOnce) {
    engine::Screen::SetResolution(720, 1280);
    Build();
    Console& window = *console->console;
    ASSERT_EQ(window.custom_tabs.size(), 8u);
    auto* ninth = DebugConsole::AddTab("Fluffins", {});
    ASSERT_TRUE(ninth);
    EXPECT_EQ(ninth->name(), "Tab-Fluffins");
    // Nine buttons in four columns need a third row, which moves the pages down to -96 - 97.2 =
    // -193.2.
    EXPECT_EQ(window.rows(), 3);
    for (const auto& tab : window.custom_tabs)
        EXPECT_NEAR(tab->GetComponent<engine::RectTransform>()->offsetMax().y, -96 - 48.6f * 2, 1e-3);

    DebugConsole::RemoveTab("Fluffins");
    EXPECT_EQ(window.custom_tabs.size(), 8u);
    EXPECT_EQ(window.rows(), 2);  // the destroyed button is still a child this frame
}

TEST_F(ConsoleTest, ALongTabLabelGoesOntoTwoLinesWhenNinePagesShareTheWidth) {
    Build();
    DebugConsole::AddTab("Fluffins", {});
    Console& window = *console->console;
    // Gives null when the button is not there, which is why the labels are asserted before they
    // are used.
    auto label = [&](const std::string& tab) {
        engine::Transform* button = window.navigation_menu->transform()->Find("Button-" + tab);
        return button ? consoleparts::ButtonLabel(button->gameObject()->GetComponent<engine::Button>()) : nullptr;
    };
    ASSERT_TRUE(label("SDK Debugging Logs") && label("Logs"));
    // Wrapping is decided by the cell width less 12: this label is wider than that and wraps,
    // while the short "Logs" stays on one line.
    EXPECT_GT(label("SDK Debugging Logs")->preferredWidth(), window.cellSize().x - 12);
    EXPECT_TRUE(label("SDK Debugging Logs")->wordWrapping());
    EXPECT_FALSE(label("Logs")->wordWrapping());
}

TEST_F(ConsoleTest, TabButtonsShowOnlyWhenSwitchedOnAndATapShowsOnePage) {
    Build();
    Open();
    Console& window = *console->console;
    EXPECT_FALSE(window.custom_tabs_buttons.front()->activeSelf());
    window.ShowHideButtons();
    for (const auto& button : window.custom_tabs_buttons) EXPECT_TRUE(button->activeSelf());
    window.ShowCustomTab(window.FindTab("Logs"));
    window.ShowCustomTab(window.FindTab("Stats"));
    // Two pages were shown one after the other, and just the later one may be active: showing a
    // page hides the one before it.
    for (const auto& tab : window.custom_tabs) EXPECT_EQ(tab->activeSelf(), tab->name() == "Tab-Stats");
    window.ShowHideButtons();
    // Switching the buttons off takes the open page away with them.
    for (const auto& tab : window.custom_tabs) EXPECT_FALSE(tab->activeSelf());
}

TEST_F(ConsoleTest, TheGameLineNamesGameSceneTimeAndFrameRate) {
    Build();
    Open();
    StepFrames(1);
    const std::string line = console->txtGameInfo->text();
    // rfind with position 0 matches at the start of the string alone, so this is a prefix test.
    EXPECT_EQ(line.rfind("Game ID: ", 0), 0u) << line;
    EXPECT_NE(line.find(", v: "), std::string::npos);
    EXPECT_NE(line.find("\nScene ID: "), std::string::npos);
    EXPECT_NE(line.find("\nCurrent time: 2026-01-15 10:00:"), std::string::npos) << line;
    // 1 / frame time, truncated and left-aligned in three characters (1/60 s in float gives 59.99...).
    EXPECT_TRUE(line.ends_with("   FPS: 59 ") || line.ends_with("   FPS: 60 ")) << line;
}

TEST_F(ConsoleTest, ASecondConsoleGoesAndTheFirstKeepsCapturing) {
    DebugConsole* first = Build();
    Plumora::Utils::Debug::Console::BuildDebugConsole();
    StepFrames(2);
    EXPECT_EQ(DebugConsole::instance.get(), first);
    platform::Log::Info("still heard");
    EXPECT_EQ(first->console->content_logs->rows().back()->full_text.rfind("still heard\n", 0), 0u);
    // The rows of every console are counted here, not just the first one's, so a second console
    // that went on listening would make it 2. Null entries are skipped.
    int captured = 0;
    for (const auto& row : LogEntry::instances) captured += row && row->full_text.rfind("still heard\n", 0) == 0;
    EXPECT_EQ(captured, 1);
}

}  // namespace

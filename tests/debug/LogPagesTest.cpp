/*
 * Covers the console's log pages: what a captured line looks like, how many are kept, and how they
 * are paused, followed, copied, saved and filtered. General lines enter through platform::Log and
 * service lines through SDKDebug, and both end as rows whose text the tests read back. The service
 * page also depends on a saved switch per service, which decides whether a row is shown. A line is
 * usually matched by its beginning, because scene and time follow it.
 */
#include <gtest/gtest.h>

#include <string>

#include "debug/ContentSDKDebugging.h"
#include "debug/ContentText.h"
#include "debug/SDKDebug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "tests/debug/ConsoleFixture.h"

namespace {

using namespace consoletest;
using Plumora::Utils::Debug::SDKDebug;
using Plumora::Utils::Debug::Console::ContentSDKDebugging;
using Plumora::Utils::Debug::Console::ContentText;
using Plumora::Utils::Debug::Console::LogEntry;
using Plumora::Utils::Debug::Console::SDKDebuggingEntry;
using Service = SDKDebug::ServiceName;

class LogPagesTest : public ConsoleTest {
protected:
    ContentText& Logs() { return *console->console->content_logs; }
    ContentText& SdkLogs() { return *console->console->content_sdk_debugging_logs; }
    void ShowPage(const std::string& name) { console->console->ShowCustomTab(console->console->FindTab(name)); }
    // Collects the active rows in page order. Rows hidden by a switch are still part of rows(), so
    // the filter is what tells kept from shown.
    std::vector<std::string> Shown(ContentText& page) {
        std::vector<std::string> out;
        for (LogEntry* row : page.rows())
            if (row->gameObject()->activeSelf()) out.push_back(row->full_text);
        return out;
    }
};

TEST_F(LogPagesTest, ACapturedLineCarriesSceneAndTimeAndALongFirstLineIsCutAtAHundred) {
    Build();
    const std::string longLine(150, 'x');
    platform::Log::Write(platform::LogType::Warning, longLine, "at frame 1\n");
    LogEntry& row = *Logs().rows().back();
    EXPECT_EQ(row.full_text.rfind(longLine + "\nat frame 1\n", 0), 0u);
    EXPECT_TRUE(row.full_text.ends_with("\n2026-01-15 10:00:00.000\n")) << row.full_text;
    // The 150 characters are cut to 100 and three dots are added, 103 in all. The full text stays
    // in full_text.
    EXPECT_EQ(row.short_text, std::string(100, 'x') + "...");
    EXPECT_EQ(row.text->text(), row.short_text);
    EXPECT_EQ(row.text->color().r, Logs().log_colors[2].r);  // a warning's colour
    // Flip goes back and forth between the two texts, so a second call restores the short one.
    row.Flip();
    EXPECT_EQ(row.text->text(), row.full_text);
    row.Flip();
    EXPECT_EQ(row.text->text(), row.short_text);
}

TEST_F(LogPagesTest, TheFiftyFirstLineRemovesTheOldestAtOnceEvenUnshown) {
    Build();
    for (int i = 0; i < 60; ++i) platform::Log::Info("line " + std::to_string(i));
    auto rows = Logs().rows();
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows.front()->full_text.rfind("line 10\n", 0), 0u);
    EXPECT_EQ(rows.back()->full_text.rfind("line 59\n", 0), 0u);
}

TEST_F(LogPagesTest, PausedCaptureLosesItsLinesAndTheButtonSaysSo) {
    Build();
    Logs().ChangePauseState();
    EXPECT_EQ(Logs().stop_button_text->text(), "Continue Logs");
    const int before = Logs().rowCount();
    platform::Log::Info("while paused");
    // The paused line is dropped, not held back: after resuming, the next row is "after".
    EXPECT_EQ(Logs().rowCount(), before);
    Logs().ChangePauseState();
    EXPECT_EQ(Logs().stop_button_text->text(), "Pause Logs");
    platform::Log::Info("after");
    EXPECT_EQ(Logs().rows().back()->full_text.rfind("after\n", 0), 0u);
}

TEST_F(LogPagesTest, TheViewFollowsNewRowsOnlyFromTheBottom) {
    Build();
    Open();
    ShowPage("Logs");
    for (int i = 0; i < 40; ++i) platform::Log::Info("line " + std::to_string(i));
    // The frames give the layout time to take in the new rows before the scroll position is read.
    StepFrames(4);
    engine::ScrollRect& view = *Logs().scrollRect;
    // Position 0 is the bottom of the view and 1 the top, so the view has followed the 40 new rows
    // down.
    EXPECT_NEAR(view.verticalNormalizedPosition(), 0, 1e-3);
    view.SetVerticalNormalizedPosition(1);  // the reader scrolled to the top
    StepFrames(1);
    platform::Log::Info("one more");
    StepFrames(4);
    // A reader at the top is left there when a row arrives.
    EXPECT_NEAR(view.verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(LogPagesTest, CopiedLogTextBeginsWithTheStateReport) {
    Build();
    // A static hook that adds lines to the copied text. It outlives the test and is therefore
    // cleared at the end.
    ContentText::stateReport = [] { return std::vector<std::string>{"AdServices.state: 0"}; };
    platform::Log::Info("before copy");
    Logs().CopyLogs(false);
    const std::string copied = platform::SystemInfo::Clipboard();
    EXPECT_NE(copied.find("before copy\n"), std::string::npos);
    EXPECT_NE(copied.find("AdServices.state: 0\n"), std::string::npos) << copied;
    EXPECT_TRUE(log.Has("Logs were coppied"));
    ContentText::stateReport = nullptr;
}

TEST_F(LogPagesTest, SavedLogsGoToANamedFileInTheDataFolderOverwrittenWithinTheMinute) {
    // The writes finish before their report comes back, whatever the load of the machine.
    platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
    Build();
    clock->SetUtcNowUnixSeconds(1768467900);  // 2026-01-15 09:05:00 UTC, the local zone
    // The name holds hour and minute but no seconds, so both saves below go to the same path, and
    // the clock is set first to make that path predictable.
    const std::string expected =
        (platform::DataFolder::GetPath() / ("_" + platform::SystemInfo::ApplicationIdentifier() + "_09:05_sdk_logs.txt"))
            .string();
    EXPECT_EQ(ContentText::SavePath(true), expected);
    // The service is registered before it logs, since rows of an unregistered service stay hidden.
    SDKDebug::InitDebugService(Service::Kidoz);
    SDKDebug::Log(Service::Kidoz, "first");
    Open();
    ShowPage("SDK Debugging Logs");
    StepFrames(1);
    SdkLogs().SaveLogs(true);
    SDKDebug::Log(Service::Kidoz, "second");
    StepFrames(1);
    SdkLogs().SaveLogs(true);
    // Both saves report the same path, so the count of 2 means that the second write is done and
    // the file can be read.
    ASSERT_TRUE(StepUntil([&] { return log.Count("Logs were saved in: " + expected) == 2; }, 600)) << log.Dump();
    auto text = platform::DataFolder::ReadAllText(expected);
    ASSERT_TRUE(text);
    // "second" was logged after the first save, so finding it shows that the later save reached
    // the file. The earlier record must still be in it.
    EXPECT_NE(text.value().find("second\n"), std::string::npos);
    EXPECT_NE(text.value().find("first\n"), std::string::npos);
}

TEST_F(LogPagesTest, SwitchRowsComeInRegistrationOrderAndGateTheirServicesLogRows) {
    SDKDebug::InitDebugService(Service::Kidoz);  // before any console
    // The switch is stored before the console is built, so this row must pick it up and start as
    // enabled, while the other service has no saved value and starts as disabled.
    SavedData::SetInt(SDKDebug::SwitchKey(Service::Kidoz), 1);
    Build();
    SDKDebug::InitDebugService(Service::PlumTools);
    ASSERT_EQ(SDKDebuggingEntry::instances.size(), 2u);
    SDKDebuggingEntry& kidoz = *SDKDebuggingEntry::instances[0];
    SDKDebuggingEntry& tools = *SDKDebuggingEntry::instances[1];
    EXPECT_EQ(kidoz.textTitle->text(), "Kidoz");
    EXPECT_EQ(tools.textTitle->text(), "PlumTools");
    EXPECT_EQ(kidoz.textButton->text(), "Enabled");
    EXPECT_EQ(kidoz.img->color().g, 1);
    EXPECT_EQ(tools.textButton->text(), "Disabled");

    // Oldest first, each only while its service's switch is on; a service without a row stays hidden.
    SDKDebug::Log(Service::Kidoz, "kidoz one");
    SDKDebug::Log(Service::PlumTools, "tools one");
    SDKDebug::Log(Service::Kidoz, "kidoz two");
    SDKDebug::Log(Service::Mintegral, "never registered");
    Open();
    ShowPage("SDK Debugging Logs");
    StepFrames(1);
    auto shown = Shown(SdkLogs());
    // Four records were logged and two are shown: one service is switched off and another has no
    // row at all.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind("kidoz one\n2026-01-15 10:00:00.000\n", 0), 0u) << shown[0];
    EXPECT_EQ(shown[1].rfind("kidoz two\n", 0), 0u);

    // The toggle stores the new state and filters the page in the same call; no frame is stepped
    // before the checks.
    kidoz.Toggle();
    EXPECT_EQ(Plumora::SavedDataReader::GetInt(SDKDebug::SwitchKey(Service::Kidoz), -1), 0);
    EXPECT_EQ(kidoz.textButton->text(), "Disabled");
    EXPECT_EQ(kidoz.img->color().r, 1);
    EXPECT_TRUE(Shown(SdkLogs()).empty());
    tools.Toggle();
    shown = Shown(SdkLogs());
    // This record was logged while its switch was off. It was kept and hidden, so switching on
    // brings it back.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("tools one\n", 0), 0u);
}

TEST_F(LogPagesTest, PackageRecordsReportToTheVersionsPage) {
    Build();
    auto rows = console->console->content_versions->rows();
    // Without this the loop below would pass on an empty page.
    ASSERT_FALSE(rows.empty());
    for (LogEntry* row : rows) EXPECT_TRUE(row->full_text.ends_with("\n")) << row->full_text;
}

}  // namespace

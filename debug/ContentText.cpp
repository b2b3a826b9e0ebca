/*
 * Turns log texts into rows of a scrolling list and copies or saves them. ContentText::AddLog
 * builds a row, LogEntry::Init shortens its text, and Relayout stacks the visible rows and sets
 * the list's height. Update trims old rows, takes in queued SDK records, lays out again and, for a
 * few frames after a new row, holds the list at its end. LogEntry::instances is shared by the
 * pages, and the copy and save functions read it, telling SDK rows from others by is_debug_log.
 */
#include "debug/ContentText.h"

#include <algorithm>

#include "debug/Console.h"
#include "debug/ConsoleParts.h"
#include "debug/ContentSDKDebugging.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/format/Culture.h"
#include "engine/format/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"

namespace Plumora::Utils::Debug::Console {

using engine::GameObject;

namespace {

// The invariant culture keeps the stamps the same whatever the device's language.
std::string Stamp(const engine::DateTime& at, const char* format) { return at.ToString(format, engine::Culture::Invariant()); }

}  // namespace

// ---- rows ----

void LogEntry::Init() {
    instances.emplace_back(this);
    // The text field must be set before Init, as its content becomes full_text. The short form is
    // the first line, cut at SHORT_LIMIT bytes with "..." added: "Loaded\ntrace" shows as "Loaded"
    // until the row is tapped.
    full_text = short_text = text ? text->text() : std::string();
    const auto lineEnd = short_text.find('\n');
    if (lineEnd != std::string::npos) short_text = short_text.substr(0, lineEnd);
    if (short_text.size() > SHORT_LIMIT) short_text = short_text.substr(0, SHORT_LIMIT) + "...";
    if (text) text->SetText(show_full ? full_text : short_text);
    update_size = true;
}

void LogEntry::Flip() {
    show_full = !show_full;
    if (text) text->SetText(show_full ? full_text : short_text);
    // The height depends on the text shown, so the row is only marked here; the next Relayout
    // measures it and moves the rows below.
    update_size = true;
}

void LogEntry::CopyToClipboard() {
    if (copy_button_text) copy_button_text->SetText("Coppied!");
    // The full text is copied even when the row shows its short form.
    platform::SystemInfo::SetClipboard(full_text);
    coppy_button_timer = 3;
}

void LogEntry::Measure() {
    update_size = false;
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (rect && text) rect->SetSizeDelta({rect->sizeDelta().x, text->preferredHeight() + 10});
}

void LogEntry::Update() {
    if (coppy_button_timer > 0) {
        // Unscaled time lets the label change back while the game's time is stopped. The lower
        // bound keeps the timer moving on a frame of zero length, and the upper one keeps a single
        // long frame from using it up.
        coppy_button_timer -= std::clamp(engine::Time::unscaledDeltaTime(), 1e-6f, engine::Time::maximumDeltaTime());
        if (coppy_button_timer <= 0 && copy_button_text) copy_button_text->SetText("Copy");
    }
}

void LogEntry::OnDestroy() {
    // Also drops references whose row is already gone.
    std::erase_if(instances, [this](const auto& row) { return !row || row.get() == this; });
}

// The row list starts empty in every test: the test base resets each tracked class.
static const bool rowsTracked = (engine::ServiceRegistry::Track([] { LogEntry::instances.clear(); }), true);

// ---- the page ----

void ContentText::AddLog(const std::string& text, int color, int filter) {
    if (!transform_content_list) return;
    GameObject* row = GameObject::Create("LogEntry", transform_content_list->transform());
    engine::RectTransform* rect = engine::RectTransform::Ensure(row);
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({-8, 30});
    auto* background = row->AddComponent<engine::Image>();
    background->SetColor({1, 1, 1, 0.04f});
    background->SetRaycastTarget(true);
    auto* entry = row->AddComponent<LogEntry>();
    engine::Text* label = consoleparts::Label("Text", row->transform(), text, 15);
    // Leaves the right edge free for the copy button, which reaches from -70 to -4.
    label->rectTransform()->SetOffsetMax({-74, -3});
    // A colour index outside log_colors, such as -1, gives the default text colour.
    label->SetColor(color >= 0 && color < static_cast<int>(log_colors.size()) ? log_colors[static_cast<size_t>(color)]
                                                                             : consoleparts::kTextColour);
    entry->text = label;
    engine::Ref<LogEntry> ref(entry);
    auto* tap = row->AddComponent<engine::Button>();
    tap->onClick.AddListener(row, [ref] {
        if (ref) ref->Flip();
    });
    engine::Button* copy = consoleparts::Button("Copy", row->transform(), "Copy", [ref] {
        if (ref) ref->CopyToClipboard();
    });
    consoleparts::Stretch(copy->gameObject(), {1, 1}, {1, 1}, {-70, -26}, {-4, -3});
    entry->copy_button_text = consoleparts::ButtonLabel(copy);
    // A filter of 0 or more is a service number. It marks the row for the SDK export and ties its
    // visibility to that service's switch; -1 is an ordinary row.
    if (filter >= 0) {
        entry->is_debug_log = true;
        row->AddComponent<SDKDebuggingLogEntry>()->Init(filter);
    }
    entry->Init();
    // Asked before the new row is laid out, while the list still has its old height, so it tells
    // whether the reader was following the end. A reader who has scrolled up is left in place.
    if (AtBottom()) {
        ScrollToBottom();
        shouldScrollDown = 3;
    }
    TrimRows();
    // Needed after trimming as well, since removing the oldest rows shifts all the others up.
    Relayout();
}

int ContentText::rowCount() const {
    return transform_content_list ? transform_content_list->transform()->childCount() : 0;
}

std::vector<LogEntry*> ContentText::rows() const {
    std::vector<LogEntry*> out;
    if (!transform_content_list) return out;
    engine::Transform* list = transform_content_list->transform();
    // Child order is the order of adding, so the oldest row comes first.
    for (int i = 0; i < list->childCount(); ++i)
        if (auto* entry = list->GetChild(i)->gameObject()->GetComponent<LogEntry>()) out.push_back(entry);
    return out;
}

void ContentText::TrimRows() {
    if (!transform_content_list) return;
    // The rows go at once, not at the end of the frame, because the loop reads childCount again
    // after each removal. Index 0 is the oldest row.
    engine::Transform* list = transform_content_list->transform();
    while (list->childCount() > rows_limit) engine::DestroyImmediate(list->GetChild(0)->gameObject());
}

void ContentText::Relayout() {
    if (!transform_content_list) return;
    // y is the running distance from the top. Visible rows 30 and 50 high are placed at 0 and -34,
    // and the list becomes 30 + 4 + 50 + 4 = 88 high.
    float y = 0;
    for (LogEntry* entry : rows()) {
        auto* rect = entry->gameObject()->GetComponent<engine::RectTransform>();
        if (!entry->gameObject()->activeSelf()) continue;  // a hidden SDK row takes no room
        // A hidden row keeps its mark and is measured on the first layout after it is shown.
        if (entry->update_size) entry->Measure();
        rect->SetAnchoredPosition({0, -y});
        y += rect->sizeDelta().y + 4;
    }
    transform_content_list->SetSizeDelta({transform_content_list->sizeDelta().x, y});
}

bool ContentText::AtBottom() const {
    if (!scrollRect || !transform_content_list) return true;
    const float height = transform_content_list->rect().height;
    // Position 0 is the bottom. The tolerance shrinks as the list grows: at a height of 400
    // anything up to 0.1 counts as the end. The test for height comes first to avoid dividing by
    // zero.
    return height <= 0 || scrollRect->verticalNormalizedPosition() <= 40 / height;
}

void ContentText::ScrollToBottom() {
    // The height must be current before the scroll position is set, as the position is a fraction
    // of it.
    Relayout();
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(0);
}

void ContentText::DrainSDKQueue() {
    if (!isSDKLogs) return;
    auto& queue = ContentSDKDebugging::logQueue;
    while (!queue.empty()) {
        // The queue has its newest record in front, so taking from the back adds the rows oldest
        // first.
        SDKLog record = std::move(queue.back());
        queue.pop_back();
        AddLog(record.message + "\n" + Stamp(record.date, "yyyy-MM-dd HH:mm:ss.fff") + "\n", 0,
               static_cast<int>(record.service_name));
    }
}

void ContentText::OnEnable() {
    // Waiting records become rows before the scroll, so the page opens at the newest one.
    DrainSDKQueue();
    ScrollToBottom();
    shouldScrollDown = 3;
    if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(0);
}

void ContentText::Update() {
    TrimRows();
    DrainSDKQueue();
    Relayout();
    if (shouldScrollDown > 0) {
        // Repeats the scroll over three updates after a new row or after the page is shown, so it
        // still ends at the bottom if sizes change in between.
        --shouldScrollDown;
        ScrollToBottom();
    }
}

void ContentText::ChangePauseState() {
    if (!console) return;
    console->logsActive = !console->logsActive;
    // The button names what the next press will do, not the current state.
    if (stop_button_text) stop_button_text->SetText(console->logsActive ? "Pause Logs" : "Continue Logs");
}

std::string ContentText::GetDebugLogsText() {
    std::string text;
    // Reads the shared list, so the result covers the rows of every page, but not those already
    // trimmed.
    for (const auto& row : LogEntry::instances)
        if (row && row->is_debug_log) text += row->full_text + "\n";
    return text;
}

std::string ContentText::GetLogsText() {
    // The report lines go through HandleLog first, so they become rows and are part of the text
    // gathered below. While the log is paused HandleLog drops them.
    if (stateReport)
        for (const std::string& line : stateReport())
            if (console) console->HandleLog(line, "", static_cast<int>(platform::LogType::Log));
    std::string text;
    for (const auto& row : LogEntry::instances)
        if (row && !row->is_debug_log) text += row->full_text + "\n";
    return text;
}

void ContentText::CopyLogs(bool debug_logs) {
    platform::SystemInfo::SetClipboard(debug_logs ? GetDebugLogsText() : GetLogsText());
    // Logged after the text is gathered, so this message is not in the copy.
    platform::Log::Info("Logs were coppied");
}

std::string ContentText::SavePath(bool debug_logs) {
    const std::string name = platform::SystemInfo::ApplicationIdentifier() + "_" +
                             Stamp(engine::DateTime::Now(), "HH:mm") + (debug_logs ? "_sdk_logs" : "_logs");
    return (platform::DataFolder::GetPath() / ("_" + name + ".txt")).string();
}

void ContentText::SaveLogs(bool debug_logs) {
    const std::string text = debug_logs ? GetDebugLogsText() : GetLogsText();
    const std::string path = SavePath(debug_logs);
    // Holds its own copy of the path, so a writer may call it after SaveLogs has returned.
    auto done = [path] { platform::Log::Info("Logs were saved in: " + path); };
    if (fileWriter) {
        fileWriter(path, text, done);
        return;
    }
    if (auto written = platform::DataFolder::WriteAllText(path, text); !written)
        platform::Log::Error("Logs not saved in " + path + ": " + written.errorText());
    done();
}

ContentText* BuildTextPage(GameObject* page, Console* console, bool sdkLogs, bool withButtons,
                           std::vector<engine::Color> colours) {
    using namespace consoleparts;
    auto* content = page->AddComponent<ContentText>();
    content->console = console;
    content->isSDKLogs = sdkLogs;
    content->log_colors = std::move(colours);
    engine::Ref<ContentText> ref(content);
    // The button bar is 36 high, so the list starts 4 below it; without buttons it fills the page.
    const float top = withButtons ? -40 : 0;
    if (withButtons) {
        GameObject* bar = GameObject::Create("Buttons", page->transform());
        Stretch(bar, {0, 1}, {1, 1}, {0, -36}, {0, 0});
        auto add = [&](const char* name, const char* label, float x, std::function<void()> click) {
            engine::Button* button = Button(name, bar->transform(), label, std::move(click));
            TopLeft(button->gameObject(), {x, 0}, {150, 34});
            return button;
        };
        if (!sdkLogs) {
            engine::Button* pause = add("Pause", "Pause Logs", 0, [ref] {
                if (ref) ref->ChangePauseState();
            });
            content->stop_button_text = ButtonLabel(pause);
        }
        // Buttons are 150 wide with gaps of 8. The pause button exists only on the ordinary page,
        // so copy and save stand at 158 and 316 there, and at 0 and 158 on the SDK page.
        const float x = sdkLogs ? 0 : 158;
        add("CopyLogs", "Copy Logs", x, [ref, sdkLogs] {
            if (ref) ref->CopyLogs(sdkLogs);
        });
        add("SaveLogs", "Save Logs", x + 158, [ref, sdkLogs] {
            if (ref) ref->SaveLogs(sdkLogs);
        });
    }
    ScrollList list = MakeScrollList(page->transform(), {0, 0}, {0, top});
    content->scrollRect = list.scroll;
    // Until this is set AddLog returns at once, so no row can be added to a half-built page.
    content->transform_content_list = list.content;
    return content;
}

}  // namespace Plumora::Utils::Debug::Console

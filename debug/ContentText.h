#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace Plumora::Utils::Debug::Console {

class Console;

/// One row of a text page: shows the first line of its text (at most 100 characters) and the
/// whole text after a tap.
class LogEntry : public engine::Behaviour {
public:
    static constexpr std::size_t SHORT_LIMIT = 100;
    /// Every live row of every text page, in creation order.
    static inline std::vector<engine::Ref<LogEntry>> instances;

    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> copy_button_text;
    std::string full_text;
    std::string short_text;
    bool is_debug_log = false;
    bool show_full = false;
    bool update_size = true;
    float coppy_button_timer = -1;

    /// Takes the label's text as the row's whole text.
    void Init();
    /// The tap on the row.
    void Flip();
    void CopyToClipboard();
    /// Height from the label's text (once after a change).
    void Measure();

    void Update() override;
    void OnDestroy() override;
};

/// A page of text rows, oldest first, at most 50 of them: "Versions", "Logs" and "SDK Debugging
/// Logs". It follows new rows while the view is at the bottom and keeps the place of a reader who
/// scrolled up.
class ContentText : public engine::Behaviour {
public:
    static constexpr int ROWS_LIMIT = 50;

    engine::Ref<engine::RectTransform> transform_content_list;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Text> stop_button_text;
    std::vector<engine::Color> log_colors;
    int rows_limit = ROWS_LIMIT;
    bool isSDKLogs = false;
    int shouldScrollDown = 0;
    /// The console whose capture switch the pause button flips.
    engine::Ref<Console> console;

    /// Writes a text file in the background and reports back on the main thread (the kit's file
    /// writer when the kit is there; a plain write otherwise).
    using FileWriter = std::function<void(const std::string& path, const std::string& text, std::function<void()> done)>;
    static inline FileWriter fileWriter;
    /// Lines of the state report written before the log text is taken (the kit's configuration
    /// and the ads facade's state, which the console cannot see itself).
    static inline std::function<std::vector<std::string>()> stateReport;

    void AddLog(const std::string& text, int color, int filter);
    int rowCount() const;
    std::vector<LogEntry*> rows() const;

    void ChangePauseState();
    void CopyLogs(bool debug_logs);
    void SaveLogs(bool debug_logs);
    /// The SDK rows' texts, each followed by a line break.
    static std::string GetDebugLogsText();
    /// The state report (through the log), then the other rows' texts.
    std::string GetLogsText();
    /// The file a save at `now` writes: "_" + identifier + "_HH:mm" + suffix + ".txt" in the data folder.
    static std::string SavePath(bool debug_logs);

    void OnEnable() override;
    void Update() override;

private:
    void DrainSDKQueue();
    void TrimRows();
    void Relayout();
    bool AtBottom() const;
    void ScrollToBottom();
};

/// Builds a text page into `page` (the pause, copy and save buttons on the "Logs" and SDK pages).
ContentText* BuildTextPage(engine::GameObject* page, Console* console, bool sdkLogs, bool withButtons,
                           std::vector<engine::Color> colours);

}  // namespace Plumora::Utils::Debug::Console

#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// Severity of a log line, numbered as the engine's log callback numbers them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// One line of the program log.
struct LogEntry {
    LogType type = LogType::Log;
    std::string message;
    std::string stackTrace;
};

/// The program log. Lines written on the main thread reach listeners at once; lines written on
/// other threads are queued and delivered by DeliverPending() (the engine calls it each frame),
/// so listeners only ever run on the main thread.
class Log {
public:
    using Listener = std::function<void(const LogEntry&)>;

    static void Write(LogType type, const std::string& message, const std::string& stackTrace = {});
    static void Info(const std::string& message) { Write(LogType::Log, message); }
    static void Warning(const std::string& message) { Write(LogType::Warning, message); }
    static void Error(const std::string& message) { Write(LogType::Error, message); }
    static void Exception(const std::string& message) { Write(LogType::Exception, message); }

    /// Adds a listener; returns a token for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);

    /// Delivers lines queued by other threads; call on the main thread.
    static void DeliverPending();

    /// The thread that counts as the main thread (the one that called this last).
    static void SetMainThread();
    static bool IsMainThread();

    /// Whether lines are echoed to stderr (on by default).
    static void SetEchoToStderr(bool echo);

    /// Drops listeners and queued lines (between tests).
    static void Reset();
};

/// The text with every byte outside printable ASCII written as \xNN (a backslash as \\), so
/// bytes read from a damaged file or a reply never reach the log or an error report raw.
std::string PrintableText(std::string_view text);

}  // namespace platform

/*
 * Passes log lines to registered listeners and, when echo is on, to stderr. A line written on the
 * main thread goes straight through Deliver; one from another thread waits in a shared queue until
 * DeliverPending drains it on its caller's thread. One mutex guards the shared state and is
 * released before listeners run, so a listener may itself write lines or change the listener list.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    std::vector<LogEntry> pending;
    // Until SetMainThread is called, the thread that first reaches State() counts as the main one,
    // since that call constructs this object.
    std::thread::id mainThread = std::this_thread::get_id();
    int nextToken = 1;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* TypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "error";
        case LogType::Assert: return "assert";
        case LogType::Warning: return "warning";
        case LogType::Log: return "log";
        case LogType::Exception: return "exception";
    }
    return "log";
}

void Deliver(const LogEntry& entry) {
    LogState& state = State();
    std::vector<std::pair<int, Log::Listener>> snapshot;
    bool echo;
    {
        std::lock_guard lock(state.mutex);
        // Calling a copy keeps the loop valid when a listener adds or removes listeners; one
        // removed meanwhile still gets this entry.
        snapshot = state.listeners;
        echo = state.echo;
    }
    if (echo) std::fprintf(stderr, "[%s] %s\n", TypeName(entry.type), entry.message.c_str());
    for (auto& [token, listener] : snapshot) listener(entry);
}

}  // namespace

void Log::Write(LogType type, const std::string& message, const std::string& stackTrace) {
    LogEntry entry{type, message, stackTrace};
    // The check locks and releases the mutex itself; the mutex is not recursive, so this must come
    // before the lock below.
    if (IsMainThread()) {
        Deliver(entry);
        return;
    }
    std::lock_guard lock(State().mutex);
    State().pending.push_back(std::move(entry));
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    int token = State().nextToken++;
    State().listeners.emplace_back(token, std::move(listener));
    return token;
}

void Log::RemoveListener(int token) {
    std::lock_guard lock(State().mutex);
    auto& listeners = State().listeners;
    std::erase_if(listeners, [token](const auto& entry) { return entry.first == token; });
}

void Log::DeliverPending() {
    std::vector<LogEntry> pending;
    {
        std::lock_guard lock(State().mutex);
        // Swapping empties the queue in one step, so lines queued during delivery wait for the
        // next call.
        pending.swap(State().pending);
    }
    for (const LogEntry& entry : pending) Deliver(entry);
}

void Log::SetMainThread() {
    std::lock_guard lock(State().mutex);
    State().mainThread = std::this_thread::get_id();
}

bool Log::IsMainThread() {
    std::lock_guard lock(State().mutex);
    return State().mainThread == std::this_thread::get_id();
}

void Log::SetEchoToStderr(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

void Log::Reset() {
    std::lock_guard lock(State().mutex);
    State().listeners.clear();
    State().pending.clear();
}

std::string PrintableText(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            // High nibble first, always two digits: a newline (0x0a) becomes \x0a.
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

}  // namespace platform

/*
 * Gathers log entries through a listener that lives exactly as long as the object, so the counting
 * and dumping below see only messages logged in between.
 */
#include "tests/support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
    token_ = platform::Log::AddListener([this](const platform::LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { platform::Log::RemoveListener(token_); }

int LogCapture::Count(const std::string& message) const {
    int n = 0;
    for (auto& e : entries_) n += e.message == message ? 1 : 0;
    return n;
}

// A line holding the fragment twice still counts once.
int LogCapture::CountContaining(const std::string& fragment) const {
    int n = 0;
    for (auto& e : entries_) n += e.message.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

std::string LogCapture::Dump() const {
    std::string out;
    for (auto& e : entries_) out += e.message + "\n";
    return out;
}

}  // namespace testsupport

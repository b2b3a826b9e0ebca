#pragma once
#include <string>
#include <vector>

#include "platform/Log.h"

namespace testsupport {

/// Records every log line while alive, for exact-text assertions.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<platform::LogEntry>& entries() const { return entries_; }
    /// How many lines equal `message` exactly.
    int Count(const std::string& message) const;
    /// How many lines contain `fragment`.
    int CountContaining(const std::string& fragment) const;
    bool Has(const std::string& message) const { return Count(message) > 0; }
    bool HasContaining(const std::string& fragment) const { return CountContaining(fragment) > 0; }
    /// Every message, one per line, for failure output.
    std::string Dump() const;
    void Clear() { entries_.clear(); }

private:
    int token_;
    std::vector<platform::LogEntry> entries_;
};

}  // namespace testsupport

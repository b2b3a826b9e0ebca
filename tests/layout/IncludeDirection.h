#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace layout {

/// One include the direction table does not allow.
struct IncludeViolation {
    std::string file;  // relative to the root, with forward slashes
    int line = 0;
    std::string include;
    std::string reason;

    /// "engine/core/A.h:3: includes "engine/ui/B.h": <reason>"
    std::string ToString() const;
};

/// Reads the `#include "..."` lines of every source and header under `root`'s engine/, platform/
/// and foundation/ and returns those the direction table forbids, by file and line.
std::vector<IncludeViolation> CheckIncludeDirection(const std::filesystem::path& root);

}  // namespace layout

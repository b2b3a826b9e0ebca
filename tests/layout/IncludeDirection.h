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
    /// "engine/core/A.h -> engine/ui/B.h", as the frozen list writes it.
    std::string Edge() const;
};

/// Reads the `#include "..."` lines of every source and header under `root` (all but hidden
/// folders and build/) and returns those the direction table forbids, sorted by file and line.
std::vector<IncludeViolation> CheckIncludeDirection(const std::filesystem::path& root);

/// The forbidden includes that stood when the table came, one `file -> included header` a line.
/// It may only shrink: an include not in it fails, and so does a line whose include is gone.
struct FrozenListCheck {
    std::vector<IncludeViolation> unlisted;  // forbidden and not in the list
    std::vector<std::string> faults;         // "<list>:<line>: ...": lines to delete or sort, and why
    std::string shrunk;                      // the list without those lines, entries sorted
};

/// Compares the forbidden includes with the list's text. Lines starting with '#' and blank
/// lines are notes; `shrunk` keeps them at the top and never holds an entry the text did not.
FrozenListCheck CheckFrozenList(const std::vector<IncludeViolation>& violations, const std::string& listText,
                                const std::string& listName);

}  // namespace layout

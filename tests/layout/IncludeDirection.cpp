/*
 * Judges the quoted includes of a source tree against a table of folders and compares the result
 * with a frozen list of exceptions. CheckIncludeDirection walks the tree, cuts each path into
 * parts and asks Forbidden for a reason, where an empty string means the include is allowed.
 * Engine and platform files are judged by the facility map, and the folders above them by
 * comparing ranks. CheckFrozenList works on those results and the list's text alone, matching them
 * by Edge; it returns the shortened text and leaves writing it to the caller.
 */
#include "tests/layout/IncludeDirection.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace layout {

namespace {

// Each engine facility may include itself, platform/ and these. A new edge is one line here and
// one in the README's table, and always points to a lower facility.
const std::map<std::string, std::set<std::string>> kEngineDirection = {
    {"core", {}},
    {"curve", {"core"}},
    {"format", {"core"}},
    {"input", {"core"}},
    {"render", {"core"}},
    {"navigation", {"core"}},
    {"physics2d", {"core"}},
    {"skeleton", {"core"}},
    {"flowgraph", {"core"}},
    {"tween", {"core", "curve"}},
    {"audio", {"core", "curve"}},
    {"animation", {"core", "format"}},
    {"physics", {"core", "render"}},
    {"camera", {"core", "render", "physics2d"}},
    {"ui", {"core", "input", "render", "camera"}},
};

// The folders above the engine, lowest first, as the README's table has them: a folder may
// include its own row and every row before it. Foundation's groups stand in two rows.
const std::vector<std::vector<std::string>> kGameRows = {
    {"foundation/common", "foundation/save", "foundation/catalogue", "foundation/timer"},
    {"debug"},
    {"kit"},
    {"ads"},
    {"foundation/scene", "foundation/currency", "foundation/window", "foundation/sound", "foundation/touch",
     "foundation/screen"},
    {"creatures"},
    {"items"},
    {"screens"},
    {"story"},
    {"house"},
    {"minigames"},
};
// This set and the next one only choose the wording when an engine or platform file is refused.
// Leaving a folder out changes the message, not the verdict.
const std::set<std::string> kGameFolders = {"foundation", "creatures", "house", "items", "story",
                                            "screens", "minigames", "kit", "ads", "debug"};
const std::set<std::string> kProgramFolders = {"desktop", "app"};

// Ranks past the game rows. desktop/ includes only engine/ and platform/, whatever its rank.
constexpr int kDesktopRank = 100;
// One above desktop, so app/ may include desktop/ but not the other way round.
constexpr int kAppRank = 101;
// Above app/, so the shared test code may include the program, and below the tests that use it.
constexpr int kTestSupportRank = 102;
// Tests, benchmarks and fuzz targets: above everything, and nothing else includes them.
constexpr int kTopRank = 103;

// The comparison takes the dot and is case-sensitive: "A.h" is read, "A.H" is not.
bool IsSource(const std::filesystem::path& path) {
    static const std::set<std::string> kEndings = {".h", ".hpp", ".cpp", ".cc", ".inl"};
    return kEndings.count(path.extension().string()) > 0;
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // With <= an empty path still gives one empty part, so callers can read parts[0] without a
    // check. "a/b.h" gives "a" and "b.h"; "a/" gives "a" and an empty part.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// A set iterates in sorted order, so the names come out alphabetically: camera's entry reads
// "core, physics2d, render".
std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The folder of the table a path stands in: foundation by group, tests/support apart from the
// other tests. `parts` ends with the file name.
std::string FolderOf(const std::vector<std::string>& parts) {
    // A file directly in foundation/ has two parts and yields plain "foundation", which has no
    // rank and is therefore refused.
    if (parts[0] == "foundation") return parts.size() > 2 ? "foundation/" + parts[1] : "foundation";
    if (parts[0] == "tests" && parts.size() > 2) return "tests/" + parts[1];
    return parts[0];
}

// Higher ranks may include lower or equal ones. Game rows start at 1: foundation/save is 1, kit 3,
// ads 4, foundation/scene 5, minigames 11. A folder outside the table has no rank, which Forbidden
// turns into a refusal.
std::optional<int> Rank(const std::string& folder) {
    if (folder == "engine" || folder == "platform") return 0;
    for (size_t row = 0; row < kGameRows.size(); ++row) {
        const auto& names = kGameRows[row];
        if (std::find(names.begin(), names.end(), folder) != names.end()) return static_cast<int>(row) + 1;
    }
    if (folder == "desktop") return kDesktopRank;
    if (folder == "app") return kAppRank;
    if (folder == "tests/support") return kTestSupportRank;
    // The rfind call is a prefix test. tests/support has to be matched before it, or it would get
    // the top rank and could include the other tests.
    if (folder == "bench" || folder == "fuzz" || folder == "tests" || folder.rfind("tests/", 0) == 0) return kTopRank;
    return std::nullopt;
}

std::string NotInTable(const std::string& folder) {
    if (folder == "foundation") return "foundation/ keeps its files in the groups of the direction table";
    if (folder.rfind("foundation/", 0) == 0) return folder + "/ is not a group of the direction table";
    return folder + "/ is not a folder of the direction table";
}

// An engine or platform file: the facility table, and nothing above them.
std::string ForbiddenBelowGame(const std::vector<std::string>& file, const std::vector<std::string>& target) {
    const std::string& top = target[0];
    bool nested = target.size() > 1;
    // A bare "Local.h" has one part and is refused even if the file sits beside the including one.
    // So is "core/A.h", which leaves out engine/.
    if (!nested || (top != "engine" && top != "platform")) {
        if (nested && kGameFolders.count(top)) return file[0] + "/ never includes the game folder " + top + "/";
        if (nested && kProgramFolders.count(top)) return file[0] + "/ never includes " + top + "/ (linked only by the program)";
        return file[0] + "/ includes only engine/ and platform/, by the full path from the repository root";
    }
    if (file[0] == "platform") return top == "platform" ? "" : "platform/ includes no engine/";
    if (top == "platform") return {};
    // A file directly in engine/ has no facility. The empty name is not in the map, so its engine
    // includes are refused, while platform/ was already allowed above.
    const std::string facility = file.size() > 2 ? file[1] : "";
    auto allowed = kEngineDirection.find(facility);
    if (allowed == kEngineDirection.end())
        return "engine/" + facility + " is not a facility of the direction table";
    const std::string& other = target.size() > 2 ? target[1] : "";
    // The map is not followed from one facility to the next. ui lists camera, and camera lists
    // physics2d, yet ui including engine/physics2d/ is refused because its own entry lacks it.
    if (other == facility || allowed->second.count(other)) return {};
    if (allowed->second.empty()) return facility + " may include only itself and platform/";
    return facility + " may include only itself, platform/ and " + Join(allowed->second);
}

// Why `include` may not stand in `file`; empty when it may.
std::string Forbidden(const std::vector<std::string>& file, const std::string& include) {
    // These two leave before the rank comparison: both have rank 0, which would let them include
    // each other freely.
    if (file[0] == "engine" || file[0] == "platform") return ForbiddenBelowGame(file, Split(include));
    const std::string from = FolderOf(file);
    std::optional<int> fromRank = Rank(from);
    // A file in an unknown folder has each of its quoted includes refused, even one from engine/,
    // so a new folder needs a row first.
    if (!fromRank) return NotInTable(from);
    std::vector<std::string> target = Split(include);
    if (target.size() < 2) return from + "/ includes by the full path from the repository root";
    const std::string to = FolderOf(target);
    std::optional<int> toRank = Rank(to);
    if (!toRank) return NotInTable(to);
    // Must come before the rank comparison, since rank 100 would let desktop/ include the whole
    // game.
    if (from == "desktop") {
        if (*toRank == 0 || to == "desktop") return {};
        return "desktop/ includes only engine/ and platform/ (it is the SDL front end)";
    }
    // Equality lets folders of one row include each other. foundation/scene (5) may include ads
    // (4); kit (3) may not.
    if (*toRank <= *fromRank) return {};
    if (*toRank == kTopRank) return from + "/ never includes " + to + "/ (only tests, benchmarks and fuzz targets do)";
    if (to == "desktop" || to == "app") return from + "/ never includes " + to + "/ (linked only by the program)";
    return from + "/ stands below " + to + "/ in the direction table";
}

// Top folders that hold no sources of ours: the version control's and the build trees.
bool Skipped(const std::string& topFolder) { return topFolder.empty() || topFolder[0] == '.' || topFolder == "build"; }

}  // namespace

std::string IncludeViolation::ToString() const {
    return file + ":" + std::to_string(line) + ": includes \"" + include + "\": " + reason;
}

// The line is left out, so a list entry survives edits that move the include, and one entry covers
// repeats within a file.
std::string IncludeViolation::Edge() const { return file + " -> " + include; }

std::vector<IncludeViolation> CheckIncludeDirection(const std::filesystem::path& root) {
    // Anchored at the start of the line, so an include behind // does not match, nor does one in
    // angle brackets. Text is matched without preprocessing: an include inside an #if block counts
    // whichever way the condition goes.
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<IncludeViolation> found;
    for (const auto& top : std::filesystem::directory_iterator(root)) {
        // Files directly in the root are not read. The skip applies to top folders only, so a
        // folder named build deeper down is still searched.
        if (!top.is_directory() || Skipped(top.path().filename().string())) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top.path())) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            // Forward slashes on each platform, as Split and the frozen list expect.
            std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
            std::vector<std::string> file = Split(relative);
            std::ifstream in(entry.path());
            std::string text;
            int line = 0;
            while (std::getline(in, text)) {
                // Counted before the filters below, so skipped lines still advance the number.
                ++line;
                if (text.find("include") == std::string::npos) continue;  // std::regex is slow
                std::smatch match;
                if (!std::regex_search(text, match, kInclude)) continue;
                std::string reason = Forbidden(file, match[1].str());
                if (!reason.empty()) found.push_back({relative, line, match[1].str(), reason});
            }
        }
    }
    // Directory iteration has no fixed order. A line yields at most one violation, so file and
    // line leave no ties.
    std::sort(found.begin(), found.end(), [](const IncludeViolation& a, const IncludeViolation& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return found;
}

FrozenListCheck CheckFrozenList(const std::vector<IncludeViolation>& violations, const std::string& listText,
                                const std::string& listName) {
    std::set<std::string> standing;
    for (const auto& v : violations) standing.insert(v.Edge());

    FrozenListCheck check;
    std::vector<std::string> notes;
    std::vector<std::string> kept;
    std::set<std::string> listed;
    // 0 means in order so far, since list lines count from 1.
    int firstOutOfOrder = 0;
    std::istringstream in(listText);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        // Trailing whitespace, a carriage return included, is already gone here. Leading blanks
        // are not trimmed, so an indented '#' line is not a note.
        if (text.empty() || text[0] == '#') {
            notes.push_back(text);
            continue;
        }
        const std::string at = listName + ":" + std::to_string(line) + ": \"" + text + "\" ";
        size_t arrow = text.find(" -> ");
        if (arrow == std::string::npos || arrow == 0 || arrow + 4 >= text.size())
            check.faults.push_back(at + "is not `file -> included header`: delete this line");
        else if (listed.count(text))
            check.faults.push_back(at + "is listed twice: delete this line");
        else if (!standing.count(text))
            check.faults.push_back(at + "is no longer a forbidden include in the tree: delete this line");
        else {
            // Compared with the last kept entry only, so a line due for deletion does not disturb
            // the order. Only accepted entries reach `listed`: an include that is gone and written
            // twice is reported as gone both times.
            if (!firstOutOfOrder && !kept.empty() && text < kept.back()) firstOutOfOrder = line;
            kept.push_back(text);
            listed.insert(text);
        }
    }
    if (firstOutOfOrder)
        check.faults.push_back(listName + ":" + std::to_string(firstOutOfOrder) +
                               ": the entries are not sorted from here on");
    // Goes over violations, not edges: a new include written twice in one file is reported at both
    // lines.
    for (const auto& v : violations)
        if (!listed.count(v.Edge())) check.unlisted.push_back(v);

    // Notes from between entries move to the top. A clean, sorted list with its notes first and a
    // final newline comes out unchanged, so callers can compare the texts to see whether a rewrite
    // is needed.
    std::sort(kept.begin(), kept.end());
    for (const auto& note : notes) check.shrunk += note + "\n";
    for (const auto& entry : kept) check.shrunk += entry + "\n";
    return check;
}

}  // namespace layout

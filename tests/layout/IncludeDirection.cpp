#include "tests/layout/IncludeDirection.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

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

// Folders above the engine: the game's and the kit's, and the program's own.
const std::set<std::string> kGameFolders = {"foundation", "creatures", "house", "items", "story",
                                            "screens", "minigames", "kit", "ads", "debug"};
const std::set<std::string> kProgramFolders = {"desktop", "app"};
// Game folders that build on foundation, so foundation never reaches into them.
const std::set<std::string> kAboveFoundation = {"screens", "creatures", "house", "debug"};

bool IsSource(const std::filesystem::path& path) {
    static const std::set<std::string> kEndings = {".h", ".hpp", ".cpp", ".cc", ".inl"};
    return kEndings.count(path.extension().string()) > 0;
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Why `include` may not stand in `file`; empty when it may.
std::string Forbidden(const std::vector<std::string>& file, const std::string& include) {
    std::vector<std::string> target = Split(include);
    const std::string& top = target[0];
    bool nested = target.size() > 1;
    if (file[0] == "foundation") {
        if (nested && (kAboveFoundation.count(top) || kProgramFolders.count(top)))
            return "foundation never includes " + top + "/";
        return {};
    }
    if (!nested || (top != "engine" && top != "platform")) {
        if (nested && kGameFolders.count(top)) return file[0] + "/ never includes the game folder " + top + "/";
        if (nested && kProgramFolders.count(top)) return file[0] + "/ never includes " + top + "/ (linked only by the program)";
        return file[0] + "/ includes only engine/ and platform/, by the full path from the repository root";
    }
    if (file[0] == "platform") return top == "platform" ? "" : "platform/ includes no engine/";
    // An engine file.
    if (top == "platform") return {};
    const std::string facility = file.size() > 2 ? file[1] : "";
    auto allowed = kEngineDirection.find(facility);
    if (allowed == kEngineDirection.end())
        return "engine/" + facility + " is not a facility of the direction table";
    const std::string& other = target.size() > 2 ? target[1] : "";
    if (other == facility || allowed->second.count(other)) return {};
    if (allowed->second.empty()) return facility + " may include only itself and platform/";
    return facility + " may include only itself, platform/ and " + Join(allowed->second);
}

}  // namespace

std::string IncludeViolation::ToString() const {
    return file + ":" + std::to_string(line) + ": includes \"" + include + "\": " + reason;
}

std::vector<IncludeViolation> CheckIncludeDirection(const std::filesystem::path& root) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<IncludeViolation> found;
    for (const char* top : {"engine", "platform", "foundation"}) {
        std::filesystem::path folder = root / top;
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
            std::vector<std::string> file = Split(relative);
            std::ifstream in(entry.path());
            std::string text;
            int line = 0;
            while (std::getline(in, text)) {
                ++line;
                std::smatch match;
                if (!std::regex_search(text, match, kInclude)) continue;
                std::string reason = Forbidden(file, match[1].str());
                if (!reason.empty()) found.push_back({relative, line, match[1].str(), reason});
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const IncludeViolation& a, const IncludeViolation& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return found;
}

}  // namespace layout
